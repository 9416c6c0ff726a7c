// Two picture buttons that report their tag to a procedure of their own, for windows that
// make a row of like buttons and tell them apart by tag. Tqo_CardButton is a kind tab of
// the martial-arts window: a press reports the tag only and the hint is a yellow box over
// the button. TMav_CartButton is an icon button whose caption shows under the icon while
// the mouse lies on it; a press runs the click procedure and then reports the tag. Both
// ignore a press while their pressed look (250 ms) lasts.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/qo_button.h"

namespace qc {

// The hint box of both: at (x, y), 8 pixels a byte plus 4 wide and 19 high, yellow, the
// hint at +2, +2 in near-black. Answers the box drawn (empty hint: a 4 x 19 box).
platform::Rect DrawTagHintBox(int32_t x, int32_t y, const ByteString& hint);

class Tqo_CardButton : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;
    void DrawHint() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    std::function<void(int32_t tag)> OnTag;
};

class TMav_CartButton : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void DrawHint() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    std::function<void(int32_t tag)> OnTag;
};

}  // namespace qc
