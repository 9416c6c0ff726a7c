/*
 * Draws one item cell and times its tooltip. Draw runs Paint, which asks What for the item, then
 * reports the cell to the menu handler if the mouse is over it. MouseEnter starts the clock that
 * Paint checks, and MouseLeave stops it. The bag cell answers What through its pager, so a tab
 * change or scroll shows at the next Paint.
 */
#include "windows/vy_itemcell.h"

#include "world/escort_goods.h"
#include "windows/vy_bagtabs.h"
#include "ui/menu_handler.h"
#include "windows/qo_iteminfoform.h"
#include "world/qo_role.h"

namespace qc {

TVy_ItemCell::TVy_ItemCell(Tqo_GrBasic* parent, int32_t column, int32_t row)
    : Tqo_Image(parent), Column(column), Row(row) {
    Visible = true;
    Enabled = true;
}

void TVy_ItemCell::Paint() {
    if (Dragging) return;
    const Shown s = What();
    Empty = s.itemId == 0;
    Picture = s.itemId;
    // Leaves Hovering set, so an item that appears under a resting mouse still gets its tooltip.
    if (Empty) return;
    const TPoint p = ScreenPos();
    if (DrawItemIcon) DrawItemIcon(s.itemId, p.X, p.Y);
    if (Hovering && TickPassed(UiTick(), HoverStart, kTooltipDelayMs)) {
        Hovering = false;  // once per hover
        ShowItemTooltip(s.itemId, s.variant, s.itemByte, p.X, p.Y);
    }
}

void TVy_ItemCell::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void TVy_ItemCell::MouseEnter() {
    // A repeated enter during the wait must not restart the delay.
    if (Hovering) return;
    Hovering = true;
    HoverStart = UiTick();
}

void TVy_ItemCell::MouseLeave() {
    Hovering = false;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
}

TVy_BagItemCell::TVy_BagItemCell(TVy_BagTabsForm* pager, int32_t column, int32_t row)
    : TVy_ItemCell(pager, column, row), pager_(pager) {}

int32_t TVy_BagItemCell::Index() const { return pager_->IndexOf(Column, Row); }

TVy_ItemCell::Shown TVy_BagItemCell::What() const { return EntryShown(*pager_, Column, Row); }

TVy_ItemCell::Shown TVy_BagItemCell::EntryShown(const TVy_BagTabsForm& pager, int32_t column, int32_t row) {
    const Tqo_Role* role = OwnRole();
    const int32_t index = pager.IndexOf(column, row);
    // The role and index are checked before either is used below; the default result has item id
    // 0, which Paint treats as empty.
    if (role == nullptr || index < 0 || index >= TRoleBag::kPlaces) return {};
    if (!RoleIsEntryUsable(*role, pager.CurrentTab, index)) return {};
    const TRoleItem& e = role->Bag(pager.CurrentTab).Places[static_cast<size_t>(index)];
    if (e.ItemId == 0) return {};
    return {e.Id(), static_cast<uint16_t>(e.Variant), e.Durability};
}

}  // namespace qc
