// Tqo_SysButton: a button of the system-button bar at the right edge of the screen. Only
// the inventory's button (tag 2) is made so far; its press opens the inventory.
#pragma once

#include "ui/qo_button.h"

namespace qc {

class Tqo_SysButton : public Tqo_Button {
public:
    explicit Tqo_SysButton(int32_t tag);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
};

// The bar's inventory button while the game stage runs (null outside it).
extern Tqo_SysButton* InventoryButton;

}  // namespace qc
