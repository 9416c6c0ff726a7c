/*
 * Shows one item's picture with a tooltip delayed by the hover time: MouseEnter starts the timer,
 * Paint checks it on each pass and shows the tooltip once, and MouseLeave cancels both; clicks are
 * passed on with the Tag of the control.
 */
#include "ui/lix_itemimage.h"

#include "ui/menu_handler.h"
#include "ui/widget_world.h"

namespace qc {
namespace {

// The tooltip waits this long after the mouse came onto the picture.
constexpr uint32_t kLixTooltipDelayMs = 400;

}  // namespace

TLix_ItemImage::TLix_ItemImage(Tqo_GrBasic* parent) : Tqo_Image(parent) {
    Picture = 0;
    Empty = true;
    Enabled = true;
}

void TLix_ItemImage::SetItem(uint16_t itemId, uint16_t itemValue, uint8_t slotFlags, int32_t price, uint8_t kind) {
    Picture = itemId;
    ItemValue = itemValue;
    SlotFlags = slotFlags;
    Price = price;
    Kind = kind;
    Empty = itemId == 0;
}

void TLix_ItemImage::Paint() {
    if (Kind != 23) Tqo_Image::Paint();
    // An empty slot keeps its timer pending, so an item set during the hover can still get its
    // tooltip.
    if (Empty || !HoverPending || !TickPassed(UiTick(), HoverStart, kLixTooltipDelayMs)) return;
    // Cleared before the kind is looked at, so kinds without a tooltip use up the hover as well.
    HoverPending = 0;
    const TPoint p = ScreenPos();
    const uint16_t id = static_cast<uint16_t>(Picture);
    if (Kind == 0)
        ShowItemInfo(id, ItemValue, SlotFlags, p.X, p.Y, -1);
    else if (Kind == 2)
        ShowItemInfo(id, ItemValue, SlotFlags, p.X, p.Y, Price);
}

void TLix_ItemImage::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void TLix_ItemImage::MouseEnter() {
    Tqo_Image::MouseEnter();
    // A timer already running is not restarted, which would push the tooltip back.
    if (!HoverPending) {
        HoverStart = UiTick();
        HoverPending = 1;
    }
}

void TLix_ItemImage::MouseLeave() {
    Tqo_Image::MouseLeave();
    HoverPending = 0;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
    HideItemInfo();
}

void TLix_ItemImage::MouseDown(uint32_t, int32_t, int32_t) {
    if (OnClickTag) OnClickTag(Tag);
}

void TLix_ItemImage::RightMouseDown(uint32_t, int32_t, int32_t) {
    if (OnRightClickTag) OnRightClickTag(Tag);
}

}  // namespace qc
