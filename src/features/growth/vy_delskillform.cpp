/*
 * Lets the player tick life skills or martial arts for deletion and hands the selection to the
 * password confirmation window. The list box keeps the lines and their marks, the deletion window
 * fills it for the current page, and a small chooser sets how many levels a basic life skill
 * loses. PageState ties them together: 1 is the life skill page, 2 the martial art page, and 3 is
 * set while the chooser is open and once a life skill deletion goes to confirmation. Line numbers
 * double as indices into the role's data, so the fill methods and ConfirmDelete must agree on the
 * order.
 */
#include "features/growth/vy_delskillform.h"

#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/growth/growth_controls.h"
#include "kungfu/vy_kfmanager.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_passwordforms.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct FeaturesGrowthDelSkillInstances {
    TVy_DelSKillForm* Window = nullptr;
    Tzil_PickSkillPtForm* Picker = nullptr;
};

// The order is fixed by use: a name's index is its line number, its index in TrainedSkills and the
// number ConfirmDelete writes for it. Inserting or moving an entry would make the wrong skill be
// deleted.
constexpr const char* kBasicLifeSkills[11] = {"伐木技能", "工匠技能", "织布技能", "裁缝技能", "猎人技能", "采矿技能",
                                              "打铁技能", "铸剑技能", "农夫技能", "捕鱼技能", "厨师技能"};
const auto kLifeKinds = TextPointers(LifeSkillNamesShort);
// Indexed by Category 1 to 3. The empty first entry only keeps the index direct.
constexpr const char* kSeriesPrefixes[4] = {"", "日", "月", "星"};
const auto kLevelOptions = TextPointers(LevelCountLabels);

const char* DelSkillPicture(const char* plain, const char* simplified) {
    return IsSimplifiedChinese(false) ? simplified : plain;
}

}  // namespace

TVy_DelSKillForm*& DelSkillForm() { return Instance<FeaturesGrowthDelSkillInstances>().Window; }
Tzil_PickSkillPtForm*& PickSkillPtForm() { return Instance<FeaturesGrowthDelSkillInstances>().Picker; }

// ---- the check list ---------------------------------------------------------------------

TVy_DelSkillListBox::TVy_DelSkillListBox(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    CheckPicture = MenuPictureIndex("Skl007");
}

void TVy_DelSkillListBox::AddLine(const ByteString& text) {
    Lines.push_back(text);
    ++LineCount;
}

// Marks are not reset here; the fill methods clear the tick of each line they add. A new fill
// method has to do the same, or old ticks would show up on new lines.
void TVy_DelSkillListBox::Clear() {
    Lines.clear();
    Selected = -1;
    LineCount = 0;
}

int32_t TVy_DelSkillListBox::RowAt(int32_t x, int32_t y) const {
    const TPoint o = Parent != nullptr ? Parent->GetClientOrigin() : TPoint{};
    // Eleven rows are visible, numbered from 0 below a 10-pixel margin. The result is a row on
    // screen, so callers add TopLine to get the line. The click area has a fixed width of 280
    // pixels whatever the text length.
    for (int32_t r = 0; r <= 10; ++r) {
        const int32_t top = o.Y + Top + 10 + r * LineHeight;
        if (x >= o.X + Left + 20 && x < o.X + Left + 300 && y >= top && y < top + LineHeight) return r;
    }
    return -1;
}

// Ticking never toggles: a second click on a ticked line leaves it ticked, and removing a tick
// takes a right click.
void TVy_DelSkillListBox::TickLine(int32_t line) {
    if (line < 0 || line >= LineCount || line >= static_cast<int32_t>(Marks.size())) return;
    // Selected must be set before the chooser opens, because the chooser uses it to find the mark
    // it writes its amount to or unticks.
    Selected = line;
    TVy_DelSKillForm* form = DelSkillForm();
    if (form != nullptr) form->SelectedLine = line;
    Marks[static_cast<size_t>(line)].ticked = 1;
    if (form == nullptr || line >= 11 || form->PageState != 1) return;
    // The state moves to 3 until the chooser's Close sets it back to 1.
    form->PageState = 3;
    if (PickSkillPtForm() == nullptr) {
        Context().Adopt(PickSkillPtForm(), new Tzil_PickSkillPtForm());
        PickSkillPtForm()->BindGlobal(PickSkillPtForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(PickSkillPtForm());
    }
    PickSkillPtForm()->ShowModal();
}

void TVy_DelSkillListBox::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t r = RowAt(x, y);
    if (r >= 0) TickLine(TopLine + r);
}

void TVy_DelSkillListBox::RightMouseDown(uint32_t, int32_t x, int32_t y) {
    const TPoint o = Parent != nullptr ? Parent->GetClientOrigin() : TPoint{};
    for (int32_t r = 0; r <= 10; ++r) {
        const int32_t line = TopLine + r;
        if (line >= LineCount) break;
        const int32_t top = o.Y + Top + 10 + r * LineHeight;
        // Unlike a left click, the right click must hit the text itself, whose width is taken as
        // bytes times CharWidth.
        const auto width = static_cast<int32_t>(Lines[static_cast<size_t>(line)].size()) * CharWidth;
        if (x >= o.X + Left + 20 && x < o.X + Left + 20 + width && y >= top && y < top + LineHeight)
            Marks[static_cast<size_t>(line)].ticked = 0;
    }
}

void TVy_DelSkillListBox::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const TPoint o = Parent != nullptr ? Parent->GetClientOrigin() : TPoint{};
    FillUiRect(platform::Rect{o.X + Left, o.Y + Top, o.X + Left + Width, o.Y + Top + Height}, 0x31E0);
    for (int32_t r = 0; r <= 10; ++r) {
        const int32_t line = TopLine + r;
        if (line < 0 || line >= LineCount) break;
        const ByteString& text = Lines[static_cast<size_t>(line)];
        const int32_t y = o.Y + Top + 10 + r * LineHeight;
        const auto width = static_cast<int32_t>(text.size()) * CharWidth;
        const bool hot = handler.MouseX >= o.X + Left + 20 && handler.MouseX < o.X + Left + 20 + width &&
                         handler.MouseY >= y && handler.MouseY < y + LineHeight;
        DrawSizedText(FontSize, o.X + Left + 30, y, 0, hot ? 0xF800 : 0x0000, hot ? 0x07E0 : 0xFFFF, Width, LineHeight,
                      text, true);
        // The check picture holds both boxes side by side: columns 0 to 10 unticked, columns 11 to
        // 22 ticked.
        const int32_t sx = Marks[static_cast<size_t>(line)].ticked != 0 ? 11 : 0;
        DrawMenuPictureRect(CheckPicture, o.X + Left + 2, o.Y + Top + 12 + r * LineHeight,
                            platform::Rect{sx, 0, sx + (sx != 0 ? 12 : 11), 12}, true);
    }
    // An empty list does not claim the hover here.
    if (LineCount > 0 && ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

// ---- the deletion window ----------------------------------------------------------------

TVy_DelSKillForm::TVy_DelSKillForm() {
    SetBounds(150, 50, 200, 200);
    Picture = MenuPictureIndex(DelSkillPicture("skl001", "skl001s"));
    SkillList = new TVy_DelSkillListBox(this);
    SkillList->SetBounds(39, 116, 323, 186);
    SkillList->Visible = true;
    ScrollBar = new TMav_ScrollBar(this);
    ScrollBar->SetBounds(362, 113, 12, 193);
    // The bar's parts are the window's children: window coordinates, like the bar's own.
    ScrollBar->SetUpButtonBounds(362, 113, 12, 12);
    ScrollBar->SetDownButtonBounds(362, 292, 12, 12);
    ScrollBar->SetThumbBounds(364, 124, 10, 10);
    ScrollBar->SetUpButtonPicture("bok003");
    ScrollBar->SetDownButtonPicture("bok004");
    ScrollBar->SetThumbPicture("scr005");
    // The window's own skin: 12 wide, a 168-pixel track, the thumb from 124 down to 282.
    ScrollBar->TrackWidth = 12;
    ScrollBar->TrackLength = 168;
    ScrollBar->Thumb->MinPos = 124;
    // At 282 the 10-pixel thumb ends at 292, exactly where the down button begins.
    ScrollBar->Thumb->MaxPos = 282;
    // Must match the eleven rows that the list draws and tests for clicks.
    ScrollBar->RowsPerPage = 11;
    ScrollBar->Visible = true;
    OkButton = GrowthButton(this, DelSkillPicture("Skl004", "Skl004s"), 180, 315, 48, 20, [this] { ConfirmDelete(); });
    LifeTab = GrowthButton(this, DelSkillPicture("skl002", "skl002s"), 100, 45, 80, 20, [this] { ShowLifeSkillPage(); });
    ArtTab = GrowthButton(this, DelSkillPicture("Skl003", "Skl003s"), 230, 45, 80, 20, [this] { ShowMartialArtPage(); });
    CloseButton = GrowthButton(this, "cls002", 372, 20, 16, 16, [this] { Close(); });
    LifeTab->State = 1;  // pressed at start
    SkillList->Clear();
    // Needs both the list and the scroll bar to exist, since it adds lines to one and sets the row
    // count of the other.
    FillLifeSkills();
    PageState = 1;
}

void TVy_DelSKillForm::FillLifeSkills() {
    LifeNames.assign(std::begin(kBasicLifeSkills), std::end(kBasicLifeSkills));
    AdvancedMap.clear();
    const Tqo_Role* role = OwnRole();
    if (role != nullptr) {
        for (int32_t j = 0; j < 16; ++j) {
            const TAdvancedSkill& s = role->AdvancedSkills[static_cast<size_t>(j)];
            // Slot is 1-based with 0 for an empty place. Values above 11 are skipped too, as they
            // would run past the names read on the next line.
            if (s.Slot == 0 || s.Slot > 11) continue;
            ByteString name = kLifeKinds[s.Slot - 1];
            if (s.Category >= 1 && s.Category <= 3) name = ByteString("(") + kSeriesPrefixes[s.Category] + ")" + name;
            LifeNames.push_back(name);
            AdvancedMap.push_back(j);
        }
    }
    for (size_t i = 0; i < LifeNames.size(); ++i) {
        int32_t value = 0;
        // Without a role the eleven basic skills are still listed, each with level 0, and
        // AdvancedMap is empty, so its index is never read.
        if (role != nullptr)
            value = i < 11 ? role->TrainedSkills[i].Level
                           : role->AdvancedSkills[static_cast<size_t>(AdvancedMap[i - 11])].Level;
        SkillList->AddLine(LifeNames[i] + ByteString(25, ' ') + std::to_string(value));
        if (i < SkillList->Marks.size()) SkillList->Marks[i].ticked = 0;
    }
    ScrollBar->SetRowCount(static_cast<int32_t>(LifeNames.size()));
}

void TVy_DelSKillForm::FillMartialArts() {
    ArtNames.clear();
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    const int32_t count = std::min<int32_t>(role->MartialArtCount, Tqo_Role::kMartialArtPlaces);
    // Every art gets a line, even when no name can be found, so that line i stays MartialArts[i].
    // ConfirmDelete reads the art ids by line number and depends on this.
    for (int32_t i = 0; i < count; ++i) {
        const TMartialArt& a = role->MartialArts[static_cast<size_t>(i)];
        ByteString name = KFManager() != nullptr ? KFManager()->GetArtName(a.ArtId, role->CharacterId) : ByteString();
        ArtNames.push_back(name);
        // Pads the name so that the level starts at byte 31: an 8-byte name gets 23 spaces. Names
        // of 31 bytes or more get none.
        const size_t pad = name.size() > 30 ? 0 : 31 - name.size();
        SkillList->AddLine(name + ByteString(pad, ' ') + std::to_string(a.Level));
        SkillList->Marks[static_cast<size_t>(i)].ticked = 0;
    }
}

void TVy_DelSKillForm::Refresh() {
    SkillList->Clear();
    FillLifeSkills();
}

void TVy_DelSKillForm::ShowLifeSkillPage() {
    // Picks collected by an earlier confirmation are dropped, so they are not sent with a new
    // selection.
    AdvancedPicks.clear();
    PageState = 1;
    LifeTab->State = 1;
    ArtTab->State = 0;
    SkillList->Clear();
    FillLifeSkills();
    // The row count is set before the position is reset, so that the bar works with the new page's
    // length.
    ScrollBar->SetRowCount(SkillList->LineCount);
    ScrollBar->ResetPosition();
}

void TVy_DelSKillForm::ShowMartialArtPage() {
    PageState = 2;
    ArtTab->State = 1;
    LifeTab->State = 0;
    SkillList->Clear();
    FillMartialArts();
    ScrollBar->SetRowCount(SkillList->LineCount);
    ScrollBar->ResetPosition();
}

void TVy_DelSKillForm::ConfirmDelete() {
    ByteWriter w;
    const auto ticked = [this](int32_t line) { return SkillList->Marks[static_cast<size_t>(line)].ticked != 0; };
    if (PageState == 1) {
        // The value 3 also travels with the request: it is what tells a life skill deletion from a
        // martial art one, which goes out as 2.
        PageState = 3;
        for (int32_t line = 0; line < std::min(SkillList->LineCount, 11); ++line) {
            if (!ticked(line)) continue;
            w.UInt16(static_cast<uint16_t>(line));
            w.Byte(SkillList->Marks[static_cast<size_t>(line)].amount);
        }
        const Tqo_Role* role = OwnRole();
        for (size_t k = 0; k < AdvancedMap.size() && 11 + k < SkillList->Marks.size(); ++k) {
            if (!ticked(static_cast<int32_t>(11 + k)) || role == nullptr) continue;
            const TAdvancedSkill& s = role->AdvancedSkills[static_cast<size_t>(AdvancedMap[k])];
            // Advanced skills go into a separate list, as one Category byte and one Slot byte. No
            // level count is included, as the chooser does not open for them.
            AdvancedPicks.push_back(ByteString{static_cast<char>(s.Category), static_cast<char>(s.Slot)});
        }
    } else if (PageState == 2) {
        const Tqo_Role* role = OwnRole();
        // Martial arts are written as bare 16-bit art ids, without an amount.
        for (int32_t line = 0; line < SkillList->LineCount && role != nullptr; ++line)
            if (ticked(line)) w.UInt16(role->MartialArts[static_cast<size_t>(line)].ArtId);
    }
    DeleteList = w.Take();
    if (MenuHandler() != nullptr) {
        // Modal state is given up only if this window holds it, and before the confirmation window
        // opens and needs input.
        if (MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
        MenuHandler()->RemoveForm(this);
    }
    // The window is hidden but not freed. It goes once the deletion has been sent, or when
    // OpenSkillDeletion replaces it.
    Visible = false;
    Tqo_DeleteRoleForm& confirm = OpenDeleteRoleWindow(3);
    confirm.SkillDeletion = LifeSkillDeletion{static_cast<uint8_t>(PageState), DeleteList, AdvancedPicks};
    // The callback looks the window up again instead of capturing this, because the window may
    // have been freed or replaced by the time the player confirms.
    confirm.OnSkillDeletionSent = [] {
        if (DelSkillForm() != nullptr) CloseAndFreeLater(DelSkillForm());
    };
}

void TVy_DelSKillForm::Close() {
    ArtNames.clear();
    LifeNames.clear();
    AdvancedMap.clear();
    AdvancedPicks.clear();
    if (DelSkillForm() == this) CloseAndFreeLater(DelSkillForm());
}

void TVy_DelSKillForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // The list does not scroll by itself: it takes its first line from the bar here, and both
    // drawing and click tests then work from TopLine.
    SkillList->TopLine = ScrollBar->FirstRow;
}

void TVy_DelSKillForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawWindow(handler);
}

// ---- the level chooser ------------------------------------------------------------------

Tzil_PickSkillPtForm::Tzil_PickSkillPtForm() {
    SetBounds(300, 200, 200, 200);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add001");
    OkButton = GrowthButton(this, DelSkillPicture("flw003", "flw003s"), 71, 154, 48, 20, [this] { Close(); });
}

void Tzil_PickSkillPtForm::ShowModal() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

int32_t Tzil_PickSkillPtForm::OptionAt(int32_t x, int32_t y) const {
    int32_t option = -1;
    // The ten options stand in two columns of five, 20 pixels apart and 16 high. Option 6 is in
    // the right column, second row, at Top + 65.
    for (int32_t k = 0; k < 10; ++k) {
        const auto length = static_cast<int32_t>(ByteString(kLevelOptions[k]).size());
        const int32_t top = Top + 45 + 20 * (k % 5);
        // The areas end at the text width measured from the window's left edge, as laid out.
        const int32_t left = k < 5 ? Left + 18 : Left + 98;
        const int32_t right = k < 5 ? Left + 10 * length : Left + 10 * length + 80;
        // The end of an area is exclusive: a 6-byte label in the left column answers from Left +
        // 18 to Left + 59.
        if (x >= left && x < right && y >= top && y < top + 16) option = k;
    }
    return option;
}

void Tzil_PickSkillPtForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t k = OptionAt(x, y);
    if (k < 0) return;
    if (DelSkillForm() != nullptr) {
        TVy_DelSkillListBox& list = *DelSkillForm()->SkillList;
        if (list.Selected >= 0 && list.Selected < static_cast<int32_t>(list.Marks.size()))
            list.Marks[static_cast<size_t>(list.Selected)].amount = static_cast<uint8_t>((k + 1) * 10);
    }
    // Has to be set before Close, which otherwise treats the chooser as cancelled and removes the
    // tick.
    Chosen = 1;
    Close();
}

void Tzil_PickSkillPtForm::Close() {
    TVy_DelSKillForm* form = DelSkillForm();
    // Leaving without a choice, as the OK button does when no option was clicked, takes back the
    // tick that opened the chooser. No basic skill stays ticked from a cancelled choice.
    if (form != nullptr && Chosen == 0) {
        TVy_DelSkillListBox& list = *form->SkillList;
        if (list.Selected >= 0 && list.Selected < static_cast<int32_t>(list.Marks.size()))
            list.Marks[static_cast<size_t>(list.Selected)].ticked = 0;
    }
    if (PickSkillPtForm() == this) CloseAndFreeLater(PickSkillPtForm());
    // Uses only the pointer fetched at the start, as this chooser has just been handed over for
    // freeing. The deletion window becomes modal again and returns to state 1, so that the next
    // tick can open a chooser.
    if (form != nullptr) {
        form->PageState = 1;
        if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, form);
    }
}

void Tzil_PickSkillPtForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 21, Top + 20, 0, 0x0000, 31, 192, 12, "请选择想删除级数", true);
}

void Tzil_PickSkillPtForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Uses the same test as MouseDown, so the highlighted option is the one a click would take.
    const int32_t hot = OptionAt(handler.MouseX, handler.MouseY);
    for (int32_t k = 0; k < 10; ++k) {
        const ByteString text = kLevelOptions[k];
        const auto length = static_cast<int32_t>(text.size());
        const int32_t x = k < 5 ? Left + 10 : Left + 90;
        const int32_t wrap = k < 5 ? 10 * length : 12 * length;
        DrawSizedText(0, x, Top + 45 + 20 * (k % 5), 0, 0x0000, hot == k ? 0xF800 : 31, wrap, 16, text, true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- openers ----------------------------------------------------------------------------

void OpenSkillDeletion() {
    // Only the newest window is used: one left hidden by a cancelled confirmation goes.
    if (DelSkillForm() != nullptr) CloseAndFreeLater(DelSkillForm());
    Context().Adopt(DelSkillForm(), new TVy_DelSKillForm());
    // Binding happens after the shared pointer has been filled by Adopt. Without a menu handler
    // the window still exists, but is not registered or modal.
    DelSkillForm()->BindGlobal(DelSkillForm());
    TVy_DelSKillForm& w = *DelSkillForm();
    w.Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->AddForm(&w);
    MenuHandler()->SetFormVisible(&w, true);
    MenuHandler()->SetModal(true, &w);
}

void RefreshSkillDeletion() {
    if (DelSkillForm() == nullptr) return;
    // ConfirmDelete leaves the state at 3 for life skills. It must be 1 again here, since the list
    // is refilled with life skills and TickLine opens the chooser only in that state.
    DelSkillForm()->PageState = 1;
    DelSkillForm()->Refresh();
}

}  // namespace qc
