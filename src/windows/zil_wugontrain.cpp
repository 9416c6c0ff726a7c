/*
 * Runs the modal window in which a master sets which arts an apprentice may learn, up to what
 * level, and edits an introduction. The taught list lives in the KFTeach state, which outlasts the
 * window: server data enters through TakeServerTeachList and TakeServerIntroduction, and the
 * window edits the list in place. A click in the left list adds an art; one in the right list asks
 * for its level. Confirm sends the changes, Restore reverts the list, and Close reverts it too
 * unless Committed is set.
 */
#include "windows/zil_wugontrain.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/errors.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "kungfu/vy_kfmanager.h"
#include "kungfu/zil_wugontrain_rules.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/mav_memo.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

struct WindowsZilWuGonTrainInstances {
    Tzil_WuGonTrain* Window = nullptr;
};

constexpr int32_t kTrainRowY = 201;
constexpr int32_t kTrainRowPitch = 21;
constexpr int32_t kTrainLeftX = 64, kTrainLeftRight = 324;
constexpr int32_t kTrainRightX = 393, kTrainRightRight = 653;
constexpr uint16_t kTrainCaptionColour = 0xFFE0;

// Null unless the manager, the own avatar and its player record are all there, so callers must
// test the result.
const Tqo_Player* OwnPlayerRecord() {
    if (ManManager() == nullptr) return nullptr;
    const Tqo_Man* own = ManManager()->OwnAvatar();
    return own != nullptr ? own->Player() : nullptr;
}

Tqo_Button* TrainButton(Tqo_Button* b, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

// Cuts the text at each CR LF, the reverse of JoinIntroductionLines. An empty text gives one empty
// line and a trailing break adds an empty last line, so the result is never empty.
std::vector<ByteString> SplitIntroduction(const ByteString& text) {
    std::vector<ByteString> lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find("\r\n", from);
        lines.push_back(text.substr(from, at == ByteString::npos ? ByteString::npos : at - from));
        if (at == ByteString::npos) break;
        from = at + 2;
    }
    return lines;
}

}  // namespace

// Takes buttonX and thumbX as window positions and places the parts relative to the bar: for the
// left bar 337 - 329 = 8 and 334 - 329 = 5. The thumb starts at 189 - 169 = 20, just below the
// 20-pixel up button.
TMav_ScrollBar* MakeTeachScrollBar(Tqo_GrBasic* parent, int32_t x, int32_t buttonX, int32_t thumbX) {
    auto* bar = new TMav_ScrollBar(parent);
    bar->SetBounds(x, 169, 27, 148);
    bar->SetUpButtonBounds(static_cast<uint16_t>(buttonX - x), 0, 18, 20);
    bar->SetDownButtonBounds(static_cast<uint16_t>(buttonX - x), 342 - 169, 18, 20);
    bar->SetThumbBounds(static_cast<uint16_t>(thumbX - x), 189 - 169, 24, 20);
    bar->SetUpButtonPicture("scr001");
    bar->SetDownButtonPicture("scr002");
    bar->SetThumbPicture("scr003");
    bar->RowsPerPage = Tzil_WuGonTrain::kRows;
    // The thumb's lowest place sits 8 pixels above the one the bar computes.
    bar->Thumb->SetMaxPos(CheckedSub(bar->Thumb->MaxPos, 8));
    bar->Visible = true;
    return bar;
}

Tzil_WuGonTrain*& Zil_WuGonTrain() { return qc::Instance<WindowsZilWuGonTrainInstances>().Window; }

// Puts breaks between lines only, so no lines and one empty line both give an empty text. Confirm
// compares this result with the stored introduction to see whether it changed.
ByteString JoinIntroductionLines(const std::vector<ByteString>& lines) {
    ByteString out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) out += "\r\n";
        out += lines[i];
    }
    return out;
}

// Replaces the whole list with the server's art and level pairs. Current and saved fields get the
// same values, so a later revert has the server's data to return to. More than kEntries pairs
// raise a RangeError before anything is written past the array.
void TakeServerTeachList(const std::vector<std::pair<uint16_t, uint16_t>>& pairs, bool complete) {
    TeachState& s = KFTeach();
    s.TeachList = {};
    s.TeachCount = 0;
    for (const auto& [art, level] : pairs) {
        if (s.TeachCount >= TeachState::kEntries) throw RangeError("a 66th taught art");
        TeachEntry& e = s.TeachList[s.TeachCount++];
        e.ArtId = e.SavedArtId = art;
        e.Level = e.SavedLevel = level;
        e.Name = e.SavedName = CutGbk(KFManager() != nullptr ? KFManager()->GetArtName(art, 0) : ByteString(), 18);
    }
    // An open window shows the new list at once; a closed one takes it when it opens (no
    // hidden window is made for it, since it would never be shown nor freed).
    if (Zil_WuGonTrain() != nullptr) Zil_WuGonTrain()->RightBar->SetRowCount(s.TeachCount);
    // A partial list leaves the flag alone; while it is unset, Open fills the list with defaults.
    if (complete) s.TeachDataLoaded = true;
}

// Also marks the teach data as loaded, so Open then builds no default list, even if no taught arts
// came. The limit of 100 is the one Memo and Confirm use.
void TakeServerIntroduction(const ByteString& text) {
    KFTeach().SelfIntroduction = CutGbk(text, 100);
    KFTeach().TeachDataLoaded = true;
}

// Pads the name to 28 bytes and the level to 3 places so that the levels line up: an 18-byte name
// gets 10 spaces, and level 7 gets two before it. A longer name is not cut and pushes its number
// to the right.
ByteString Tzil_WuGonTrain::RowText(const ByteString& name, int32_t level) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d", level);
    ByteString text = name;
    if (text.size() < 28) text.append(28 - text.size(), ' ');
    return text + number;
}

Tzil_WuGonTrain::Tzil_WuGonTrain() {
    SetBounds(25, 52, 750, 408);
    Picture = MenuPictureIndex("teach01");
    BasicTab = static_cast<Tqo_TabButton*>(TrainButton(new Tqo_TabButton(this), 58, 140, 88, 20, "teach08"));
    LearnedTab = static_cast<Tqo_TabButton*>(TrainButton(new Tqo_TabButton(this), 146, 140, 88, 20, "teach03"));
    BasicTab->Tag = 1;
    LearnedTab->Tag = 2;
    BasicTab->OnClick = [this] { SelectTab(1); };
    LearnedTab->OnClick = [this] { SelectTab(2); };
    BasicTab->SetSelected(true);
    ConfirmButton = TrainButton(new Tqo_Button(this), 595, 60, 74, 30, "pad020");
    ConfirmButton->OnClick = [this] { Confirm(); };
    RestoreButton = TrainButton(new Tqo_Button(this), 595, 110, 74, 30, "pad021");
    RestoreButton->OnClick = [this] { Restore(); };
    CloseButton = TrainButton(new Tqo_CloseButton(this), 685, 43, 16, 16, "cls002");
    CloseButton->OnClick = [this] { Close(); };
    LeftBar = MakeTeachScrollBar(this, 329, 337, 334);
    RightBar = MakeTeachScrollBar(this, 658, 665, 662);
    LeftBar->SetRowCount(15);
    Memo = new TMav_Memo(this);
    Memo->SetBounds(312, 77, 260, 108);
    Memo->SetMaxLength(100);
    Memo->MaxLineBytes = 30;
    Memo->SetFontColor(31);
    // The learned arts are copied once, when the window is made, into three vectors that share an
    // index. Entries with ArtId 0 are skipped, so a row number is not an index into MartialArts.
    if (const Tqo_Role* role = OwnRole()) {
        for (const TMartialArt& a : role->MartialArts) {
            if (a.ArtId == 0) continue;
            LearnedNames.push_back(KFManager() != nullptr ? KFManager()->GetArtName(a.ArtId, 0) : ByteString());
            LearnedIds.push_back(a.ArtId);
            LearnedLevels.push_back(a.Level);
        }
    }
    Visible = true;
}

Tzil_WuGonTrain::~Tzil_WuGonTrain() {
    if (Zil_WuGonTrain() == this) Zil_WuGonTrain() = nullptr;
}

Tzil_WuGonTrain& Tzil_WuGonTrain::Instance() {
    if (Zil_WuGonTrain() == nullptr) {
        Zil_WuGonTrain() = new Tzil_WuGonTrain();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Zil_WuGonTrain());
    }
    return *Zil_WuGonTrain();
}

TeachState* Tzil_WuGonTrain::State() const { return &KFTeach(); }

bool Tzil_WuGonTrain::WithSect() const {
    const Tqo_Player* p = OwnPlayerRecord();
    return p != nullptr && p->FactionId != 0;
}

void Tzil_WuGonTrain::Note(const ByteString& text, int32_t kind) const {
    Context().MessageLog().AddNote(text, static_cast<uint8_t>(kind));
}

// Keeps the server's list if it was loaded, else builds a default one from the own role.
// ReclampTeachList runs in both cases, with the role and sect as they are at this opening.
void Tzil_WuGonTrain::Open() {
    TeachState* s = State();
    const Tqo_Role* role = OwnRole();
    if (s != nullptr && role != nullptr) {
        if (s->TeachDataLoaded) {
            if (!s->SelfIntroduction.empty()) Memo->Lines = SplitIntroduction(s->SelfIntroduction);
        } else {
            FillDefaultTeachList(*s, *role);
        }
        RightBar->SetRowCount(s->TeachCount);
        ReclampTeachList(*s, *role, WithSect());
    }
    SetVisible(true);
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

// Any tab number but 2 means the basic arts. The scroll position is reset because an offset kept
// from a longer list could lie past the end of this one.
void Tzil_WuGonTrain::SelectTab(int32_t tab) {
    Tab = tab == 2 ? 2 : 1;
    BasicTab->SetSelected(Tab == 1);
    LearnedTab->SetSelected(Tab == 2);
    LeftBar->SetRowCount(Tab == 1 ? 15 : static_cast<int32_t>(LearnedNames.size()));
    LeftBar->ResetPosition();
}

// Takes the index an add reported, negative when nothing was added. Clearing Committed makes Close
// revert the list unless Confirm or Restore runs first.
void Tzil_WuGonTrain::AddedAt(int32_t index) {
    if (index < 0) return;
    TeachState* s = State();
    RightBar->SetRowCount(s->TeachCount);
    if (s->TeachCount > kRows) RightBar->ResetPosition();
    Committed = false;
}

void Tzil_WuGonTrain::MouseDown(uint32_t, int32_t x, int32_t y) {
    TeachState* s = State();
    const Tqo_Role* role = OwnRole();
    if (s == nullptr || role == nullptr) return;
    const int32_t wx = x - Left, wy = y - Top;
    if (wy < kTrainRowY || wy >= kTrainRowY + kTrainRowPitch * kRows) return;
    const int32_t r = (wy - kTrainRowY) / kTrainRowPitch;
    // Only the first 16 of a row's 21 pixels take a click. At wy 230, r is 29 / 21 = 1 with 8 left
    // over, a hit; at wy 238 it is 1 with 16 left over, and the click is ignored.
    if (wy - kTrainRowY - r * kTrainRowPitch >= 16) return;
    if (wx >= kTrainLeftX && wx <= kTrainLeftRight) {
        const int32_t n = r + LeftBar->FirstRow;
        int32_t added = -1;
        ByteString refusal;
        if (Tab == 1) {
            if (n >= 15) return;
            refusal = AddBasicToTeachList(*s, *role, n, added);
        } else {
            if (n >= static_cast<int32_t>(LearnedNames.size()) || KFManager() == nullptr) return;
            const std::size_t i = static_cast<std::size_t>(n);
            refusal = AddLearnedToTeachList(*s, *KFManager(), WithSect(), LearnedIds[i], LearnedLevels[i],
                                            LearnedNames[i], added);
        }
        if (!refusal.empty()) return Note(refusal, 2);
        AddedAt(added);
        return;
    }
    if (wx < kTrainRightX || wx > kTrainRightRight) return;
    const int32_t e = r + RightBar->FirstRow;
    if (e >= s->TeachCount || e >= TeachState::kEntries) return;
    // The mark is stored in the entry itself, so the old row must be unmarked before the new one
    // is marked.
    if (SelectedRow >= 0 && SelectedRow < TeachState::kEntries) s->TeachList[static_cast<std::size_t>(SelectedRow)].Selected = 0;
    SelectedRow = e;
    s->TeachList[static_cast<std::size_t>(e)].Selected = 1;
    // The answer comes through a callback that may outlive the window. Close clears the shared
    // pointer, so comparing it with `this` first keeps a late answer from touching a closed
    // window.
    if (TextInputForm() != nullptr)
        TextInputForm()->PromptNumber("输入欲传授等级", 0, [this](bool answered, int32_t number) {
            if (Zil_WuGonTrain() == this) OnTeachLevelEntered(answered, number);
        });
}

// Needs SelectedRow to name an entry, which MouseDown sees to before it prompts. A cancelled
// prompt or a negative number changes nothing; a refused level is reported and not stored.
void Tzil_WuGonTrain::OnTeachLevelEntered(bool answered, int32_t number) {
    TeachState* s = State();
    const Tqo_Role* role = OwnRole();
    if (!answered || number < 0 || s == nullptr || role == nullptr) return;
    TeachEntry& e = s->TeachList[static_cast<std::size_t>(SelectedRow)];
    if (const ByteString refusal = CheckTeachLevel(e, *role, WithSect(), number); !refusal.empty())
        return Note(refusal, 1);
    // Level holds 16 bits: the cap turns 70000 into 65535, where a plain cast would give 4464.
    e.Level = static_cast<uint16_t>(std::min(number, 0xFFFF));
    e.Changed = 1;
}

// Sends the list and the introduction as two separate messages. An empty result from
// ConfirmTeachList means no list message and no success note; the introduction goes out only if it
// differs from the stored one.
void Tzil_WuGonTrain::Confirm() {
    TeachState* s = State();
    if (s == nullptr) return;
    const ByteString pairs = ConfirmTeachList(*s);
    if (!pairs.empty()) {
        if (MsgSender() != nullptr) SendWugonTeachSet(*MsgSender(), pairs);
        Note("你要传授的武功等级已经设定成功", 1);
    }
    const ByteString intro = JoinIntroductionLines(Memo->Lines);
    if (intro != s->SelfIntroduction) {
        if (MsgSender() != nullptr) SendWugonTeachLevel(*MsgSender(), intro);
        s->SelfIntroduction = CutGbk(intro, 100);
    }
    Committed = true;
}

// Counts as committed, since the list is back at its saved state and Close has nothing to undo.
// Text typed in Memo is not touched.
void Tzil_WuGonTrain::Restore() {
    TeachState* s = State();
    if (s == nullptr) return;
    RevertTeachList(*s);
    RightBar->SetRowCount(s->TeachCount);
    Committed = true;
    RightBar->ResetPosition();
}

// The teach state outlives the window, so uncommitted edits are reverted here; otherwise they
// would show up at the next opening.
void Tzil_WuGonTrain::Close() {
    if (TeachState* s = State(); s != nullptr && !Committed) {
        RevertTeachList(*s);
        RightBar->SetRowCount(s->TeachCount);
    }
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        MenuHandler()->FreeLater(this);
    }
    if (Zil_WuGonTrain() == this) Zil_WuGonTrain() = nullptr;
}

void Tzil_WuGonTrain::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("teach02"), Left + 76, Top + 65, true);
    // Goes over teach02, 7 pixels right and 5 down, so it must be drawn after it.
    if (IsSimplifiedChinese(false)) DrawMenuPicture(MenuPictureIndex("teach02s"), Left + 83, Top + 70, true);
    const Tqo_Player* p = OwnPlayerRecord();
    const ByteString sect = p != nullptr && p->FactionId != 0 ? p->GetFactionName() : ByteString("无");
    DrawSizedText(0, Left + 140, Top + 75, 0, 21, 0, 90, 30, sect, true);
    DrawMenuPicture(MenuPictureIndex("teach04"), Left + 300, Top + 65, true);
    DrawMenuPicture(MenuPictureIndex("teach07"), Left + 55, Top + 160, true);
    DrawMenuPicture(MenuPictureIndex("teach07"), Left + 383, Top + 160, true);
    DrawSizedText(0, Left + 300, Top + 50, 0, kTrainCaptionColour, 0, 80, 20, "自我介绍", true);
    DrawSizedText(0, Left + 64, Top + 170, 0, kTrainCaptionColour, 0, 80, 20, "武功一览", true);
    DrawSizedText(0, Left + 282, Top + 170, 0, kTrainCaptionColour, 0, 80, 20, "等级", true);
    DrawSizedText(0, Left + 393, Top + 170, 0, kTrainCaptionColour, 0, 100, 20, "徒弟可学武功", true);
    DrawSizedText(0, Left + 578, Top + 170, 0, kTrainCaptionColour, 0, 80, 20, "可学级数", true);
}

// The basic tab reads its levels from the role at each draw, while the learned tab shows the
// copies made with the window.
void Tzil_WuGonTrain::DrawLists() {
    const TeachState* s = State();
    const Tqo_Role* role = OwnRole();
    for (int32_t r = 0; r < kRows; ++r) {
        const int32_t y = Top + kTrainRowY + kTrainRowPitch * r;
        const int32_t n = r + LeftBar->FirstRow;
        ByteString left;
        if (Tab == 1 && n < 15 && role != nullptr)
            left = RowText(kBasicArtNames[static_cast<std::size_t>(n)], role->Skills[static_cast<std::size_t>(n)].Level);
        else if (Tab == 2 && n < static_cast<int32_t>(LearnedNames.size()))
            left = RowText(LearnedNames[static_cast<std::size_t>(n)], LearnedLevels[static_cast<std::size_t>(n)]);
        // RowText never returns an empty text, so an empty `left` means there is no row here.
        if (!left.empty()) {
            const bool hover = r == HoverLeft;
            DrawSizedText(0, Left + kTrainLeftX, y, 0, hover ? 0xFFE0 : 0xFFFF, hover ? 0xF800 : 0, 256, 20, left, !hover);
        }
        const int32_t e = r + RightBar->FirstRow;
        if (s == nullptr || e >= s->TeachCount || e >= TeachState::kEntries) continue;
        const TeachEntry& entry = s->TeachList[static_cast<std::size_t>(e)];
        const bool lit = r == HoverRight || entry.Selected == 1;
        DrawSizedText(0, Left + kTrainRightX, y, 0, lit ? 0xFFE0 : 0xFFFF, lit ? 0xF800 : 0, 256, 20,
                      RowText(entry.Name, entry.Level), !lit);
    }
}

void Tzil_WuGonTrain::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const int32_t mx = handler.MouseX - Left, my = handler.MouseY - Top;
    // The tests below use the same limits as MouseDown, so the lit row is the one a press would
    // take. Between rows or outside the lists both stay -1, which matches no row.
    HoverLeft = HoverRight = -1;
    for (int32_t r = 0; r < kRows; ++r) {
        if (my < kTrainRowY + kTrainRowPitch * r || my >= kTrainRowY + kTrainRowPitch * r + 16) continue;
        if (mx >= kTrainLeftX && mx <= kTrainLeftRight) HoverLeft = r;
        if (mx >= kTrainRightX && mx <= kTrainRightRight) HoverRight = r;
    }
    Paint();
    DrawLists();
    // The window under the mouse takes the press: a click on a row reaches MouseDown.
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
