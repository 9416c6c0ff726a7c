// TLix_ItemImage: the mall unit's item picture, which the item mall, the shark menus and
// the multi-purpose window's prize display show.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/qo_button.h"

namespace qc {

// An item picture (its Picture field is the item id) whose tooltip shows once per hover,
// more than 400 ms after the mouse entered it. Kind 0: icon and tooltip without price;
// 2: icon and tooltip with the price; 23: neither; any other: icon only.
class TLix_ItemImage : public Tqo_Image {
public:
    explicit TLix_ItemImage(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override {}
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Stores the item; the slot is empty exactly when the id is 0.
    void SetItem(uint16_t itemId, uint16_t itemValue, uint8_t slotFlags, int32_t price, uint8_t kind);

    uint16_t ItemValue = 0;
    uint8_t SlotFlags = 0;
    uint8_t Kind = 0;
    int32_t Price = 0;
    std::function<void(int32_t tag)> OnClickTag;
    std::function<void(int32_t tag)> OnRightClickTag;
    uint8_t HoverPending = 0;
    uint32_t HoverStart = 0;
};

}  // namespace qc
