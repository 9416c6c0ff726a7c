// Tqo_SysButton: the six buttons of the system-button bar at the right edge of the
// screen (martial arts, character sheet, inventory, command panel, system menu, and the
// button that slides the bar up out of view and back). The bar slides as one: every
// button keeps its own offset, and all six are toggled together.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ui/qo_button.h"

namespace qc {

class Tqo_SysButton : public Tqo_Button {
public:
    static constexpr int32_t kSlideDistance = 309;
    static constexpr int32_t kSlideTag = 5;

    explicit Tqo_SysButton(int32_t tag);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Flips the direction and restarts the slide's clock.
    void ToggleSlide(uint32_t now);
    // One frame of the slide: 0.08 pixels for every millisecond since the toggle (so the
    // bar accelerates), truncated, within 0..-309.
    void StepSlide(uint32_t now);

    int32_t SlideOffset = 0;  // 0 in view, -309 out of view
    uint8_t SlideOut = 0;     // 1: moving up
    uint32_t SlideStart = 0;
    bool HoverAnimation = false;
    uint32_t HoverTime = 0;
    int32_t ExtraPicture = -1;  // the slide button's backdrop
    // Frame: 0 normal, 1 highlighted, 2 pressed, 3..8 the hover animation.
    int32_t Frame = 0;
    uint32_t PaintCount = 0;
};

// The bar's six buttons while the game stage runs (null entries outside it); the windows
// module keeps it, the game stage's windows fill it.
struct SysButtonBar {
    std::array<Tqo_SysButton*, 6> Buttons{};
    void ToggleSlide(uint32_t now);
    // The first button's slide-out flag (what the per-role settings store); nullopt
    // without a bar.
    std::optional<uint8_t> SlideOut() const;
    // Applies a stored slide-out flag: every button takes its inverse, then the bar is
    // toggled, so it slides into the stored state from `now`.
    void RestoreSlide(uint8_t storedSlideOut, uint32_t now);
    // A left press of button `tag` at the menu handler's mouse point (battle commands
    // press the bar this way).
    void Press(int32_t tag);
    // Shown or hidden through the menu handler's queue (a mini-game hides the bar).
    void SetShown(bool shown);
};

// The bar's inventory button while the game stage runs (null outside it).
Tqo_SysButton*& InventoryButton();

}  // namespace qc
