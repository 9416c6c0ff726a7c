/*
 * Builds the command panel and maps its 32 fixed buttons onto the command table through the
 * current tab and that tab's scroll row. Draw refills each button's picture and command id before
 * drawing it, so a tab or scroll change only has to store its state. A click stores an id and
 * starts a countdown that Draw runs down; at zero the panel hides and the command runs. A
 * right-button drag ends in CommandButtonDropped, which hands the command id to the control bar.
 */
#include "windows/qo_commandform.h"

#include "core/client_context.h"
#include "core/game_set.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "windows/command_gates.h"
#include "windows/command_table.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_controlform.h"
#include "windows/qo_tagbutton.h"

namespace qc {

struct WindowsQoCommandformInstances {
    Tqo_CommandForm* CommandForm = nullptr;
};

Tqo_CommandForm*& CommandForm() { return Instance<WindowsQoCommandformInstances>().CommandForm; }

void CreateCommandForm() {
    if (CommandForm() != nullptr) return;
    CommandForm() = new Tqo_CommandForm();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(CommandForm());
}

namespace {

constexpr std::array<const char*, 6> kTabPictures{"tab006", "tab005", "tab007", "tab008", "tab021", "tab009"};
// The pressed look lasts three painted frames.
constexpr int32_t kPressedFrames = 3;

}  // namespace

// ---- Tqo_CommandButton --------------------------------------------------------------------------

Tqo_CommandButton::Tqo_CommandButton(Tqo_GrBasic* parent, int32_t column, int32_t row)
    : Tqo_Button(parent), Column(column), Row(row) {
    // 36-pixel buttons on a 40-pixel pitch; the last row sits one pixel lower, at 178 + 120 = 298.
    SetBounds(85 + 40 * column, (row == 3 ? 178 : 177) + 40 * row, 36, 36);
    ShowHint = true;
    Visible = true;
}

void Tqo_CommandButton::Paint() {
    if (Picture < 0) return;
    // Frames is raised before the test, so the first three paints after a press show the pressed
    // look and the fourth goes back to State 0.
    if (State == 1 && ++Frames > kPressedFrames) {
        State = 0;
        Frames = 0;
    }
    TPoint p = ScreenPos();
    // A dragged button is centred on the mouse: 18 is half of its 36 pixels.
    if (Dragging != 0 && MenuHandler() != nullptr) p = TPoint{MenuHandler()->MouseX - 18, MenuHandler()->MouseY - 18};
    // The states lie side by side in one picture: State 1 is cut from x 36 to 72.
    const int32_t sx = CheckedMul(State, Width);
    DrawMenuPictureRect(Picture, p.X, p.Y, platform::Rect{sx, 0, CheckedAdd(sx, Width), Height}, true);
}

void Tqo_CommandButton::Draw(Tqo_MenuHandler& handler) {
    if (!Visible || Picture < 0) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void Tqo_CommandButton::DrawHint() {
    auto* panel = dynamic_cast<Tqo_CommandForm*>(Parent);
    if (panel == nullptr) return;
    const TPoint p = ScreenPos();
    DrawCommandHint(p.X, p.Y, Tqo_CommandForm::NameOf(panel->CurrentTab(), panel->SlotAt(Column, Row)));
}

void Tqo_CommandButton::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled || Picture < 0) return;
    State = 1;
    Frames = 0;
    // Reports the place and not CommandId; the panel works the id out from its own tab and scroll
    // row.
    if (OnClickPlace) OnClickPlace(Column, Row);
}

void Tqo_CommandButton::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled || Picture < 0) return;
    Dragging = 1;
    BeginCommandDrag(this, Picture);
    if (OnBeginDrag) OnBeginDrag();
}

void Tqo_CommandButton::RightMouseUp(uint32_t shift, int32_t x, int32_t y) {
    if (Dragging == 0) return;
    Dragging = 0;
    EndCommandDrag(this);
    // Without a handler the target is null, which CommandButtonDropped treats like a drop outside
    // the slots.
    if (OnDrop) OnDrop(this, MenuHandler() != nullptr ? MenuHandler()->HoveredElement() : nullptr);
}

// ---- Tqo_CommandForm ----------------------------------------------------------------------------

Tqo_CommandForm::Tqo_CommandForm() {
    SetBounds(150, 30, 523, 458);
    SetBorderWidth(0);
    Picture = MenuPictureIndex("frm001");
    LastHelpTick = UiTick();
    LastOrganisationTick = UiTick();
    const auto& rows = CommandRows();
    // Pictures keeps the order of the command table, because PictureOf indexes it with
    // CommandIndexOf. The table must not have more rows than the array's 136 entries.
    for (std::size_t i = 0; i < rows.size(); ++i) Pictures[i] = MenuPictureIndex(rows[i].Picture);

    const bool simplified = IsSimplifiedChinese(false);
    for (int32_t tag = 1; tag <= 6; ++tag) {
        auto* tab = new Tqo_TabButton(this);
        tab->Tag = tag;
        // The tabs are 56 wide on a pitch of 50, so neighbours overlap by 6 pixels; this is why
        // Draw paints the selected one last.
        tab->SetBounds(83 + 50 * (tag - 1), 153, 56, 20);
        const ByteString key = ByteString(kTabPictures[static_cast<std::size_t>(tag - 1)]) + (simplified ? "s" : "");
        tab->Picture = MenuPictureIndex(key.c_str());
        tab->Visible = true;
        tab->OnClick = [this] { TabChanged(); };
        Tabs[static_cast<std::size_t>(tag - 1)] = tab;
    }
    Tag = 1;
    for (int32_t c = 0; c < kColumns; ++c) {
        for (int32_t r = 0; r < kRows; ++r) {
            auto* button = new Tqo_CommandButton(this, c, r);
            button->OnClickPlace = [this](int32_t column, int32_t row) { CommandButtonClick(column, row); };
            button->OnDrop = [this](Tqo_CommandButton* b, Tqo_GrBasic* target) { CommandButtonDropped(b, target); };
            // Stored column by column: column 2, row 1 is entry 2 * 4 + 1 = 9.
            Buttons[static_cast<std::size_t>(c * kRows + r)] = button;
        }
    }
    ScrollBar = new Tqo_ScrollBar(this);
    ScrollBar->SetBounds(406, 173, 26, 166);
    // The item bars' look, with a page step of one row and a longer track.
    ScrollBar->UseItemBarLook();
    ScrollBar->PageStep = 1;
    ScrollBar->TrackLength = 126;
    ScrollBar->Visible = true;
    ScrollBar->OnChange = [this] { ScrollChanged(); };
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(432, 70, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->Visible = true;
    // Needs Tag, the tabs and the scroll bar in place, since it marks the selected tab and sets
    // the bar's range.
    TabChanged();
    Visible = false;
    BindGlobal(CommandForm());
}

int32_t Tqo_CommandForm::PictureOf(int32_t tab, int32_t slot) const {
    // The slot limit depends on ImmortalChannel, so the answer for tab 1 is as fresh as the last
    // drawn frame.
    if (slot < 0 || slot >= CommandSlotCount(tab, ImmortalChannel)) return -1;
    const int32_t index = CommandIndexOf(tab, slot);
    return index < 0 ? -1 : Pictures[static_cast<std::size_t>(index)];
}

ByteString Tqo_CommandForm::NameOf(int32_t tab, int32_t slot) {
    const CommandRow* row = CommandRowOf(tab, slot);
    return row != nullptr ? ByteString(row->Name) : ByteString();
}

int32_t Tqo_CommandForm::HotSlotIdOf(int32_t tab, int32_t slot) const {
    if (slot < 0 || slot >= CommandSlotCount(tab, ImmortalChannel)) return -1;
    return CommandTabBase(tab) + slot;
}

int32_t Tqo_CommandForm::SlotAt(int32_t column, int32_t row) const {
    const int32_t tab = CurrentTab();
    const int32_t scroll = tab >= 1 && tab <= 6 ? ScrollRow[static_cast<std::size_t>(tab - 1)] : 0;
    // Slots run row by row: with scroll row 1, column 2 of row 0 shows slot (1 + 0) * 8 + 2 = 10.
    return (scroll + row) * kColumns + column;
}

// The qualifier reaches the free function; without it name lookup would stop at this method, which
// takes one argument.
void Tqo_CommandForm::ExecuteCommand(int32_t id) { qc::ExecuteCommand(Context(), id); }

void Tqo_CommandForm::CommandButtonClick(int32_t column, int32_t row) {
    const int32_t tab = CurrentTab();
    PendingId = tab >= 1 && tab <= 6 ? CommandTabBase(tab) + SlotAt(column, row) : 0;
    // Another click before the count ends replaces the pending id and starts the six frames again.
    Countdown = kRunFrames;
}

void Tqo_CommandForm::CommandButtonDropped(Tqo_CommandButton* button, Tqo_GrBasic* target) {
    if (button == nullptr) return;
    Tqo_ControlForm* bar = ControlForm();
    auto* slot = dynamic_cast<Tqo_TagButton*>(target);
    // A tag button counts as a hot slot only when the control bar is its parent. Its picture, its
    // command and the bar's stored copy are changed together so that they agree.
    if (slot != nullptr && bar != nullptr && slot->Parent == bar) {
        slot->Picture = button->Picture;
        slot->AssignCommand(button->CommandId);
        bar->StoreCommandSlot(slot->Tag, button->CommandId);
        return;
    }
    if (bar != nullptr) bar->AddCommand(button->CommandId);
}

void Tqo_CommandForm::TabChanged() {
    const int32_t tab = CurrentTab();
    for (Tqo_TabButton* t : Tabs) t->SetSelected(t->Tag == tab);
    if (tab < 1 || tab > 6) return;
    const auto i = static_cast<std::size_t>(tab - 1);
    // Passing the stored row gives each tab its own scroll place back. By kMaxScrollRow only tab 2
    // can scroll, by one row.
    ScrollBar->SetRange(0, kMaxScrollRow[i], ScrollRow[i]);
}

void Tqo_CommandForm::ScrollChanged() {
    const int32_t tab = CurrentTab();
    if (tab < 1 || tab > 6) return;
    ScrollRow[static_cast<std::size_t>(tab - 1)] = ScrollBar->Position;
}

void Tqo_CommandForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tqo_CommandForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    if (Countdown > 0) {
        // The panel is hidden before the command runs, and the return skips painting it in that
        // frame. The count stands still while the panel is hidden, because the visibility test
        // comes first.
        --Countdown;
        if (Countdown == 0) {
            SetVisible(false);
            ExecuteCommand(PendingId);
            return;
        }
    }
    // Must be read before the buttons are filled, as PictureOf and HotSlotIdOf use it.
    ImmortalChannel = OwnImmortalChannel();
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    const int32_t tab = CurrentTab();
    // The unselected tabs from the last down to the first, then the selected one on top.
    Tqo_TabButton* selected = nullptr;
    for (auto it = Tabs.rbegin(); it != Tabs.rend(); ++it) {
        if ((*it)->Tag == tab) selected = *it;
        else (*it)->Draw(handler);
    }
    if (selected != nullptr) selected->Draw(handler);
    for (Tqo_CommandButton* b : Buttons) {
        const int32_t slot = SlotAt(b->Column, b->Row);
        // A place beyond the tab's last slot gets -1 for both values; the button then neither
        // draws nor takes a press.
        b->Picture = PictureOf(tab, slot);
        b->CommandId = HotSlotIdOf(tab, slot);
        b->Draw(handler);
    }
    ScrollBar->Draw(handler);
    CloseButton->Draw(handler);
}

}  // namespace qc
