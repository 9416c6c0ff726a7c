/*
 * Shows two windows over the shared campaign table and turns clicks into requests under message
 * group 49. Drawing reads the table directly or through copies: the list copies the used rooms
 * into its entries on Refresh, and the lobby copies names, results and mode in LoadSeats. No
 * handler here writes to the table, so a click changes what is drawn only after the table itself
 * has been updated. Each window lives in a slot that is null while no such window exists, and
 * callbacks look it up there. The lobby takes its room number from the table in Open, so the own
 * room must be set before that call.
 */
#include "features/events/campaign_windows.h"

#include <algorithm>
#include <string>

#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/short_name.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/events/campaign_history.h"
#include "features/events/campaign_tables.h"
#include "features/events/query_popup.h"
#include "world/npc_routing.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_scroll.h"
#include "ui/routing_hooks.h"
#include "windows/qo_controlform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

// One slot for each window; null means there is none. OpenCampaignList and ClickCrossServerNpc use
// these to keep the windows from opening over each other.
struct EventsCampaignWindowInstances {
    TUvo_WCGForm* List = nullptr;
    TUvo_WCGSelParty* Lobby = nullptr;
};

const auto kMapSizeNames = TextPointers(MapSizeLabels);
// Row r starts at 80 + 21 * r and reacts over 16 pixels, so row 2 covers 122 to 137 and the 5
// pixels below it belong to no row.
constexpr int32_t kListRowTop = 80, kRowPitch = 21, kRowHeight = 16;

void CampNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }
// Without a message sender the request is dropped silently.
void CampSend(const OutMessage& m) {
    if (MsgSender() != nullptr) m.Queue(*MsgSender());
}
int32_t CampOwnId() { return Context().OwnCharacter().OwnId(); }
bool CampSimplified() { return IsSimplifiedChinese(false); }

// Counts the characters of the decimal text; DrawRows moves a number left by 8 pixels for each,
// which keeps its right edge fixed.
int32_t Digits(int64_t v) { return static_cast<int32_t>(std::to_string(v).size()); }

Tqo_Button* CampButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

// Chooses between two picture names by the language setting. The buttons call it in their window's
// constructor, so an existing window keeps the pictures it was built with.
const char* Pick(const char* simplified, const char* other) { return CampSimplified() ? simplified : other; }

// Both Close methods call this first, so no cursor action is left running when the window goes
// away.
void CancelCursorAction() {
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
}

}  // namespace

// The background comes before the text colour here, but the renderer takes them the other way
// round; keep the swap when changing either call.
void CampaignText(int32_t x, int32_t y, int32_t line, int32_t wrap, uint16_t back, uint16_t colour, int32_t style,
                  const ByteString& text, bool large) {
    // Text is skipped until both the renderer and the surface exist, so painting early does no
    // harm.
    if (!ChineseRenderer() || !UiSurface()) return;
    if (large)
        ChineseRenderer()->DrawLargeText(x, y, style, colour, back, wrap, line, text, *UiSurface(), true);
    else
        ChineseRenderer()->DrawText(x, y, style, colour, back, wrap, line, text, *UiSurface(), true);
}

// Strips blanks and control bytes (up to 0x20) at both ends. The unsigned cast matters: as signed
// values, the bytes of Chinese characters could be negative and would be stripped too. Text of
// blanks alone gives an empty string.
ByteString CampaignTrimmed(const ByteString& text) {
    size_t a = 0, b = text.size();
    while (a < b && static_cast<uint8_t>(text[a]) <= ' ') ++a;
    while (b > a && static_cast<uint8_t>(text[b - 1]) <= ' ') --b;
    return text.substr(a, b - a);
}

ByteString CampaignUpper(const ByteString& text) {
    ByteString out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<uint8_t>(out[i]);
        // A byte above 0x7F leads a double-byte character, so its second byte is skipped: that
        // byte may lie in the range a to z, and changing it would make another character. The
        // bytes 81 61 61 become 81 61 41.
        if (b > 0x7F) ++i;
        else if (b >= 'a' && b <= 'z') out[i] = static_cast<char>(b - 'a' + 'A');
    }
    return out;
}

// The right edge is inclusive but the bottom edge is exclusive. Callers therefore pass Left +
// Width - 1 for the right and Top + Height for the bottom.
bool CampaignInside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x >= left && x <= right && y >= top && y < bottom;
}

// Needs no page size, because the upper end is row 0 for a list of any length.
bool CampaignScroll::Up(int32_t& top) {
    if (top < 1) return false;
    --top;
    return true;
}

bool CampaignScroll::Down(int32_t rows, int32_t& top) const {
    // With fewer rows than a page the limit is negative, so a short list cannot scroll. With 20
    // rows and a page of 14 the last top row is 6.
    if (top >= rows - Page) return false;
    ++top;
    return true;
}

// Returns the slot by reference so that creating and closing code can work on the slot itself, not
// on a copy of the pointer.
TUvo_WCGForm*& WCGForm() { return Instance<EventsCampaignWindowInstances>().List; }
TUvo_WCGSelParty*& WCGSelParty() { return Instance<EventsCampaignWindowInstances>().Lobby; }

int32_t CampaignScroll::TopForThumb(int32_t rows, int32_t thumbTop, int32_t top) const {
    // The first test covers lists with nothing to scroll, the second prevents a division by zero.
    if (rows <= Page || Highest == Lowest) return top;
    // Multiplies before dividing to keep precision, and rounds down. With 20 rows, a thumb at 194
    // gives 6 * 152 / 303 = 3. The clamp holds thumb positions beyond the track at the first or
    // last top row.
    return std::clamp((rows - Page) * (thumbTop - Lowest) / (Highest - Lowest), 0, rows - Page);
}

int32_t CampaignScroll::ThumbForTop(int32_t rows, int32_t top) const {
    // A list that fits one page puts the thumb at the start of the track, which also keeps the
    // divisor below above zero. With 20 rows, top row 3 gives 42 + 303 * 3 / 6 = 193.
    if (rows <= Page) return Lowest;
    return Lowest + (Highest - Lowest) * top / (rows - Page);
}

// ---- the campaign list --------------------------------------------------------------

TUvo_WCGForm::TUvo_WCGForm() {
    SetBounds(280, 40, 500, 450);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("cser_1");
    JoinButton = CampButton(this, 38, 390, 95, 32, Pick("cser_15", "cser_9"));
    JoinButton->OnClick = [this] { JoinClick(); };
    CreateButton = CampButton(this, 202, 390, 95, 32, Pick("cser_16", "cser_10"));
    CreateButton->OnClick = [this] { CreateClick(); };
    CloseButton = CampButton(this, 365, 390, 95, 32, Pick("cser_17", "cser_11"));
    CloseButton->OnClick = [this] { Close(); };
    UpButton = CampButton(this, 455, 32, 12, 12, "scr007");
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = CampButton(this, 455, 370, 12, 12, "scr008");
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->Orientation = 1;
    Thumb->SetBounds(453, Scroll.Lowest, 15, 27);
    Thumb->Picture = MenuPictureIndex("cser_2");
    // The thumb's limits are the same numbers the scroll mapping uses; if they differed, the ends
    // of the track would no longer match the first and last row.
    Thumb->SetMinPos(Scroll.Lowest);
    Thumb->SetMaxPos(Scroll.Highest);
    Thumb->OnMove = [this] { ThumbMoved(); };
    // While dragged, the thumb moves freely and only the top row follows. On release it snaps to
    // the position that belongs to that whole row.
    Thumb->OnRelease = [this] { PlaceThumb(); };
}

void TUvo_WCGForm::Open() {
    // The entries are rebuilt before the window is shown, so the first drawing already has the
    // current rooms.
    Refresh();
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
    if (!Visible) SetVisible(true);
}

void TUvo_WCGForm::Refresh() {
    Entries.clear();
    for (const CampaignRoom& room : Campaigns().Rooms) {
        // A creator id of 0 marks a free record, so the entries are packed and their index is not
        // the room number. Joining therefore uses the stored creator id.
        if (room.CreatorId == 0) continue;
        Entry e;
        const Tqo_Man* creator = ManManager() != nullptr ? ManManager()->Find(room.CreatorId) : nullptr;
        // The creator's name is known only while that character can be found; otherwise the server
        // text stands in for it.
        e.Player = creator != nullptr ? creator->GetName() : room.CreatorServer;
        const size_t paren = room.CreatorServer.find('(');
        // Takes the server text up to the first bracket, or a cut to 9 when it has none.
        e.Server = paren != ByteString::npos ? room.CreatorServer.substr(0, paren) : CutGbk(room.CreatorServer, 9);
        e.Game = room.GameName;
        e.Count = room.PlayerCount;
        e.Max = room.MaxPlayers;
        e.CreatorId = room.CreatorId;
        Entries.push_back(std::move(e));
    }
    EntryCount = static_cast<int32_t>(Entries.size());
    // A list shorter than a page shows all its rows: 5 entries at the top give 5 rows. DrawRows
    // and MouseDown also check each index against EntryCount, because this value is set only here
    // while ScrollTop moves on.
    VisibleRows = ScrollTop + Scroll.Page > EntryCount ? EntryCount : Scroll.Page;
}

void TUvo_WCGForm::Close() {
    Entries.clear();
    CancelCursorAction();
    // Only the window registered in the slot is released.
    if (WCGForm() == this) CloseAndFreeLater(WCGForm());
}

// Checks for an empty list first, then the selection, then a full room, so the player is told the
// first thing to put right. The selection must be in range before it is used as an index.
void TUvo_WCGForm::JoinClick() {
    if (EntryCount == 0) return CampNote("请创立新游戏...");
    if (Selected < 0 || Selected >= EntryCount) return CampNote("请选择欲加入的战役");
    const Entry& e = Entries[static_cast<size_t>(Selected)];
    // Compares the counts copied at the last Refresh, which may be older than the server's.
    if (e.Count >= e.Max) return CampNote("此战役上限人数已满");
    // Clearing the selection makes the player choose again before another join request can go out.
    Selected = -1;
    CampSend(OutMessage(49, 33).SignedInt(e.CreatorId));
}

void TUvo_WCGForm::CreateClick() {
    if (TextInputForm() == nullptr) return;
    // The answer arrives later, when this window may be gone, so the callback looks it up in the
    // slot instead of capturing it.
    TextInputForm()->PromptText("请输入游戏名称", [](bool ok, const ByteString& text) {
        if (WCGForm() != nullptr) WCGForm()->NameEntered(ok, text);
    });
}

void TUvo_WCGForm::NameEntered(bool ok, const ByteString& text) {
    // The upper-cased copy lets the filter match Latin words in either case. The checks below
    // apply to the filtered name, so a name that the filter empties is refused.
    const ByteString name = Tqo_ControlForm::RemoveDirtyWords(text, CampaignUpper(text));
    // The limit of 16 counts bytes: sixteen Latin letters or eight double-byte characters.
    if (!ok || name.empty() || name.size() > 16 || OKCancelForm() == nullptr) return;
    // The list is hidden while the question is open; NameConfirmed shows it again whatever the
    // answer. The name travels as the question's tag, so it needs no field here.
    SetVisible(false);
    OKCancelForm()->AskOkCancelText(name, "确定将游戏名称设定为: 「" + name + "」？",
                                    [](bool yes, const ByteString& tag) {
                                        if (WCGForm() != nullptr) WCGForm()->NameConfirmed(yes, tag);
                                    });
}

void TUvo_WCGForm::NameConfirmed(bool ok, const ByteString& name) {
    SetVisible(true);
    Selected = -1;
    // The name comes back through the dialog, so the 16-byte limit is applied once more before
    // sending.
    if (ok) CampSend(OutMessage(49, 39).Text(name.substr(0, 16)));
}

void TUvo_WCGForm::ScrollUp() {
    if (CampaignScroll::Up(ScrollTop)) PlaceThumb();
}

void TUvo_WCGForm::ScrollDown() {
    if (Scroll.Down(EntryCount, ScrollTop)) PlaceThumb();
}

// Changes only the top row. Moving the thumb here as well would pull it from under the mouse
// during a drag.
void TUvo_WCGForm::ThumbMoved() { ScrollTop = Scroll.TopForThumb(EntryCount, Thumb->Top, ScrollTop); }
void TUvo_WCGForm::PlaceThumb() { Thumb->Top = Scroll.ThumbForTop(EntryCount, ScrollTop); }

void TUvo_WCGForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("cser_3"), Left + 24, Top + 40, true);
    CampaignText(Left + 150, Top + 15, 20, 320, 0, 0x07FF, 0, "跨伺服器对战选单", true);
    // An empty list shows the hint in place of the column headings.
    if (EntryCount == 0) {
        CampaignText(Left + 180, Top + 130, 20, 320, 0, 0xF81F, 1, "请创立新游戏...");
        return;
    }
    CampaignText(Left + 45, Top + 55, 20, 320, 0, 0xFE04, 1, "伺服器");
    CampaignText(Left + 135, Top + 55, 20, 320, 0, 0xFE04, 1, "玩家名称");
    CampaignText(Left + 280, Top + 55, 20, 320, 0, 0xFE04, 1, "游戏名称");
    CampaignText(Left + 405, Top + 55, 20, 320, 0, 0xFE04, 1, "人数");
}

void TUvo_WCGForm::DrawRows(int32_t mouseX, int32_t mouseY) {
    // In simplified Chinese the server column starts 10 pixels further left and the player column
    // 10 further right, which widens the gap between them.
    const int32_t d = CampSimplified() ? 10 : 0;
    const int32_t mx = mouseX - Left, my = mouseY - Top;
    const auto row = [&](int32_t e, int32_t y, uint16_t back, uint16_t colour) {
        const Entry& en = Entries[static_cast<size_t>(e)];
        CampaignText(Left + 45 - d, Top + y, 20, 192, back, colour, 0, CampaignTrimmed(en.Server));
        CampaignText(Left + 115 + d, Top + y, 20, 192, back, colour, 0, CampaignTrimmed(en.Player));
        CampaignText(Left + 260, Top + y, 20, 192, back, colour, 0, CampaignTrimmed(en.Game));
        // Ends the count at the slash: 16 players start at 420 - 16 = 404, 8 players at 412.
        CampaignText(Left + 420 - 8 * Digits(en.Count), Top + y, 20, 192, back, colour, 0, std::to_string(en.Count));
        CampaignText(Left + 420, Top + y, 20, 192, back, colour, 0, "/");
        CampaignText(Left + 445 - 8 * Digits(en.Max), Top + y, 20, 192, back, colour, 0, std::to_string(en.Max));
    };
    // Rows stay within the entries even when the list shrank under the scroll position.
    for (int32_t r = 0; r < VisibleRows; ++r) {
        const int32_t e = ScrollTop + r;
        if (e < 0 || e >= EntryCount) break;
        const int32_t y = kListRowTop + kRowPitch * r;
        const bool hover = CampaignInside(mx, my, 45, y, 450, y + kRowHeight);
        row(e, y, hover ? 0xF800 : 0, hover ? 0xFFE0 : 0xFFFF);
        // The selected row is drawn a second time over the first, so its colours win over the
        // hover colours.
        if (e == Selected) row(e, y, 0, 0xFFE0);
    }
}

void TUvo_WCGForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The background goes first, since the rows would otherwise be covered by it.
    Paint();
    DrawRows(handler.MouseX, handler.MouseY);
    if (CampaignInside(handler.MouseX, handler.MouseY, Left, Top, Left + Width - 1, Top + Height)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TUvo_WCGForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    // Cleared before the search, so a press between or beside the rows removes the selection.
    Selected = -1;
    const int32_t mx = x - Left, my = y - Top;
    for (int32_t r = 0; r < VisibleRows; ++r) {
        const int32_t top = kListRowTop + kRowPitch * r;
        if (CampaignInside(mx, my, 45, top, 450, top + kRowHeight) && ScrollTop + r < EntryCount) Selected = ScrollTop + r;
    }
}

void OpenCampaignList() {
    // The list stays closed while the lobby or the rankings window exists.
    if (WCGSelParty() != nullptr || WCGHistoryForm() != nullptr) return;
    if (WCGForm() == nullptr) {
        // The window is put in its slot and added to the menu handler before Open, which asks that
        // handler for the focus. A hidden list skips this and is opened again as it is.
        Context().Adopt(WCGForm(), new TUvo_WCGForm());
        WCGForm()->BindGlobal(WCGForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(WCGForm());
    } else if (WCGForm()->Visible) {
        return;
    }
    WCGForm()->Open();
}

void ClickCrossServerNpc(uint16_t npcId) {
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    // On this map the click becomes a server request whichever NPC was hit, and the window checks
    // below are not reached. Without an own avatar the map is unknown and the click is handled as
    // on other maps.
    if (own != nullptr && own->MapId == 15049) {
        CampSend(OutMessage(49, 97));
        return;
    }
    if (WCGForm() != nullptr || WCGSelParty() != nullptr || WCGHistoryForm() != nullptr) return;
    if (npcId == 41246) OpenCampaignList();
    if (npcId == 41247) OpenQueryPopup(5, 255);
}

namespace {
class CampaignNpcLinks final : public CrossServerNpcLinks {
public:
    // The qc:: prefix is required: the plain name would find this method itself and recurse
    // without end.
    void ClickCrossServerNpc(uint16_t npcId) override { qc::ClickCrossServerNpc(npcId); }
};
struct CampaignNpcLinkInstances {
    CampaignNpcLinks Links;
};
}  // namespace

void InstallCrossServerNpcLinks() {
    CrossServerNpcSlot().Set(&Instance<CampaignNpcLinkInstances>().Links);
    // The camp window holds the presses while it is shown.
    class CampPressLinks final : public CampWindowLinks {
    public:
        bool Open() override { return WCGSelParty() != nullptr && WCGSelParty()->Visible; }
        bool IsCampElement(const Tqo_GrBasic* element) override {
            const TUvo_WCGSelParty* w = WCGSelParty();
            return w != nullptr && element != nullptr &&
                   (element == w || element == w->LeaveButton || element == w->StartButton || element == w->MapSizeButton);
        }
    };
    // Static, because the slot is given its address and uses it after this function has returned.
    static CampPressLinks camp;
    CampWindowSlot().Set(&camp);
}

// ---- the campaign lobby -------------------------------------------------------------

namespace {

// Eight seats to a column: seat row k starts at 55 + 40 * k, the last one at 335.
constexpr int32_t kSeatTop = 55, kSeatPitch = 40;

// Column c (0 left: seats 1-8, 1 right: seats 9-16) and its x offset for a left-column x.
int32_t ColumnX(int32_t c, int32_t left, int32_t right) { return c == 0 ? left : right; }

// The seat under a box at (left-column x range | right-column x range), 0 when none.
int32_t SeatAt(int32_t mx, int32_t my, int32_t l0, int32_t l1, int32_t r0, int32_t r1, int32_t top, int32_t height) {
    // Seats are numbered from 1, so 0 can mean no hit and callers can test the result directly.
    // For the camp boxes (top 60, height 23) a press at (460, 105) lies in row 1, from 100 to 122,
    // and in the right column, giving seat 1 + 9 = 10.
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t y = top + kSeatPitch * k;
        if (my < y || my >= y + height) continue;
        if (mx >= l0 && mx <= l1) return k + 1;
        if (mx >= r0 && mx <= r1) return k + 9;
    }
    return 0;
}

}  // namespace

TUvo_WCGSelParty::TUvo_WCGSelParty() {
    SetBounds(280, 40, 500, 450);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("cser_1");
    // The leave button lies over the start button for a guest; the host's Open moves both.
    LeaveButton = CampButton(this, 310, 390, 95, 32, Pick("cser_17", "cser_11"));
    LeaveButton->OnClick = [this] { LeaveClick(); };
    StartButton = CampButton(this, 310, 390, 95, 32, Pick("cser_20", "cser_12"));
    StartButton->OnClick = [this] { StartClick(); };
    MapSizeButton = CampButton(this, 96, 398, 18, 18, "cser_7");
    MapSizeButton->OnClick = [this] { MapSizeClick(); };
}

void TUvo_WCGSelParty::Open() {
    CampaignIndex = Campaigns().OwnRoom;
    const CampaignRoom* room = Campaigns().Room(CampaignIndex);
    // A free record has creator id 0, which would match an own id that is still 0; the last test
    // keeps that from making the player a host.
    if (room != nullptr && room->CreatorId == CampOwnId() && room->CreatorId != 0) {
        IsHost = true;
        // Separates the two buttons, which the constructor placed on the same spot.
        StartButton->SetBounds(240, 390, 95, 32);
        LeaveButton->SetBounds(365, 390, 95, 32);
    }
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
    if (!Visible) SetVisible(true);
}

void TUvo_WCGSelParty::LoadSeats() {
    const CampaignRoom* room = Campaigns().Room(CampaignIndex);
    if (room == nullptr) return;
    for (size_t j = 0; j < Seats.size(); ++j) {
        const CampaignSeat& s = room->Seats[j];
        const Tqo_Man* man = s.PlayerId != 0 && ManManager() != nullptr ? ManManager()->Find(s.PlayerId) : nullptr;
        // Only seats whose player can be found are rewritten; the other entries keep what they
        // held.
        if (man == nullptr) continue;
        SeatEntry& e = Seats[j];
        e.Name = man->GetName();
        const CampaignFighter* f = Campaigns().Fighter(s.PlayerId);
        e.Wins = f != nullptr ? f->Wins : 0;
        e.Losses = f != nullptr ? f->Losses : 0;
        e.Rank = f != nullptr ? f->Rank : 0;
        // Without campaign values the results are shown as 0 and the server name comes from the
        // character itself.
        e.Server = ShortenName(f != nullptr ? f->ServerName : man->ServerName);
        e.Closed = s.Closed;
    }
    // The labels are drawn from this copy, while the click handlers work out the next mode from
    // the room itself.
    ModeCopy = room->Mode;
}

void TUvo_WCGSelParty::Close() {
    CancelCursorAction();
    if (WCGSelParty() == this) CloseAndFreeLater(WCGSelParty());
}

void TUvo_WCGSelParty::LeaveClick() {
    // The host's request carries no seat; a guest has to name the seat, which is looked up by the
    // own id.
    if (IsHost) return CampSend(OutMessage(49, 40));
    const CampaignRoom* room = Campaigns().Room(CampaignIndex);
    if (room == nullptr) return;
    const int32_t own = CampOwnId();
    for (size_t j = 0; j < room->Seats.size(); ++j)
        if (room->Seats[j].PlayerId == own && own != 0) return CampSend(OutMessage(49, 34).Byte(static_cast<int64_t>(j + 1)));
}

void TUvo_WCGSelParty::StartClick() {
    if (!IsHost) return;
    const CampaignRoom* room = Campaigns().Room(CampaignIndex);
    if (room == nullptr) return;
    int32_t camp1 = 0, camp2 = 0;
    bool unconfirmed = false;
    // Counts from the room table, not the window's copies, so players out of view are included.
    // Every occupied seat must be confirmed, the host's own as well.
    for (const CampaignSeat& s : room->Seats) {
        if (s.PlayerId == 0) continue;
        if (s.Camp == 1) ++camp1;
        if (s.Camp == 2) ++camp2;
        if (s.Confirmed == 0) unconfirmed = true;
    }
    if (camp2 == 0) return CampNote("《阵营二》尚未有玩家加入..");
    if (camp1 == 0) return CampNote("《阵营一》尚未有玩家加入..");
    if (unconfirmed) return CampNote("尚有人未确认,无法开启战役");
    CampSend(OutMessage(49, 41));
}

void TUvo_WCGSelParty::MapSizeClick() {
    if (!IsHost) return;
    const CampaignRoom* room = Campaigns().Room(CampaignIndex);
    if (room == nullptr) return;
    // Steps the units through 0, 1, 2 and back to 0 and leaves the tens alone: mode 11 sends 12,
    // mode 12 sends 10.
    int32_t u = room->Mode % 10 + 1;
    if (u > 2) u = 0;
    CampSend(OutMessage(49, 38).Byte(room->Mode >= 10 ? u + 10 : u));
}

void TUvo_WCGSelParty::MouseDown(uint32_t, int32_t x, int32_t y) {
    CampaignRoom* room = Campaigns().Room(CampaignIndex);
    if (room == nullptr) return;
    const int32_t mx = x - Left, my = y - Top, own = CampOwnId();
    // 1, 2: the camp boxes.
    if (const int32_t seat = SeatAt(mx, my, 213, 236, 450, 473, 60, 23)) {
        const CampaignSeat& s = room->Seats[static_cast<size_t>(seat - 1)];
        // Empty seats hold id 0, so an own id of 0 must not count as a match. The request names
        // the camp to change to, the opposite of the present one.
        if (s.PlayerId == own && own != 0) {
            if (s.Camp == 1) CampSend(OutMessage(49, 35).Byte(2).Byte(seat));
            else if (s.Camp == 2) CampSend(OutMessage(49, 35).Byte(1).Byte(seat));
        }
        // Seat 1 is left out, so the host cannot close it or remove its player from here.
        if (IsHost && seat >= 2) {
            // A closed seat sends 36 with 1, an occupied one 37 with the player's id, an empty one
            // 36 with 2. The closed flag is read from the window's copy, the player from the room.
            if (Seats[static_cast<size_t>(seat - 1)].Closed != 0) CampSend(OutMessage(49, 36).Byte(1).Byte(seat));
            else if (s.PlayerId != 0) CampSend(OutMessage(49, 37).SignedInt(s.PlayerId).Byte(seat));
            else CampSend(OutMessage(49, 36).Byte(2).Byte(seat));
        }
    }
    // 3: the own confirm box.
    if (const int32_t seat = SeatAt(mx, my, 27, 46, 264, 283, 58, 20)) {
        const CampaignSeat& s = room->Seats[static_cast<size_t>(seat - 1)];
        // One box works as a switch: 44 when the seat is unconfirmed, 45 when it is confirmed.
        // Presses on other players' boxes do nothing.
        if (s.PlayerId == own && own != 0) CampSend(OutMessage(49, s.Confirmed == 0 ? 44 : 45).Byte(seat));
    }
    // 4: the host's state rule.
    if (IsHost && CampaignInside(mx, my, 138, 408, 234, 425))
        CampSend(OutMessage(49, 38).Byte(room->Mode < 10 ? room->Mode + 10 : room->Mode - 10));
}

void TUvo_WCGSelParty::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("cser_6"), Left + 32, Top + 396, true);
    for (int32_t c = 0; c < 2; ++c) {
        CampaignText(Left + ColumnX(c, 96, 337), Top + 30, 20, 320, 0, 0x07E0, 1, "玩家名称");
        CampaignText(Left + ColumnX(c, 206, 447), Top + 30, 20, 320, 0, 0x07E0, 1, "阵营");
        CampaignText(Left + ColumnX(c, 30, 265), Top + 17, 20, 320, 0, 0xFFE0, 1, "确");
        CampaignText(Left + ColumnX(c, 30, 265), Top + 38, 20, 320, 0, 0xFFE0, 1, "认");
    }
    CampaignText(Left + 25, Top + 375, 20, 320, 0, 0xFFFF, 0, "《 ◎确认选择；■选择阵营 》");
    // The second remainder keeps the index within 0 to 2 for any mode byte: 19 gives 9, then 0.
    CampaignText(Left + 40, Top + 408, 20, 120, 0, 0xFFE0, 1, kMapSizeNames[(ModeCopy % 10) % 3]);
    if (ModeCopy < 10) CampaignText(Left + 138, Top + 408, 20, 120, 0x07E0, 0x001F, 0, "『一般状态』");
    else CampaignText(Left + 138, Top + 408, 20, 120, 0, 0xFFE0, 0, "『状态免除』");
    if (IsHost) CampaignText(Left + 254, Top + 375, 20, 320, 0, 0xFC00, 0, "※点选其他■即关闭该阵营栏位");

    const CampaignRoom* room = Campaigns().Room(CampaignIndex);
    const int32_t own = CampOwnId();
    const int32_t bar = MenuPictureIndex("cser_4");
    for (int32_t j = 0; j < 16; ++j) {
        // Splits the index into column and row: index 10 (seat 11) is column 1, row 2, at y 135.
        const int32_t c = j / 8, k = j % 8, y = kSeatTop + kSeatPitch * k;
        const SeatEntry& e = Seats[static_cast<size_t>(j)];
        // Without a room an empty seat stands in, so the board is still drawn. Occupancy, camp and
        // confirmation come from the room, names and closed marks from the window's copies.
        const CampaignSeat seat = room != nullptr ? room->Seats[static_cast<size_t>(j)] : CampaignSeat{};
        DrawMenuPictureRect(bar, Left + ColumnX(c, 54, 291), Top + y, {0, 0, 120, 35}, true);
        DrawMenuPictureRect(bar, Left + ColumnX(c, 145, 382), Top + y, {120, 0, 180, 35}, true);
        DrawMenuPicture(MenuPictureIndex("cser_8"), Left + ColumnX(c, 213, 450), Top + 60 + kSeatPitch * k, true);
        if (seat.PlayerId != 0)
            DrawMenuPicture(MenuPictureIndex(seat.Camp == 2 ? "color_y2" : "color_b1"), Left + ColumnX(c, 215, 452),
                            Top + 62 + kSeatPitch * k, true);
        DrawMenuPicture(MenuPictureIndex(seat.Confirmed == 0 ? "ash009" : "ash010"), Left + ColumnX(c, 29, 266),
                        Top + 60 + kSeatPitch * k, true);
        if (!e.Name.empty()) {
            if (seat.PlayerId == own && own != 0)
                DrawMenuPicture(MenuPictureIndex("wcsel_r"), Left + ColumnX(c, 54, 291), Top + y, true);
            CampaignText(Left + ColumnX(c, 64, 304), Top + 66 + kSeatPitch * k, 20, 350, 0, 0xFFFF, 0, e.Name);
        }
        if (e.Closed != 0) {
            DrawMenuPicture(MenuPictureIndex("wcsel_c"), Left + ColumnX(c, 59, 296), Top + 60 + kSeatPitch * k, true);
            CampaignText(Left + ColumnX(c, 210, 448), Top + 64 + kSeatPitch * k, 20, 350, 0, 0x07E0, 0, "关闭");
        }
    }
}

void TUvo_WCGSelParty::DrawHover(int32_t mouseX, int32_t mouseY) {
    const CampaignRoom* room = Campaigns().Room(CampaignIndex);
    const int32_t mx = mouseX - Left, my = mouseY - Top, own = CampOwnId();
    // Covers the name part of the row and stops before the camp boxes, so pointing at a camp box
    // shows no card.
    if (const int32_t seat = SeatAt(mx, my, 54, 204, 291, 441, kSeatTop, 35)) {
        const SeatEntry& e = Seats[static_cast<size_t>(seat - 1)];
        const int32_t c = (seat - 1) / 8, y = kSeatTop + kSeatPitch * ((seat - 1) % 8);
        if (!e.Name.empty()) {
            const bool isOwn = room != nullptr && room->Seats[static_cast<size_t>(seat - 1)].PlayerId == own;
            // The own row already has its marker from Paint, so only other players' rows get the
            // hover picture.
            if (!isOwn) DrawMenuPicture(MenuPictureIndex("wcsel_b"), Left + ColumnX(c, 54, 291), Top + y, true);
            const ByteString card = "『" + e.Server + "  胜_" + std::to_string(e.Wins) + " 败_" + std::to_string(e.Losses) +
                                    " 名次：" + std::to_string(e.Rank) + "』";
            if (c == 0) CampaignText(Left + 154, Top + y, 16, 200, 0x07E0, 0x001F, 0, card);
            else CampaignText(Left + 200, Top + y, 16, 200, 0xFFFF, 0x001F, 0, card);
        }
    }
    // The same box MouseDown uses for confirming; change both together, or the hint appears where
    // a press does nothing.
    if (const int32_t seat = SeatAt(mx, my, 27, 46, 264, 283, 58, 20)) {
        const SeatEntry& e = Seats[static_cast<size_t>(seat - 1)];
        const int32_t c = (seat - 1) / 8, k = (seat - 1) % 8;
        const bool confirmed = room != nullptr && room->Seats[static_cast<size_t>(seat - 1)].Confirmed != 0;
        if (!e.Name.empty())
            CampaignText(Left + ColumnX(c, 22, 259), Top + 70 + kSeatPitch * k, 16, 200, confirmed ? 0xFFE0 : 0xF800, 0, 0,
                     confirmed ? "已确认" : "未确认");
    }
    // Draws the same label again in other colours over the one from Paint, for the host only, as
    // only the host can press it.
    if (IsHost && CampaignInside(mx, my, 138, 408, 234, 425))
        CampaignText(Left + 138, Top + 408, 20, 120, 0xF800, 0, 0, ModeCopy < 10 ? "『一般状态』" : "『状态免除』");
}

void TUvo_WCGSelParty::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Must follow Paint, since the cards and hints lie over the seats.
    DrawHover(handler.MouseX, handler.MouseY);
    if (CampaignInside(handler.MouseX, handler.MouseY, Left, Top, Left + Width - 1, Top + Height)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// Returns the lobby without showing it. Open must follow to set the room and host state, and
// LoadSeats to fill in names and mode.
TUvo_WCGSelParty& CreateCampaignLobby() {
    if (WCGSelParty() == nullptr) {
        Context().Adopt(WCGSelParty(), new TUvo_WCGSelParty());
        WCGSelParty()->BindGlobal(WCGSelParty());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(WCGSelParty());
    }
    return *WCGSelParty();
}

}  // namespace qc
