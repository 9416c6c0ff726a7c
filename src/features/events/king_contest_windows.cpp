/*
 * Draws the two contest windows from the tables in KingContest() and turns clicks into requests of
 * message 49. The link at the end creates a window on demand through its shared slot, or reopens
 * the one that exists, and Open then works out how many rows fit. Drawing reads the tables afresh
 * each time, so new data shows without being copied into the window. Questions go through the
 * shared text prompt, whose callbacks find the window again through its slot, as it may have been
 * closed meanwhile.
 */
#include "features/events/king_contest_windows.h"

#include <algorithm>
#include <string>

#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/king_contest.h"
#include "engine/texts/game_texts.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_scroll.h"
#include "windows/item_shared_lists.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_controlform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

// Holds the one slot for each window. KingForm() and KingBox() return references to these
// pointers, so creating and closing code works on the slot itself; null means there is no such
// window.
struct EventsKingContestInstances {
    TQV_KingForm* Form = nullptr;
    TQV_KingBox* Box = nullptr;
};

// Row r starts 80 + 21 * r below the window's top: row 3 starts at 143 and its sensitive band
// reaches 159. Drawing and hit tests share these values, so the highlighted row is also the one a
// click takes.
constexpr int32_t kKingRowTop = 80, kKingRowPitch = 21, kKingRowHeight = 16;
const auto kKingCaptions = TextPointers(TeamMenu);

// Returns void so that a check can leave its method with "return KingNote(...)"; KingSend is used
// the same way.
void KingNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }
void KingSend(const OutMessage& m) {
    // Without a sender the request is dropped silently, so callers need no check of their own.
    if (MsgSender() != nullptr) m.Queue(*MsgSender());
}

void KingText(int32_t x, int32_t y, int32_t wrap, uint16_t back, uint16_t colour, int32_t style, const ByteString& text,
              bool opaque = false) {
    // Text is skipped while the renderer or the surface does not exist yet, which lets the windows
    // draw at any time.
    if (!ChineseRenderer() || !UiSurface()) return;
    // The last argument is the reverse of opaque, so a call that leaves opaque out passes true
    // here.
    ChineseRenderer()->DrawText(x, y, style, colour, back, wrap, 20, text, *UiSurface(), !opaque);
}

// Counts decimal characters for right alignment at 8 pixels each. Number 7 is drawn from 72 - 8 =
// 64 and number 12 from 72 - 16 = 56, so the dot after either one stands at 72.
int32_t KingDigits(int64_t v) { return static_cast<int32_t>(std::to_string(v).size()); }

Tqo_Button* KingButton(Tqo_Button* b, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

// The limits of the thumb's travel come from the same CampaignScroll that later converts between
// thumb position and top row. Taking them from elsewhere would let the two disagree at the ends.
Tqo_ScrollButton* KingThumb(Tqo_GrBasic* parent, int32_t x, const CampaignScroll& scroll) {
    auto* t = new Tqo_ScrollButton(parent);
    t->Orientation = 1;
    t->SetBounds(x, scroll.Lowest, 15, 27);
    t->Picture = MenuPictureIndex("cser_2");
    t->SetMinPos(scroll.Lowest);
    t->SetMaxPos(scroll.Highest);
    return t;
}

void KingCancelCursor() {
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
}

// The shared prompt's editor takes `n` bytes at most (16 is its usual length).
void KingPromptLength(int32_t n) {
    // The length stays set after the prompt closes, so whoever narrows it has to put 16 back for
    // the next user of the prompt.
    if (TextInputForm() != nullptr && TextInputForm()->TextEditor != nullptr) TextInputForm()->TextEditor->SetMaxLength(n);
}

// A sent password does not stay behind in the shared prompt's editor.
void KingWipePrompt() {
    if (TextInputForm() == nullptr || TextInputForm()->TextEditor == nullptr) return;
    Tqo_Editor& editor = *TextInputForm()->TextEditor;
    // The characters are overwritten while both strings still have their length; after Clear these
    // loops could find nothing left to overwrite.
    std::fill(editor.Text.begin(), editor.Text.end(), '\0');
    std::fill(editor.DisplayText.begin(), editor.DisplayText.end(), '\0');
    editor.Clear();
}

// Founding and joining both pass the password through here. A word the filter alters is therefore
// altered the same way both times, and the two still match.
ByteString KingCleaned(const ByteString& text) { return Tqo_ControlForm::RemoveDirtyWords(text, CampaignUpper(text)); }

const Tqo_Man* KingOwn() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }
// Gives an empty name while there is no own avatar, which the lookups below treat as belonging to
// no team.
ByteString KingOwnName() {
    const Tqo_Man* own = KingOwn();
    return own != nullptr ? own->GetName() : ByteString();
}

// Turns a team number from 1 to 20 into an index from 0 to 19. The range is not checked here: 0,
// which JoinTeam uses for "ask for the name", must not reach this function.
const KingTeam& TeamNo(int32_t t) { return KingContest().Teams[static_cast<std::size_t>(t - 1)]; }
// Place 0 of the member names is the captain's, and a team place counts as taken exactly when that
// name is filled.
bool HasCaptain(const KingTeam& team) { return !team.MemberNames[0].empty(); }

int32_t MemberCount(const KingTeam& team) {
    int32_t n = 0;
    // Counts filled names wherever they stand, so a gap between members does not end the count.
    for (const ByteString& name : team.MemberNames) n += !name.empty();
    return n;
}

// The first team (1-20) with a member of this name, 0 when none; an empty name is nobody.
int32_t TeamOfMember(const ByteString& name) {
    // Without this, an empty name would equal the first vacant member place and report that team
    // as the player's.
    if (name.empty()) return 0;
    for (int32_t t = 1; t <= 20; ++t)
        for (const ByteString& member : TeamNo(t).MemberNames)
            if (member == name) return t;
    return 0;
}

bool IsCaptain(const ByteString& name) {
    if (name.empty()) return false;
    for (const KingTeam& team : KingContest().Teams)
        if (team.MemberNames[0] == name) return true;
    return false;
}

int32_t CountTeams() {
    int32_t n = 0;
    for (const KingTeam& team : KingContest().Teams) n += HasCaptain(team);
    return n;
}

}  // namespace

TQV_KingForm*& KingForm() { return Instance<EventsKingContestInstances>().Form; }
TQV_KingBox*& KingBox() { return Instance<EventsKingContestInstances>().Box; }

// ---- the sign-up window -------------------------------------------------------------

TQV_KingForm::TQV_KingForm() {
    SetBounds(280, 40, 500, 450);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("cser_1");
    CloseButton = KingButton(new Tqo_CloseButton(this), 452, 5, 16, 16, "cls002");
    CloseButton->OnClick = [this] { Close(); };
    UpButton = KingButton(new Tqo_Button(this), 455, 32, 12, 12, "scr007");
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = KingButton(new Tqo_Button(this), 455, 370, 12, 12, "scr008");
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb = KingThumb(this, 453, Scroll);
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { ThumbReleased(); };
}

// Runs for the first opening and again whenever the team tables change. ScrollTop is left alone,
// so a refresh does not throw the player back to the first row.
void TQV_KingForm::Open() {
    EntryCount = 20;
    // With a page of 14 and ScrollTop 6 the sum is exactly 20 and the page is kept. One row
    // further VisibleRows becomes 20, more than remain, so the row loops must also stop at the
    // last place themselves.
    VisibleRows = ScrollTop + Scroll.Page > EntryCount ? EntryCount : Scroll.Page;
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
    if (!Visible) SetVisible(true);
}

void TQV_KingForm::Close() {
    KingCancelCursor();
    // Only the window registered in the slot is closed, so an older instance cannot take a newer
    // one down with it.
    if (KingForm() == this) CloseAndFreeLater(KingForm());
}

// Founding takes up to three steps: the checks here, the password prompt, and a confirmation if a
// password was typed. The request leaves only in the later steps, so a refusal here costs no
// message.
void TQV_KingForm::FoundTeam() {
    TeamCount = CountTeams();
    if (TeamCount >= 20) return KingNote("队伍已满");
    const Tqo_Man* own = KingOwn();
    if (own == nullptr || own->Group == nullptr) return KingNote("你尚未组队无法报名");
    const int32_t ownId = Context().OwnCharacter().OwnId();
    // Either sign of leadership is enough, the avatar's own flag or the group's leader id. Other
    // group members get no note.
    if (own->IsGroupLeader == 0 && own->Group->LeaderId != ownId) return;
    if (own->Group->MemberIds.size() < 4) return KingNote("人数不对");
    if (IsCaptain(own->GetName())) return KingNote("已报名过..");
    if (TextInputForm() == nullptr) return;
    KingPromptLength(8);
    // The callback captures nothing and asks KingForm() again, because the window can be gone by
    // the time the player answers. The prompt's length is restored first, so that happens even
    // without a window.
    TextInputForm()->PromptText("请输入密码,(空白将不设定密码)", [](bool ok, const ByteString& text) {
        KingPromptLength(16);
        if (KingForm() != nullptr) KingForm()->FoundPasswordEntered(ok, text);
    });
}

void TQV_KingForm::FoundPasswordEntered(bool ok, const ByteString& text) {
    KingPromptLength(16);
    const ByteString password = KingCleaned(text);
    // A cancelled prompt or a password longer than 8 bytes after cleaning ends the attempt without
    // a request.
    if (!ok || password.size() > 8) return KingWipePrompt();
    // An empty password founds an open team: the request then carries no text at all, and the
    // confirmation is skipped.
    if (password.empty()) return KingSend(OutMessage(49, 102));
    if (OKCancelForm() == nullptr) return KingWipePrompt();
    // The window is hidden while the question stands; FoundPasswordConfirmed shows it again for
    // either answer. The password travels as the question's tag and comes back to the callback
    // from there.
    SetVisible(false);
    OKCancelForm()->AskOkCancelText(password, "确定将密码设定为: 「" + password + "」？",
                                    [](bool yes, const ByteString& tag) {
                                        if (KingForm() != nullptr) KingForm()->FoundPasswordConfirmed(yes, tag);
                                    });
}

void TQV_KingForm::FoundPasswordConfirmed(bool ok, const ByteString& password) {
    SetVisible(true);
    Selected = -1;
    // Only a yes sends the request, while the wipe below follows both answers.
    if (ok) KingSend(OutMessage(49, 102).Text(password.substr(0, 8)));
    KingWipePrompt();
}

// Called with a clicked team number, with 0 from the join caption, and again from CaptainEntered
// with the team found. That second pass repeats every check, so a typed name gets no shortcut past
// them.
void TQV_KingForm::JoinTeam(int32_t t) {
    Selected = -1;
    const Tqo_Man* own = KingOwn();
    if (own != nullptr && own->Group != nullptr) return KingNote("组队状况下,不能使用此指令");
    if (t < 0 || t > 20) return;
    // A click on an unused place does nothing and gives no note. Number 0 skips this test because
    // it stands for no team.
    if (t > 0 && !HasCaptain(TeamNo(t))) return;
    if (TeamOfMember(KingOwnName()) != 0) return KingNote("已报名过..");
    if (t == 0) {
        if (TextInputForm() == nullptr) return;
        KingPromptLength(16);
        return TextInputForm()->PromptText("请输入队长名称", [](bool ok, const ByteString& name) {
            if (KingForm() != nullptr) KingForm()->CaptainEntered(ok, name);
        });
    }
    const KingTeam& team = TeamNo(t);
    if (MemberCount(team) >= 10) return KingNote("队伍已满");
    // A team without a password is joined at once; the prompt below is only for protected ones.
    if (team.TeamPassword.empty()) return KingSend(OutMessage(49, 103).Byte(t));
    if (TextInputForm() == nullptr) return;
    KingPromptLength(8);
    // The prompt hands back only the text, so the team number has to wait here until
    // JoinPasswordEntered reads it.
    PendingTeam = t;
    TextInputForm()->PromptText("请输入密码", [](bool ok, const ByteString& text) {
        KingPromptLength(16);
        if (KingForm() != nullptr) KingForm()->JoinPasswordEntered(ok, text);
    });
}

void TQV_KingForm::JoinPasswordEntered(bool ok, const ByteString& text) {
    KingPromptLength(16);
    const ByteString password = KingCleaned(text);
    // PendingTeam starts at 0, so the range test also stops an answer that no chosen team
    // precedes. An empty answer is still sent, and the prompt is wiped whether or not a request
    // went out.
    if (ok && password.size() <= 8 && PendingTeam >= 1 && PendingTeam <= 20)
        KingSend(OutMessage(49, 103).Byte(PendingTeam).Text(password));
    KingWipePrompt();
}

void TQV_KingForm::CaptainEntered(bool ok, const ByteString& name) {
    if (!ok) return;
    int32_t found = 0;
    // The search runs on after a match, so if two teams had the same captain name the higher
    // number would be taken.
    for (int32_t t = 1; t <= 20; ++t)
        if (TeamNo(t).MemberNames[0] == name) found = t;
    if (found == 0) return KingNote("无此队伍,请输入正确的队长名称");
    JoinTeam(found);
}

void TQV_KingForm::LeaveTeam() {
    const int32_t t = TeamOfMember(KingOwnName());
    // The server is told which team is left, so the number is looked up first; a player in no team
    // sends nothing.
    if (t != 0) KingSend(OutMessage(49, 104).Byte(t));
}

void TQV_KingForm::ShowMembers() {
    const int32_t t = TeamOfMember(KingOwnName());
    if (t == 0) return KingNote("你尚未加入队伍");
    ByteString text;
    for (const ByteString& name : TeamNo(t).MemberNames) {
        if (name.empty()) continue;
        // Each name left-aligned in 16 columns ("%-16s").
        text += name;
        // A name of 3 bytes gets 13 spaces; one of 16 bytes or more is added whole and gets none.
        if (name.size() < 16) text.append(16 - name.size(), ' ');
    }
    ListBuilder().BuildListPopup(20, text);
    Close();
}

void TQV_KingForm::ScrollUp() {
    // The thumb is placed again only when the scroll step reports success.
    if (CampaignScroll::Up(ScrollTop)) ThumbReleased();
}
void TQV_KingForm::ScrollDown() {
    if (Scroll.Down(EntryCount, ScrollTop)) ThumbReleased();
}
// During a drag the thumb leads and the top row follows. ThumbReleased goes the other way and
// snaps the thumb to the position belonging to that row.
void TQV_KingForm::ThumbMoved() { ScrollTop = Scroll.TopForThumb(EntryCount, Thumb->Top, ScrollTop); }
void TQV_KingForm::ThumbReleased() { Thumb->Top = Scroll.ThumbForTop(EntryCount, ScrollTop); }

void TQV_KingForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("cser_3"), Left + 24, Top + 40, true);
    CampaignText(465, Top + 15, 20, 320, 0, 0x07FF, 0, "冠军王报名选单", true);
    // The captions keep their screen places wherever the window stands.
    for (int32_t j = 0; j < 4; ++j) {
        // The four captions start at x 332, 446, 560 and 674. MouseDown tests the same fixed
        // screen coordinates, so the two places must change together.
        CampaignText(332 + 114 * j, 444, 20, 320, 0, 0x07E0, 1, kKingCaptions[j]);
        DrawMenuPictureRect(MenuPictureIndex("Life07"), 332 + 114 * j, 462, platform::Rect{0, 0, 80, 2}, true);
    }
    CampaignText(Left + 45, Top + 55, 20, 320, 0, 0xFE04, 1, "密码");
    CampaignText(Left + 110, Top + 55, 20, 320, 0, 0xFE04, 1, "队长名称");
    CampaignText(Left + 260, Top + 55, 20, 320, 0, 0xFE04, 1, "队伍成员");
    CampaignText(Left + 380, Top + 55, 20, 320, 0, 0xFE04, 1, "目前人数");
}

// Each row is drawn in up to three layers: plain, then the own team on a blue ground, then the row
// under the mouse in yellow on red. Later layers cover earlier ones, so their order decides which
// marking wins.
void TQV_KingForm::DrawRows(int32_t mouseX, int32_t mouseY) {
    TeamCount = CountTeams();
    const ByteString ownName = KingOwnName();
    const int32_t mx = mouseX - Left, my = mouseY - Top;
    const int32_t mark = MenuPictureIndex("seaf75");
    for (int32_t r = 0; r < VisibleRows; ++r) {
        const int32_t t = ScrollTop + r + 1;
        if (t < 1 || t > 20) break;  // never past the 20 places
        const KingTeam& team = TeamNo(t);
        const int32_t y = kKingRowTop + kKingRowPitch * r;
        const ByteString number = std::to_string(t) + ".";
        const ByteString count = std::to_string(MemberCount(team)) + "/10";
        // The list shows one member besides the captain, with dots appended and the whole cut to
        // 19 bytes. Without a second member only the dots remain.
        const ByteString second = CutGbk(team.MemberNames[1] + "...", 19);
        KingText(Left + 72 - 8 * KingDigits(t), Top + y, 192, 0, 0xFFFF, 0, number);
        if (HasCaptain(team)) {
            if (!team.TeamPassword.empty()) DrawMenuPicture(mark, Left + 36, Top + y, true);
            KingText(Left + 91, Top + y, 192, 0, 0xFFFF, 0, team.MemberNames[0]);
            KingText(Left + 242, Top + y, 170, 0, 0xFFFF, 0, second, true);
            // Aligned to end at 426: "3/10" has 4 characters and starts at 394, "10/10" has 5 and
            // starts at 386.
            KingText(Left + 426 - 8 * static_cast<int32_t>(count.size()), Top + y, 192, 0, 0xFFFF, 0, count);
        }
        bool ownTeam = false;
        // An empty own name is kept out because it would match every team with a vacant place.
        if (!ownName.empty())
            for (const ByteString& member : team.MemberNames) ownTeam = ownTeam || member == ownName;
        if (ownTeam) {
            KingText(Left + 91, Top + y, 192, 0x001F, 0xFFFF, 0, team.MemberNames[0]);
            KingText(Left + 242, Top + y, 170, 0x001F, 0xFFFF, 0, second, true);
        }
        if (!CampaignInside(mx, my, 45, y, 450, y + kKingRowHeight)) continue;
        KingText(Left + 72 - 8 * KingDigits(t), Top + y, 192, 0xF800, 0xFFE0, 0, number);
        if (!HasCaptain(team)) continue;
        if (!team.TeamPassword.empty()) DrawMenuPicture(mark, Left + 36, Top + y, true);
        KingText(Left + 91, Top + y, 192, 0xF800, 0xFFE0, 0, team.MemberNames[0]);
        int32_t k = 0;
        for (const ByteString& member : team.MemberNames) {
            if (member.empty()) continue;
            // k counts the filled names, and the first is already in the captain's column. The
            // second stands on the row itself and the fourth 42 pixels below it.
            if (++k >= 2) KingText(Left + 242, Top + y + 21 * (k - 2), 170, 0xF800, 0xFFE0, 0, member, true);
        }
        KingText(Left + 426 - 8 * static_cast<int32_t>(count.size()), Top + y, 192, 0xF800, 0xFFE0, 0, count);
    }
}

void TQV_KingForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawRows(handler.MouseX, handler.MouseY);
    if (CampaignInside(handler.MouseX, handler.MouseY, Left, Top, Left + Width - 1, Top + Height)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TQV_KingForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    Selected = -1;
    // Rows are tested relative to the window, the captions further down in screen coordinates,
    // which is why both forms of the position are used.
    const int32_t mx = x - Left, my = y - Top;
    for (int32_t r = 0; r < VisibleRows && ScrollTop + r < 20; ++r) {
        const int32_t top = kKingRowTop + kKingRowPitch * r;
        if (!CampaignInside(mx, my, 45, top, 450, top + kKingRowHeight)) continue;
        Selected = ScrollTop + r;
        // Selected counts from 0 and teams from 1: with ScrollTop 3, a click on the third visible
        // row gives Selected 5 and team 6.
        JoinTeam(Selected + 1);
        break;
    }
    for (int32_t j = 0; j < 4; ++j) {
        if (!CampaignInside(x, y, 332 + 114 * j, 444, 407 + 114 * j, 464)) continue;
        // The order of these branches must match the order of kKingCaptions, since only the index
        // j connects a caption with its action.
        if (j == 0) FoundTeam();
        if (j == 1) JoinTeam(0);
        if (j == 2) LeaveTeam();
        if (j == 3) ShowMembers();
        return;
    }
}

// ---- the prize box ------------------------------------------------------------------

TQV_KingBox::TQV_KingBox() {
    SetBounds(280, 120, 290, 340);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("child02");
    CloseButton = KingButton(new Tqo_CloseButton(this), 262, 5, 16, 16, "cls002");
    CloseButton->OnClick = [this] { Close(); };
    UpButton = KingButton(new Tqo_Button(this), 260, 32, 12, 12, "scr007");
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = KingButton(new Tqo_Button(this), 260, 302, 12, 12, "scr008");
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb = KingThumb(this, 260, Scroll);
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { ThumbReleased(); };
}

void TQV_KingBox::Open(int32_t count) {
    // The table keeps at most 599 entries, however many the message carried.
    EntryCount = std::clamp<int32_t>(count, 0, static_cast<int32_t>(KingContest().Prizes.size()));
    VisibleRows = ScrollTop + Scroll.Page > EntryCount ? EntryCount : Scroll.Page;
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
    if (!Visible) SetVisible(true);
}

void TQV_KingBox::Close() {
    KingCancelCursor();
    if (KingBox() == this) CloseAndFreeLater(KingBox());
}

void TQV_KingBox::AmountEntered(bool ok, int32_t number) {
    KingPromptLength(16);
    const KingPrize* entry = nullptr;
    // The entry is looked up again by item id, because the table may have been refilled while the
    // prompt was open. The range test below thus uses the current count, and an item that has gone
    // ends the request quietly.
    for (const KingPrize& p : KingContest().Prizes)
        if (p.ItemId == PendingItem) {
            entry = &p;
            break;
        }
    if (entry == nullptr) return;
    // The range is checked before the answer is, as the server expects no other request.
    if (number > entry->ItemCount || number <= 0) return KingNote("请输入正确数字");
    if (ok) KingSend(OutMessage(49, 106).Byte(1).Word(PendingItem).Word(number));
}

void TQV_KingBox::ScrollUp() {
    if (CampaignScroll::Up(ScrollTop)) ThumbReleased();
}
void TQV_KingBox::ScrollDown() {
    if (Scroll.Down(EntryCount, ScrollTop)) ThumbReleased();
}
void TQV_KingBox::ThumbMoved() { ScrollTop = Scroll.TopForThumb(EntryCount, Thumb->Top, ScrollTop); }
void TQV_KingBox::ThumbReleased() { Thumb->Top = Scroll.ThumbForTop(EntryCount, ScrollTop); }

void TQV_KingBox::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    CampaignText(330, Top + 15, 20, 320, 0, 0xFC00, 0, "请选择欲提领物品", true);
}

void TQV_KingBox::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX - Left, my = handler.MouseY - Top;
    const auto& prizes = KingContest().Prizes;
    for (int32_t r = 0; r < VisibleRows; ++r) {
        const int32_t e = ScrollTop + r + 1;
        // Both limits are needed: EntryCount is what the last opening announced, the table's size
        // is what can be indexed.
        if (e < 1 || e > EntryCount || e > static_cast<int32_t>(prizes.size())) break;
        const KingPrize& p = prizes[static_cast<std::size_t>(e - 1)];
        const int32_t y = kKingRowTop + kKingRowPitch * r;
        const bool hover = CampaignInside(mx, my, 45, y, 260, y + kKingRowHeight);
        KingText(Left + 42 - 8 * KingDigits(e), Top + y, 192, 0, 0x0841, 0, std::to_string(e) + ".");
        KingText(Left + 50, Top + y, 192, hover ? 0xF800 : 0, hover ? 0xFFE0 : 0x0841, 0, p.ItemName);
        KingText(Left + 210, Top + y, 192, hover ? 0xF800 : 0, hover ? 0xFFE0 : 0x0841, 0,
                 "x" + std::to_string(p.ItemCount));
    }
    if (CampaignInside(handler.MouseX, handler.MouseY, Left, Top, Left + Width - 1, Top + Height)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TQV_KingBox::MouseDown(uint32_t, int32_t x, int32_t y) {
    Selected = -1;
    const int32_t mx = x - Left, my = y - Top;
    const auto& prizes = KingContest().Prizes;
    for (int32_t r = 0; r < VisibleRows; ++r) {
        const int32_t top = kKingRowTop + kKingRowPitch * r;
        if (!CampaignInside(mx, my, 45, top, 260, top + kKingRowHeight)) continue;
        // Here e counts from 0, while Draw counts from 1 to print the number.
        const int32_t e = ScrollTop + r;
        if (e >= EntryCount || e >= static_cast<int32_t>(prizes.size())) return;
        Selected = e;
        const KingPrize& p = prizes[static_cast<std::size_t>(e)];
        // Item id 0 marks a place with nothing to claim, so no prompt opens for it.
        if (p.ItemId == 0 || TextInputForm() == nullptr) return;
        PendingItem = p.ItemId;
        // Three characters allow amounts up to 999; AmountEntered checks the real limit.
        KingPromptLength(3);
        TextInputForm()->PromptNumber("  请输入数量 1.." + std::to_string(p.ItemCount), 0, [](bool ok, int32_t n) {
            KingPromptLength(16);
            if (KingBox() != nullptr) KingBox()->AmountEntered(ok, n);
        });
        return;
    }
}

// ---- the contest messages' link -----------------------------------------------------

namespace {

// Creates the window on first use only. Later calls return the same object, so its scroll position
// is kept as long as the window exists.
template <typename T>
T& KingEnsure(T*& slot) {
    if (slot == nullptr) {
        Context().Adopt(slot, new T());
        slot->BindGlobal(slot);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    }
    return *slot;
}

class EventsKingContestLink final : public KingContestLink {
public:
    void ShowTeams() override { KingEnsure(KingForm()).Open(); }
    void TeamsChanged() override {
        if (KingForm() != nullptr) KingForm()->Open();
    }
    void ShowPrizes(int32_t count) override { KingEnsure(KingBox()).Open(count); }
    void ClosePrizeBox() override {
        if (KingBox() != nullptr) KingBox()->Close();
    }
};

// The link lives in shared state because its address is handed out at installation and has to
// outlast that call.
struct EventsKingLinkInstances {
    EventsKingContestLink Links;
};

}  // namespace

void InstallKingContestLinks() { KingContestLinks().Set(&Instance<EventsKingLinkInstances>().Links); }

}  // namespace qc
