/*
 * Builds and runs the modal window in which the keeper of a house sees its particulars and gives
 * house orders, together with the item cells and small lookups that go with it.
 * RunHouseAttributeCommand checks the map and the keeper, makes the window if there is none and
 * shows it. Each Draw refills the furniture list from the bag before the base class draws, and the
 * cells ask the window for their entry through CellEntry. A click travels back from the cell to
 * CellLeftClick, which makes the request and closes the window. The house data come from the house
 * handler, which may be null.
 */
#include "features/housing/zil_homeattform.h"

#include <algorithm>
#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "features/housing/zil_homehandle.h"
#include "net/out_code_158.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/picture_button.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_iteminfoform.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "engine/texts/game_texts.h"

namespace qc {

struct FeaturesHousingHomeAttFormInstances {
    Tzil_homeAttForm* HomeAttForm = nullptr;
};

// Returned by reference, so that RunHouseAttributeCommand can store a newly made window through
// it.
Tzil_homeAttForm*& HomeAttForm() { return Instance<FeaturesHousingHomeAttFormInstances>().HomeAttForm; }

namespace {

void AttFormNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Both ends count: 23001 and 23946 are inside, 23000 and 23947 are not. RequestHouseLayoutEdit has
// a wider test of its own, the whole of 23000-24999.
bool IsHouseInteriorMap(int32_t map) { return (map >= 23001 && map <= 23946) || (map >= 24001 && map <= 24644); }

// The house windows' dialogs are opened by mode; they act only while the handler exists.
void OpenHouseDialog(uint8_t Tzil_homeHandle::*mode, uint8_t value, HouseDialogSlot Tzil_homeHandle::*slot) {
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    // The mode goes in first because Open creates and shows the window at once; code run from
    // there would otherwise still see the mode of the dialog opened before.
    home->*mode = value;
    (home->*slot).Open();
}

void SendHouseRequest10Choice(int64_t choice) {
    if (MsgSender() != nullptr) SendHouseRequest10(*MsgSender(), choice);
}

// The own character's name as the player list knows it.
ByteString AttOwnName() {
    // Without a manager the id comes from the context. An own character missing from the player
    // list gives an empty name, and the window's title is then only its suffix.
    const int32_t own = ManManager() ? ManManager()->OwnAvatarId : Context().OwnCharacter().OwnId();
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(own) : nullptr;
    return p != nullptr ? p->GetName() : ByteString();
}

void DrawAttText(int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
    DrawSizedText(0, x, y, 0, colour, 0, 400, 16, text, true);
}

}  // namespace

// ---- shared helpers ---------------------------------------------------------------------

int32_t FurnitureGroupOfItem(uint16_t itemId) {
    static constexpr std::array<uint8_t, 22> kGroups = {1,  2,  8,  7,  22, 3,  4,  6,  5,  19, 18,
                                                        12, 11, 20, 21, 14, 13, 16, 15, 10, 9,  17};
    // The range test keeps the index within 0-21; without it a smaller id would turn into a huge
    // index. Item 49505 reads index 4 and gives group 22. The table holds each of 1-22 once, so no
    // two items share a group.
    if (itemId < 49501 || itemId > 49522) return 0;
    return kGroups[static_cast<size_t>(itemId - 49501)];
}

void RequestHouseLayoutEdit(int32_t group) {
    const int32_t map = Context().OwnCharacter().MapId();
    // Integer division leaves the thousands, so 23946 gives 23 and passes. Elsewhere the player
    // gets a note and nothing is sent.
    if (map / 1000 != 23 && map / 1000 != 24) return AttFormNote("需在家中才能布置");
    if (group < 23 && MsgSender() != nullptr) SendHomeDecorate(*MsgSender(), 1);
}

bool HouseKindPictureCell(int32_t kind, int32_t& x, int32_t& y) {
    if (kind < 1 || kind > 20) return false;
    // Kinds count from 1 and the grid from 0, hence the minus one: kind 9 is the second cell of
    // the second row, x 170 and y 113. For a refused kind x and y stay as they were.
    x = 170 * ((kind - 1) % 7);
    y = 113 * ((kind - 1) / 7);
    return true;
}

// ---- item cell --------------------------------------------------------------------------

Tzil_FurnitureItemImage::Tzil_FurnitureItemImage(Tqo_GrBasic* parent, HouseCellHost* host, int32_t column,
                                                 int32_t row, int32_t left, int32_t top)
    : Tqo_Image(parent), Column(column), Row(row), host_(host) {
    SetBounds(left, top, 36, 36);
    Visible = true;
    Enabled = true;
}

void Tzil_FurnitureItemImage::Paint() {
    if (Dragging) return;
    const HouseCellEntry e = host_ != nullptr ? host_->CellEntry(Column, Row) : HouseCellEntry{};
    // Copied before the empty test, so that a cell whose item is gone drops its old variant and
    // price and is marked Empty.
    Variant = e.Variant;
    ShownPrice = e.Price;
    Empty = e.ItemId == 0;
    if (Empty) return;
    const TPoint p = ScreenPos();
    if (DrawItemIcon) DrawItemIcon(e.ItemId, p.X, p.Y);
    // The tooltip waits for 400 ticks after MouseEnter. Leaving earlier clears Hovering, so the
    // wait starts afresh at the next entry.
    if (Hovering && TickPassed(UiTick(), HoverStart, 400)) {
        Hovering = 0;  // once for each time the mouse comes in
        ShowItemTooltip(e.ItemId, e.Variant, e.ItemByte, Left, Top, e.Price);
    }
}

void Tzil_FurnitureItemImage::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void Tzil_FurnitureItemImage::MouseEnter() {
    // A repeated call during the wait must not move HoverStart, or the tooltip would be put off
    // again.
    if (Hovering) return;
    HoverStart = UiTick();
    Hovering = 1;
}

void Tzil_FurnitureItemImage::MouseLeave() {
    Hovering = 0;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
}

void Tzil_FurnitureItemImage::MouseDown(uint32_t, int32_t, int32_t) {
    // The host may close its window here: nothing of the cell is touched afterwards.
    if (host_ != nullptr) host_->CellLeftClick(Column, Row);
}

void Tzil_FurnitureItemImage::RightMouseDown(uint32_t, int32_t, int32_t) {
    if (host_ != nullptr) host_->CellRightClick(Column, Row);
}

// ---- window -----------------------------------------------------------------------------

Tzil_homeAttForm::Tzil_homeAttForm() {
    SetBounds(135, 58, 535, 421);
    Picture = MenuPictureIndex("pad001");
    const bool simplified = IsSimplifiedChinese(false);
    NewPictureButton(this, 72, 364, 48, 20, LocalePicture("home01s", "home01"),
                  [] { OpenHouseDialog(&Tzil_homeHandle::InputMode, 0, &Tzil_homeHandle::InputWindow); });
    NewPictureButton(this, 138, 364, 48, 20, LocalePicture("home02s", "home02"), [] {
        Context().Questions().AskOkCancel(
            0, "你确定要卖掉此房屋吗?(注意! 售屋前请先清空屋内家俱, 否则一律没收)", [](bool ok, int32_t) {
                // The sender is looked up when the answer comes, not when the question is put. The
                // callback captures nothing, so it does not depend on this window still being
                // open.
                if (ok && MsgSender() != nullptr) SendHouseRequest3(*MsgSender());
            });
    });
    NewPictureButton(this, 205, 364, 48, 20, LocalePicture("home03s", "home03"),
                  [] { OpenHouseDialog(&Tzil_homeHandle::ChoiceMode, 0, &Tzil_homeHandle::ChoiceWindow); });
    NewPictureButton(this, 280, 364, 48, 20, LocalePicture("home04s", "home04"),
                  [] { OpenHouseDialog(&Tzil_homeHandle::ChoiceMode, 1, &Tzil_homeHandle::ChoiceWindow); });
    NewPictureButton(this, 419, simplified ? 362 : 364, 48, 20, LocalePicture("home06s", "home06"),
                  [] { OpenHouseDialog(&Tzil_homeHandle::ConfirmMode, 2, &Tzil_homeHandle::ConfirmWindow); });
    NewPictureButton(this, 351, 362, 48, 20, LocalePicture("home08s", "home08"),
                  [] { OpenHouseDialog(&Tzil_homeHandle::ChoiceMode, 2, &Tzil_homeHandle::ChoiceWindow); });
    NewPictureButton(this, 172, 390, 48, 20, LocalePicture("Market15", "Market14"), [] { SendHouseRequest10Choice(1); });
    NewPictureButton(this, 314, 390, 48, 20, LocalePicture("home09s", "home09"), [] { SendHouseRequest10Choice(2); });
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(463, 36, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [] { CloseHouseAttributeWindow(); };
    close->Visible = true;
    NewPictureButton(this, 222, 226, 16, 20, "pad002", [this] { ListUp(); });
    NewPictureButton(this, 222, 323, 16, 20, "pad003", [this] { ListDown(); });
    NewPictureButton(this, 269, 322, 21, 18, "pad004", [this] { PageLeft(); });
    NewPictureButton(this, 465, 322, 21, 18, "pad005", [this] { PageRight(); });
    // The track limits are the constants that PlaceListThumb and PlacePageThumb compute with; a
    // track that moves has to move in both places.
    const auto thumb = [this](int32_t x, int32_t y, uint8_t orientation, int32_t low, int32_t high) {
        auto* t = new Tqo_ScrollButton(this);
        t->SetBounds(x, y, 10, 10);
        t->Picture = MenuPictureIndex("scr003");
        t->Orientation = orientation;
        t->SetMinPos(low);
        t->SetMaxPos(high);
        t->Visible = true;
        return t;
    };
    ListThumb = thumb(218, kListThumbTop, 1, kListThumbTop, kListThumbBottom);
    PageThumb = thumb(kPageThumbLeft, 320, 0, kPageThumbLeft, kPageThumbRight);
    // Cells are stored row by row, 40 pixels apart and 36 wide, which leaves 4 pixels between
    // them. Cell 6 is column 2, row 1, at 138, 265.
    for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 4; ++i)
            Cells[static_cast<size_t>(j * 4 + i)] = new Tzil_FurnitureItemImage(this, this, i, j, 58 + 40 * i, 225 + 40 * j);
    // CellEntry and CellLeftClick turn the cells away while CellsFilled is not 1, so it is set as
    // soon as the cells exist.
    if (HomeHandle() != nullptr) {
        HomeHandle()->CellHost = 1;
        HomeHandle()->CellsFilled = 1;
    }
    Visible = true;
}

void Tzil_homeAttForm::RebuildList() {
    // Cleared first: the places from FurnitureCount on must read ItemId 0, which a cell takes as
    // empty.
    Furniture.fill(HouseCellEntry{});
    FurnitureCount = 0;
    if (const Tqo_Role* role = OwnRole()) {
        const TRoleBag& bag = role->Bag(3);
        for (const TRoleItem& e : bag.Places) {
            if (FurnitureCount >= kListMax) break;
            if (e.Id() < 49501 || e.Id() > 49522) continue;
            Furniture[static_cast<size_t>(FurnitureCount++)] =
                HouseCellEntry{e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, e.Price};
        }
    }
    ShownRows = 3;
    // Items are rounded up to rows of four and two blank rows follow, so the last filled row can
    // be scrolled to the top. Five items give 2 + 2 = 4 rows and one step of scrolling, one to
    // four items give 3 rows and none.
    ListRows = (FurnitureCount + 3) / 4 + 2;
}

void Tzil_homeAttForm::ListUp() {
    if (ListRow > 0) --ListRow;
    PlaceListThumb();
}

void Tzil_homeAttForm::ListDown() {
    // The row counts are those of the last Draw. With no items the limit is 2 - 3 = -1, so ListRow
    // is not raised.
    if (ListRow < ListRows - ShownRows) ++ListRow;
    PlaceListThumb();
}

void Tzil_homeAttForm::PageLeft() {
    if (Page > 1) --Page;
    PlacePageThumb();
}

void Tzil_homeAttForm::PageRight() {
    if (Page < PageCount) ++Page;
    PlacePageThumb();
}

void Tzil_homeAttForm::PlaceListThumb() {
    // Equal counts would divide by zero below. With 13 rows and ListRow 4 the thumb goes to 250 +
    // 55 * 4 / 10 = 272.
    if (ListRows == ShownRows) return;
    // A list that shrank while scrolled can leave fewer rows than are shown: the thumb
    // then stays on its track instead of leaving it.
    const int32_t top =
        kListThumbTop + (kListThumbBottom - kListThumbTop) * ListRow / (ListRows - int32_t{ShownRows});
    ListThumb->Top = std::clamp(top, kListThumbTop, kListThumbBottom);
}

void Tzil_homeAttForm::PlacePageThumb() {
    // A single page would divide by zero in the formula, so the thumb rests at the left end. Page
    // 3 of 5 gives 293 + 155 * 2 / 4 = 370.
    if (PageCount <= 1) {
        PageThumb->Left = kPageThumbLeft;
        return;
    }
    PageThumb->Left = kPageThumbLeft + (kPageThumbRight - kPageThumbLeft) * (Page - 1) / (PageCount - 1);
}

HouseCellEntry Tzil_homeAttForm::CellEntry(int32_t column, int32_t row) const {
    if (HomeHandle() != nullptr && HomeHandle()->CellsFilled != 1) return {};
    // With ListRow 2, the cell in row 1, column 3 shows entry 15. A full list scrolled to its end
    // reaches past entry 239 through the two blank rows, so the upper bound is needed.
    const int32_t index = (ListRow + row) * 4 + column;
    if (index < 0 || index >= kListMax) return {};
    return Furniture[static_cast<size_t>(index)];
}

void Tzil_homeAttForm::CellLeftClick(int32_t column, int32_t row) {
    if (HomeHandle() != nullptr && HomeHandle()->CellsFilled != 1) return;
    const HouseCellEntry e = CellEntry(column, row);
    RequestHouseLayoutEdit(FurnitureGroupOfItem(e.ItemId));
    // The window closes even when the request was refused with a note. It comes last because the
    // cell that was clicked belongs to this window.
    CloseHouseAttributeWindow();
}

void Tzil_homeAttForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tzil_homeAttForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const Tzil_homeHandle* home = HomeHandle();
    int32_t cellX = 0, cellY = 0;
    if (home != nullptr && HouseKindPictureCell(home->HouseKind, cellX, cellY))
        DrawMenuPictureRect(MenuPictureIndex("home07"), 192, 120, platform::Rect{cellX, cellY, cellX + 170, cellY + 113},
                            true);
    // Must run before Tqo_Form::Draw below: the cells read Furniture while they paint, and so
    // follow the bag without being told of changes.
    RebuildList();
    const ByteString name = AttOwnName();
    DrawAttText(Left + 124, Top + 22, 21, "欲布置家请在家具图形上按下滑鼠左键");
    // Centred by 14 pixels a byte, not by the cells the large text is drawn in.
    const ByteString title = name + "的家";
    // A title of 8 bytes starts at 79 + (168 - 112) / 2 = 107. One longer than 12 bytes gives a
    // negative remainder and starts left of 79.
    const int32_t titleX = 79 + (168 - 14 * static_cast<int32_t>(title.size())) / 2;
    DrawSizedText(2, Left + titleX, Top + 194, 0, 0x07FF, 0, 400, 24, title, true);
    const auto row = [this](int32_t labelX, int32_t labelY, const ByteString& label, int32_t valueX, int32_t valueY,
                            const ByteString& value) {
        DrawAttText(Left + labelX, Top + labelY, 0xFFE0, label);
        DrawAttText(Left + valueX, Top + valueY, 0xFFFF, value);
    };
    // Read from the handler at each draw, so a value changed by a message, such as LoansLeft,
    // shows without any call to this window.
    if (home != nullptr) {
        row(280, 75, "房主", 385, 75, name);
        row(280, 105, "家的种类", 385, 105, home->HouseKindName);
        row(280, 135, "家的住址", 310, 155, home->PlotName);
        row(280, 185, ByteString(HousePriceLabels[0]), 385, 185, std::to_string(home->HousePrice) + " 两");
        row(280, 215, "房屋税金", 385, 215, std::to_string(home->HouseTax) + " 两");
        row(280, 245, "房屋贷款金额", 385, 245, std::to_string(home->LoanInstalment) + " 两");
        row(280, 275, "贷款期数剩", 385, 275, std::to_string(home->LoansLeft) + "期");
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- opening and closing ----------------------------------------------------------------

void RunHouseAttributeCommand() {
    const int32_t map = Context().OwnCharacter().MapId();
    Tzil_homeHandle* home = HomeHandle();
    if (!IsHouseInteriorMap(map) || home == nullptr) return AttFormNote("目前你不在家里面或没有任何房子 无法使用此指令");
    // A renter id of 0 means the house is not let. While it is let only the renter passes, and the
    // owner is turned away too.
    if (home->HouseRenterId != 0) {
        if (!Tzil_homeHandle::IsOwnAvatar(home->HouseRenterId))
            return AttFormNote("此屋已出租...你不是租贷人 无法使用此指令");
    } else if (!Tzil_homeHandle::IsOwnAvatar(home->HouseOwnerId)) {
        return AttFormNote("你不是屋主 无法使用此指令");
    }
    Tzil_homeAttForm* form = HomeAttForm();
    if (form == nullptr) {
        form = new Tzil_homeAttForm();
        HomeAttForm() = form;
        form->BindGlobal(HomeAttForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
    }
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(form, true);
    form->SetFocused(true);
    MenuHandler()->SetModal(true, form);
}

void CloseHouseAttributeWindow() {
    if (HomeAttForm() == nullptr) return;
    // Modal state is left while the pointer is still good. The freeing is put off because this can
    // be called from a click on one of the window's own cells or buttons, whose code is still
    // running.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, HomeAttForm());
    CloseAndFreeLater(HomeAttForm());
}

}  // namespace qc
