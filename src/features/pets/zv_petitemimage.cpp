#include "features/pets/zv_petitemimage.h"

#include "base/game_tick.h"
#include "features/pets/pet_tables.h"
#include "ui/menu_handler.h"
#include "windows/qo_iteminfoform.h"

namespace qc {

Tzv_PetItemImage::Tzv_PetItemImage(Tqo_GrBasic* parent, PetCellOwner& owner, uint8_t kind, int32_t column, int32_t row)
    : Tqo_Image(parent), Column(column), Row(row), OwnerKind(kind), PaintKind(kind), owner_(owner) {
    Width = kSide;
    Height = kSide;
    Visible = true;
    Enabled = true;
}

int32_t Tzv_PetItemImage::ColumnsOf(uint8_t kind) {
    switch (kind) {
    case 0: return 5;
    case 1: return 4;
    case 2: return 2;
    default: return 0;
    }
}

int32_t Tzv_PetItemImage::ListIndex() const {
    const int32_t columns = ColumnsOf(OwnerKind);
    if (columns == 0) return -1;
    return (owner_.TopRow(*this) + Row) * columns + Column;
}

void Tzv_PetItemImage::Paint() {
    if (Dragging) return;
    const TPoint p = ScreenPos();
    PetCellEntry e = owner_.CellEntry(*this);
    // A pet in the trade list is not an item to show.
    if (OwnerKind == 2 && IsPetKind(e.itemId)) e = PetCellEntry{};
    if (OwnerKind >= 3) {
        // The drag icon is the item's: an empty cell carries none and cannot be dragged.
        SetEmpty(true);
        Picture = 0;
    }
    if (e.itemId == 0) return;
    if (OwnerKind >= 3) {
        SetEmpty(false);
        Picture = e.itemId;
    }
    VariantWord = e.variant;
    if (OwnerKind <= 2) ValueWord = e.value;
    if (DrawItemIcon) DrawItemIcon(e.itemId, p.X, p.Y);
    if (Hovering && TickPassed(TickNow(), HoverStart, kTooltipDelayMs)) {
        Hovering = 0;  // one tooltip per hover
        const int32_t price = OwnerKind <= 2 ? e.value : -1;
        const uint8_t flags = OwnerKind == 0 ? 0 : e.itemByte;
        if (ItemInfoForm() != nullptr) ItemInfoForm()->ShowItemInfo(e.itemId, e.variant, flags, Left, Top, price);
    }
}

void Tzv_PetItemImage::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The cell's 36 x 36 box: left and top edges inside, right and bottom outside.
    const TPoint p = ScreenPos();
    const int32_t x = handler.MouseX - p.X, y = handler.MouseY - p.Y;
    if (!Dragging && x >= 0 && y >= 0 && x < kSide && y < kSide) handler.SetHovered(this);
}

void Tzv_PetItemImage::MouseEnter() {
    if (Hovering) return;
    Hovering = 1;
    HoverStart = TickNow();
}

void Tzv_PetItemImage::MouseLeave() {
    Hovering = 0;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
}

void Tzv_PetItemImage::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (OwnerKind == 0) {
        owner_.CellSelected(ListIndex());
    } else if (OwnerKind >= 3) {
        Tqo_Image::MouseDown(shift, x, y);
        Hovering = 0;
    }
}

void Tzv_PetItemImage::RightMouseDown(uint32_t, int32_t, int32_t) {
    if (OwnerKind == 1) {
        owner_.CellRightPressed(*this, ListIndex());
    } else if (OwnerKind == 2) {
        if (owner_.OfferLocked()) return;  // the trade window stays modal
        owner_.CellRightPressed(*this, ListIndex());
    }
    // The owner window stays open but stops being modal.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, nullptr);
}

}  // namespace qc
