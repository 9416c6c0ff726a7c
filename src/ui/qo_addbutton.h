// Tqo_AddButton: a small picture button whose picture holds three frames side by side
// (0 normal, 1 pressed, 2 disabled), each as wide as the button. It reports its click tag
// at the press, shows the pressed frame for one paint, and can be given a disabled look.
#pragma once

#include "ui/qo_button.h"

namespace qc {

class Tqo_AddButton : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // Enabled and the frame together: 0 when enabled, 2 when disabled.
    void SetEnabledLook(bool flag);

    int32_t PressedPaints = 0;  // paints while the pressed frame is up
};

}  // namespace qc
