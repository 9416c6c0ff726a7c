/*
 * Edits a block list, a friend list or a server-held refuse list in one modal window, where Kind
 * chooses the source, the texts and the way a change is made. OpenList fills Lines; for kinds 1
 * and 2 the result reaches the file only when Close calls SaveLists. For kind 3 an edit just sends
 * a request and notes it in RefusePending, and ApplyRefuseListResult changes Lines when the answer
 * comes. Prompts and questions answer through callbacks, whose handlers first take focus and modal
 * state back with Remodal.
 */
#include "windows/mav_stoplisten.h"

#include <algorithm>
#include <cstdlib>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_scroll.h"
#include "windows/command_common.h"
#include "windows/mav_notepop.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_playermanager.h"

namespace qc {

namespace {

constexpr std::size_t kStopNameBytes = 16;
// A record is 3 bytes of mark, 17 of name, 4 of id and 21 more: 3 + 17 + 4 + 21 = 45.
constexpr std::size_t kFriendBytes = 45;
// Players with ids up to 300 are the game's own characters: never friends.
constexpr int32_t kLastGameCharacterId = 300;
constexpr int32_t kPickCursor = 6;
const char* const kPlainMark = "__";
const char* const kPartnerMark = "“";

// The pending request is kept beside the window pointer and not in the window, so Close has to
// clear it explicitly.
struct WindowsStopListenInstances {
    TMav_StopListen* Window = nullptr;
    RefuseListPending Pending;
};

struct KindTexts {
    const char* title;
    const char* nameButton;
    const char* pickButton;
};
// Indexed by Kind - 1, so the order must stay block, friend, refuse.
constexpr KindTexts kKindTexts[3] = {{"拒听名单", "设定拒听者", "点选拒听者"},
                                     {"好友名单", "设定好友", "点选好友"},
                                     {"拒收名单", "设定拒收者", "点选拒收者"}};

// Text made only of blanks gives an empty result, which the callers use as the test for a missing
// name.
ByteString TrimStop(const ByteString& s) {
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == ByteString::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// strtol stops at the first character that is no digit, so text without a leading number gives 0,
// the same id an offline friend gets.
int32_t IdOfText(const ByteString& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

const Tqo_Player* StopPlayerNamed(const ByteString& name) {
    if (PlayerManager() == nullptr) return nullptr;
    return PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name));
}

// Left and top edges count as inside, right and bottom do not: between 44 and 108, x = 44 hits and
// x = 108 misses.
bool StopInside(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) { return x >= l && x < r && y >= t && y < b; }

// Every line of a text, without its line end.
std::vector<ByteString> TextLines(const ByteString& text) {
    // A line end at the very end adds no empty line, but blank lines in between are kept for the
    // caller to skip: a, CR LF, LF, b gives a, an empty line and b.
    std::vector<ByteString> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == ByteString::npos) end = text.size();
        ByteString line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

}  // namespace

TMav_StopListen*& Mav_StopListen() { return Instance<WindowsStopListenInstances>().Window; }
RefuseListPending& RefusePending() { return Instance<WindowsStopListenInstances>().Pending; }

// ---- the list files ------------------------------------------------------------------------------

std::vector<StopListLine> ReadFriendRecords(const ByteString& data) {
    std::vector<StopListLine> out;
    if (data.size() < 2) return out;
    // The count is little-endian: the bytes 2C 01 mean 300. The casts to uint8_t keep a byte above
    // 7F from turning negative.
    const std::size_t count = static_cast<uint8_t>(data[0]) | std::size_t{static_cast<uint8_t>(data[1])} << 8;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 2 + i * kFriendBytes;
        // A count larger than the data holds ends here: with 60 bytes record 0 fits (2 + 45 = 47),
        // record 1 does not (47 + 45 = 92).
        if (at + kFriendBytes > data.size()) break;
        const std::string_view r(data.data() + at, kFriendBytes);
        // Within a record byte 0 is the mark's length, 1-2 the mark, 3 the name's length, 4-19 the
        // name and 20-23 the id. An overlong mark length is held to the two bytes there are.
        const std::size_t markLength = std::min<std::size_t>(static_cast<uint8_t>(r[0]), 2);
        const std::size_t nameLength = static_cast<uint8_t>(r[3]);
        // A longer name would run into the id, so this one record is dropped and reading goes on
        // with the next.
        if (nameLength > kStopNameBytes) continue;
        out.push_back({ByteString(r.substr(4, nameLength)), IntToStr(LoadLEInt32(r.data() + 20)), ByteString(r.substr(1, markLength))});
    }
    return out;
}

ByteString FriendListBytes(const std::vector<StopListLine>& lines) {
    // FriendRecordsBytes takes parallel lists: entry i of all three is one friend, so each line
    // must add to all of them.
    std::vector<ByteString> marks, names;
    std::vector<int32_t> ids;
    for (const StopListLine& l : lines) {
        marks.push_back(CutGbk(l.Mark, 2));
        names.push_back(CutGbk(l.Name, kStopNameBytes));
        ids.push_back(IdOfText(l.Id));
    }
    return FriendRecordsBytes(marks, names, ids);
}

std::vector<StopListLine> ReadOldBlockText(const ByteString& text) {
    std::vector<StopListLine> out;
    for (const ByteString& raw : TextLines(text)) {
        const ByteString line = TrimStop(raw);
        if (line.empty()) continue;
        const std::size_t star = line.find('*');
        // The line abc becomes name abc with id 0; 0012*abc becomes name abc with id 12, since the
        // number is parsed and written anew.
        if (star == ByteString::npos) out.push_back({line, "0", {}});
        else out.push_back({line.substr(star + 1), IntToStr(IdOfText(line.substr(0, star))), {}});
    }
    return out;
}

// ---- the window ------------------------------------------------------------------------------------

TMav_StopListen::TMav_StopListen() {
    SetBounds(290, 85, 260, 350);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("add010");
    TrackPicture = MenuPictureIndex("scr004");
    UpButton = new Tqo_Button(this);
    UpButton->SetBounds(230, 60, 12, 12);
    UpButton->Picture = MenuPictureIndex("scr007");
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = new Tqo_Button(this);
    DownButton->SetBounds(230, Height - 32, 12, 12);
    DownButton->Picture = MenuPictureIndex("scr008");
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(231, kThumbLowest, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    Thumb->SetMinPos(kThumbLowest);
    Thumb->SetMaxPos(kThumbHighest);
    // Dragging changes only TopLine. The thumb goes to that line's exact place on release, because
    // several thumb positions can mean the same line.
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { PlaceThumb(); };
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(223, 5, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { Close(); };
}

TMav_StopListen::~TMav_StopListen() {
    // Close clears the pointer earlier, and another window may have opened before this one is
    // freed, so only the own entry is cleared.
    if (Mav_StopListen() == this) Mav_StopListen() = nullptr;
}

void TMav_StopListen::Note(const ByteString& text) const { Context().MessageLog().AddNote(text, 0); }

// The prompt and question handlers call this first, before looking at the answer, so that a cancel
// gives the window its focus and modal state back too.
void TMav_StopListen::Remodal() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Names are compared byte for byte, so callers trim a new name before asking.
bool TMav_StopListen::Listed(const ByteString& name) const {
    return std::any_of(Lines.begin(), Lines.end(), [&](const StopListLine& l) { return l.Name == name; });
}

void TMav_StopListen::OpenList(uint8_t kind, const ByteString& data) {
    Kind = kind;
    Lines.clear();
    Selected = -1;
    if (kind == 1) LoadBlockList();
    if (kind == 2) LoadFriendList();
    if (kind == 3) {
        std::size_t at = 0;
        while (at < data.size()) {
            const std::size_t n = static_cast<uint8_t>(data[at]);
            // The names stand one after another: 03 a b c 02 d e gives abc and de. A length that
            // points past the data throws instead of reading beyond it; a length of 0 adds an
            // empty name.
            if (at + 1 + n > data.size()) throw RangeError("refuse list name past the end");
            Lines.push_back({data.substr(at + 1, n), {}, {}});
            at += 1 + n;
        }
    }
    ResetView();
    Remodal();
}

void TMav_StopListen::LoadBlockList() {
    const int32_t roleId = Context().OwnCharacter().OwnId();
    const auto binary = PlayerListPath(roleId, false, false);
    const auto text = PlayerListPath(roleId, false, true);
    // The binary file wins whenever it exists. The text form is read only without it, so an old
    // list is taken over here and SaveLists writes it in the new form.
    if (binary && platform::FileExists(*binary)) {
        if (const auto data = platform::ReadWholeFile(*binary))
            for (const BlockEntry& e : ReadBlockRecords(*data)) Lines.push_back({e.name, IntToStr(e.id), {}});
    } else if (text && platform::FileExists(*text)) {
        if (const auto data = platform::ReadWholeFile(*text)) Lines = ReadOldBlockText(*data);
        else Note("读档不完整");
    }
}

void TMav_StopListen::LoadFriendList() {
    const int32_t roleId = Context().OwnCharacter().OwnId();
    const auto binary = PlayerListPath(roleId, true, false);
    const auto text = PlayerListPath(roleId, true, true);
    // Accepts a name that no known player has and leaves id as it was. A player found by name must
    // have an id above 300, which keeps the game's own characters out.
    auto takes = [](const ByteString& name, int32_t& id) {
        const Tqo_Player* p = StopPlayerNamed(name);
        if (p == nullptr) return true;
        id = p->Id;
        return p->Id > kLastGameCharacterId;
    };
    if (binary && platform::FileExists(*binary)) {
        const auto data = platform::ReadWholeFile(*binary);
        if (!data) return;
        for (StopListLine& l : ReadFriendRecords(*data)) {
            int32_t id = IdOfText(l.Id);
            if (TrimStop(l.Name).empty() || !takes(l.Name, id)) continue;
            Lines.push_back(l);
        }
    } else if (text && platform::FileExists(*text)) {
        const auto data = platform::ReadWholeFile(*text);
        if (!data) return Note("读档不完整");
        for (const ByteString& raw : TextLines(*data)) {
            const ByteString name = TrimStop(raw);
            // A text line carries only a name. One longer than 16 bytes would not fit a friend
            // record and is skipped, not cut.
            if (name.empty() || name.size() > kStopNameBytes) continue;
            int32_t id = 0;
            // Without a matching player the id stays 0. The text form has no marks, so the friend
            // starts with the plain one.
            if (takes(name, id)) Lines.push_back({name, IntToStr(id), kPlainMark});
        }
    }
}

// The game set's lists follow the window, then the file is replaced whole; the old text
// form goes only once the new file stands, so that a failed write loses nothing.
void TMav_StopListen::SaveLists() {
    const int32_t roleId = Context().OwnCharacter().OwnId();
    const bool friends = Kind == 2;
    // The game set is updated before the file is written, so it holds the new lists even when the
    // write fails.
    if (Tqo_GameSet* set = GameSet()) {
        if (friends) {
            // Names, tags and ids are parallel lists: they are cleared and refilled together so
            // that one index means one friend.
            set->FriendNames.clear();
            set->FriendTags.clear();
            set->FriendIds.clear();
            for (const StopListLine& l : Lines) {
                set->FriendNames.push_back(l.Name);
                set->FriendTags.push_back(l.Mark);
                set->FriendIds.push_back(l.Id);
            }
        } else {
            set->BlockIds.clear();
            for (const StopListLine& l : Lines) set->BlockIds.push_back(l.Id);
        }
    }
    ByteString bytes;
    if (friends) {
        bytes = FriendListBytes(Lines);
    } else {
        std::vector<BlockEntry> entries;
        // Lines holds the id as text, the file as a number, with at most 16 bytes of name.
        for (const StopListLine& l : Lines) entries.push_back({IdOfText(l.Id), CutGbk(l.Name, kStopNameBytes)});
        bytes = BlockRecordsBytes(entries);
    }
    const auto binary = PlayerListPath(roleId, friends, false);
    if (!binary || !platform::WriteFileReplacing(*binary, bytes)) {
        LogWarning(friends ? "friend list cannot be written" : "block list cannot be written");
        return;
    }
    const auto text = PlayerListPath(roleId, friends, true);
    if (text && platform::FileExists(*text)) platform::RemoveFile(*text);
}

void TMav_StopListen::Close() {
    // Saving must come before Lines.clear() below, or an empty list would replace the file.
    if (Kind == 1 || Kind == 2) SaveLists();
    if (Kind == 3) RefusePending() = {};
    // A pick started from this window may still be waiting for its click, so the cursor is put
    // back here.
    if (GameCursor() != nullptr) GameCursor()->SetCursor(0);
    Lines.clear();
    if (Mav_StopListen() == this) Mav_StopListen() = nullptr;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        MenuHandler()->RemoveForm(this);
        // Close can run from the close button, a child of this window, so the window is freed
        // later and not under the running call.
        MenuHandler()->FreeLater(this);
    }
}

// ---- presses and answers -------------------------------------------------------------------------

void TMav_StopListen::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t wx = x - Left, wy = y - Top;
    const bool narrow = Kind == 2;
    // Only the refuse list has a limit, 30 names; once it is reached both buttons answer with a
    // note instead of starting an addition.
    const bool full = Kind == 3 && Count() >= kRefuseLimit;
    if (StopInside(wx, wy, 44, 50, narrow ? 108 : 124, 70)) {
        if (full) return Note("设定人数已满");
        if (TextInputForm() == nullptr) return;
        if (Kind == 3)
            return TextInputForm()->PromptText("请输入拒收者名字", [this](bool ok, const ByteString& t) { RefuseNameEntered(ok, t); });
        return TextInputForm()->PromptText(Kind == 1 ? "请输入拒听者名字" : "请输入好友名字",
                                           [this](bool ok, const ByteString& t) { NameEntered(ok, t); });
    }
    if (StopInside(wx, wy, 140, 50, narrow ? 204 : 220, 70)) {
        if (full) return Note("设定人数已满");
        if (GameCursor() == nullptr) return;
        GameCursor()->SetCursor(kPickCursor);
        // The pick may end after this window has closed, so the callback captures nothing and
        // looks the window up again.
        GameCursor()->BeginPick([] {
            const Tqo_Man* man = CharacterUnderMouse();
            if (man != nullptr && Mav_StopListen() != nullptr) Mav_StopListen()->PlayerPicked(man->Id);
        });
        return;
    }
    for (int32_t i = 0; i < Rows; ++i) {
        if (wy < 80 + 21 * i || wy >= 96 + 21 * i) continue;
        const int32_t line = TopLine + i;
        if (line >= Count()) return;
        if (Kind == 2 && wx >= 0 && wx < 30) {
            // The first 30 pixels of a friend row toggle its mark without a question; the file
            // follows when the window closes.
            Lines[static_cast<std::size_t>(line)].Mark = Lines[static_cast<std::size_t>(line)].Mark == kPartnerMark ? kPlainMark : kPartnerMark;
            return;
        }
        if (wx < 30 || wx >= 224) return;
        // Selected must keep the line until the question is answered, as the confirm handlers get
        // only yes or no.
        Selected = line;
        const ByteString text = "确定要移除「" + Lines[static_cast<std::size_t>(line)].Name + "」";
        Context().Questions().AskOkCancel(0, text, [this](bool ok, int32_t) {
            if (Kind == 3) RefuseRemoveConfirmed(ok);
            else RemoveConfirmed(ok);
        });
        return;
    }
}

void TMav_StopListen::NameEntered(bool ok, const ByteString& text) {
    Remodal();
    if (!ok) return;
    const ByteString trimmed = TrimStop(text);
    if (trimmed.empty()) return Note("姓名不能空白");
    // Cut before the duplicate check, because the cut form is what gets stored: two long names
    // that agree after the cut count as one.
    const ByteString name = CutGbk(trimmed, kStopNameBytes);
    const Tqo_Player* player = StopPlayerNamed(name);
    if (Listed(name)) return Note("已经设定过");
    if (Kind == 1) {
        // A block is kept by player id, and the id comes only from a player found by name, so an
        // unknown name is refused here, unlike for friends.
        if (player == nullptr) return Note("此人目前不在线上");
        Lines.push_back({name, IntToStr(player->Id), {}});
        // The id goes to the game set at once; SaveLists rebuilds BlockIds from Lines at closing.
        if (GameSet() != nullptr) GameSet()->BlockIds.push_back(IntToStr(player->Id));
    } else if (Kind == 2) {
        if (player != nullptr && player->Id <= kLastGameCharacterId) return;
        // A friend may be added while offline and then has id 0.
        Lines.push_back({name, IntToStr(player != nullptr ? player->Id : 0), kPlainMark});
    }
    ResetView();
}

// Adds no line itself: the name waits in RefusePending until the server's answer confirms it.
void TMav_StopListen::RefuseNameEntered(bool ok, const ByteString& text) {
    Remodal();
    if (!ok || text.empty()) return;
    const ByteString name = CutGbk(text, kStopNameBytes);
    if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), 4, name);
    RefusePending().Name = name;
}

void TMav_StopListen::PlayerPicked(int32_t characterId) {
    if (PlayerManager() == nullptr || characterId == Context().OwnCharacter().OwnId()) return;
    const Tqo_Player* player = PlayerManager()->Find(characterId);
    if (player == nullptr) return;
    const ByteString name = TrimStop(player->GetName());
    if (Kind == 3) {
        // Checked again because the list can fill up between the press on the pick button and the
        // pick itself.
        if (Count() >= kRefuseLimit) return Note("设定人数已满");
        if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), 4, name);
        RefusePending().Name = name;
        return;
    }
    if (Listed(name)) return Note("已经设定过");
    if (Kind == 1) Lines.push_back({name, IntToStr(characterId), {}});
    // A character with an id of 300 or lower is passed over without a note.
    if (Kind == 2 && characterId > kLastGameCharacterId) Lines.push_back({name, IntToStr(characterId), kPlainMark});
    ResetView();
}

void TMav_StopListen::RemoveConfirmed(bool ok) {
    Remodal();
    // Lines may have changed while the question was open, so the remembered line is checked
    // against the present count.
    if (!ok || Selected < 0 || Selected >= Count()) return;
    Lines.erase(Lines.begin() + Selected);
    Selected = -1;
    ResetView();
}

void TMav_StopListen::RefuseRemoveConfirmed(bool ok) {
    Remodal();
    if (!ok || Selected < 0 || Selected >= Count()) return;
    if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), 5, Lines[static_cast<std::size_t>(Selected)].Name);
    // The answer names no line, so the index is kept for it. Lines stays unchanged until the
    // removal is confirmed.
    RefusePending().Index = Selected;
}

void TMav_StopListen::ApplyRefuseListResult(const ByteString& payload) {
    if (payload.size() < 1) return;
    const uint8_t action = static_cast<uint8_t>(payload[0]);
    // Byte 0 tells the action (1 add, 2 remove) and byte 1 the outcome, where 1 means done. A
    // payload with the action alone counts as failed.
    const bool done = payload.size() >= 2 && payload[1] == 1;
    RefuseListPending& pending = RefusePending();
    if (action == 1) {
        if (!done) return Note("新增失败");
        Lines.push_back({pending.Name, {}, {}});
        ResetView();
        // ResetView goes back to the top, so the jump to the end comes after it and shows the new
        // last line.
        ScrollToEnd();
    } else if (action == 2) {
        // A failed removal says so (not the addition's words).
        if (!done || pending.Index < 0 || pending.Index >= Count()) return Note("移除失败");
        Lines.erase(Lines.begin() + pending.Index);
        // Cleared so that a repeated answer fails the range check above instead of removing
        // another line.
        pending.Index = -1;
        Selected = -1;
        ResetView();
    }
}

// ---- view -------------------------------------------------------------------------------------------

void TMav_StopListen::ResetView() {
    TopLine = 0;
    // The drawing and press loops run over Rows, so it must be refreshed whenever the size of
    // Lines changes.
    Rows = std::min(kRows, Count());
    PlaceThumb();
}

void TMav_StopListen::PlaceThumb() {
    if (Thumb == nullptr) return;
    // TopLine 6 of 24 lines gives 78 + 222 * 6 / 12 = 189. With exactly 12 lines the divisor would
    // be 0, so a list that fits the page leaves the thumb at the top.
    Thumb->Top = Count() <= kRows ? kThumbLowest : kThumbLowest + (kThumbHighest - kThumbLowest) * TopLine / (Count() - kRows);
}

void TMav_StopListen::ScrollUp() {
    if (TopLine > 0) --TopLine;
    PlaceThumb();
}

void TMav_StopListen::ScrollDown() {
    // With fewer than 12 lines the limit is negative and TopLine stays 0.
    if (TopLine < Count() - kRows) ++TopLine;
    PlaceThumb();
}

void TMav_StopListen::ScrollToEnd() {
    TopLine = std::max(0, Count() - kRows);
    PlaceThumb();
}

void TMav_StopListen::ThumbMoved() {
    // Reverse of PlaceThumb: a thumb at 189 with 24 lines gives 111 * 12 / 222 = 6. The thumb
    // itself is left alone while it is dragged.
    if (Count() > kRows) TopLine = (Thumb->Top - kThumbLowest) * (Count() - kRows) / (kThumbHighest - kThumbLowest);
}

void TMav_StopListen::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(TrackPicture, Left + 239, Top + 85, {0, 0, 10, 40}, true);
    DrawMenuPictureRect(TrackPicture, Left + 239, Top + 125, {0, 100, 10, 296}, true);
    // Guards the index Kind - 1, as kKindTexts has entries for 1 to 3 only.
    if (Kind < 1 || Kind > 3) return;
    const KindTexts& t = kKindTexts[Kind - 1];
    DrawSizedText(2, Left + 76, Top + 15, 0, 0x07FF, 0, 224, 20, t.title, true);
    DrawSizedText(0, Left + 44, Top + 50, 0, HoverButton == 1 ? 0x07E0 : 0xFFE0, HoverButton == 1 ? 0xF800 : 0, 80, 20,
                  t.nameButton, HoverButton != 1);
    DrawSizedText(0, Left + 140, Top + 50, 0, HoverButton == 2 ? 0x07E0 : 0xFFE0, HoverButton == 2 ? 0xF800 : 0, 80, 20,
                  t.pickButton, HoverButton != 2);
}

void TMav_StopListen::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const int32_t mx = handler.MouseX - Left, my = handler.MouseY - Top;
    const int32_t right = Kind == 1 ? 124 : 108;
    HoverButton = StopInside(mx, my, 44, 50, right, 70) ? 1 : StopInside(mx, my, 140, 50, right + 96, 70) ? 2 : 0;
    HoverRow = -1;
    for (int32_t i = 0; i < Rows; ++i)
        if (StopInside(mx, my, 10, 80 + 21 * i, 224, 96 + 21 * i)) HoverRow = i;
    // Only friend rows have a mark column, left of x = 30; the hint beside the mouse depends on
    // this.
    HoverMark = Kind == 2 && HoverRow >= 0 && mx < 30;
    // Paint comes after the hover tests, since it colours the two buttons by HoverButton.
    Paint();
    for (int32_t i = 0; i < Rows; ++i) {
        const int32_t line = TopLine + i;
        if (line >= Count()) break;
        const StopListLine& l = Lines[static_cast<std::size_t>(line)];
        const int32_t y = Top + 80 + 21 * i;
        const bool hover = i == HoverRow;
        const uint16_t text = line == Selected ? 0xFFE0 : hover ? 0xFFE0 : 0xFFFF;
        if (Kind == 2) {
            DrawSizedText(0, Left + 13, y, 0, 0xFFFF, 0x001F, 16, 16, l.Mark, false);
            DrawSizedText(0, Left + 40, y, 0, text, hover ? 0xF800 : 0, 144, 16, l.Name, !hover);
        } else {
            DrawSizedText(0, Left + 26, y, 0, text, hover ? 0xF800 : 0, 144, 16, l.Name, !hover);
        }
    }
    if (HoverMark) DrawSizedText(0, handler.MouseX + 15, handler.MouseY, 0, 0x0841, 0xFFE0, 144, 20, "设定交谈对象", false);
    if (mx >= 0 && my >= 0 && mx < Width && my < Height) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- opening --------------------------------------------------------------------------------------------

namespace {

// One list window at a time: an opening while one is open changes nothing.
void OpenRefuseListKind(uint8_t kind, const ByteString& data) {
    if (Mav_StopListen() != nullptr) return;
    auto* w = new TMav_StopListen();
    Mav_StopListen() = w;
    w->Visible = true;
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    w->OpenList(kind, data);
}

}  // namespace

void OpenPlayerList(uint8_t kind) { OpenRefuseListKind(kind, {}); }

void OpenRefuseList(const ByteString& names) { OpenRefuseListKind(3, names); }

void RefuseListResult(const ByteString& payload) {
    // An answer that arrives after the window has closed is dropped.
    if (Mav_StopListen() != nullptr) Mav_StopListen()->ApplyRefuseListResult(payload);
}

}  // namespace qc
