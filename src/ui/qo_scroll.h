// Scrolling controls. Tqo_ScrollButton is a free scroll thumb: a picture dragged along
// one axis between a lowest and a highest position, reporting every move. Tqo_ScrollBar
// is a vertical bar with a value range: two arrow areas that step the value, a thumb
// that can be dragged, and a change event. Its track and arrows belong to the window's
// background picture; the bar draws only the pressed arrow frames and the thumb.
#pragma once

#include <cstdint>

#include "ui/qo_element.h"

namespace qc {

class Tqo_ScrollButton : public Tqo_GrBasic {
public:
    explicit Tqo_ScrollButton(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    void MouseDrag(uint32_t shift, int32_t x, int32_t y) override;

    void SetMinPos(int32_t v);
    void SetMaxPos(int32_t v);

    int32_t MinPos = 0;
    int32_t MaxPos = 0;
    int32_t GrabOffset = 0;
    Notification OnMove;
    Notification OnRelease;
    bool Dragging = false;
    uint8_t Orientation = 0;  // 0 horizontal, 1 vertical
};

// A list of `count` lines showing `rows` at a time with a vertical thumb between `lowest`
// and `highest`: where the thumb stands for the first shown line `top` (at `lowest` while
// the list fits), and the first shown line for the thumb's place. The second is defined
// only for a list that does not fit (count > rows); a track without length gives line 0.
constexpr int32_t ListThumbPosition(int32_t top, int32_t count, int32_t rows, int32_t lowest, int32_t highest) {
    return count > rows ? lowest + (highest - lowest) * top / (count - rows) : lowest;
}
constexpr int32_t ListTopForThumb(int32_t thumbPos, int32_t count, int32_t rows, int32_t lowest, int32_t highest) {
    return highest > lowest ? (thumbPos - lowest) * (count - rows) / (highest - lowest) : 0;
}

class Tqo_ScrollBar : public Tqo_GrBasic {
public:
    explicit Tqo_ScrollBar(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    void MouseDrag(uint32_t shift, int32_t x, int32_t y) override;

    // The look that the item windows' 26 x 166 bars share: the pictures "scr001" (up
    // arrow), "scr002" (down arrow) and "scr003" (thumb), a step of 1 for an arrow and 4 for a page,
    // arrows of 18 x 20, a track 10 wide and 110 long, a thumb of 24 x 20.
    void UseItemBarLook();
    void SetRange(int32_t min, int32_t max, int32_t position);
    void SetPosition(int32_t v);
    void SetMax(int32_t v);
    void UpdateThumb();

    bool ThumbDragging = false;
    bool UpPressed = false, DownPressed = false;
    bool LeftPressed = false, RightPressed = false;
    uint8_t Orientation = 1;
    int32_t LineStep = 0;
    int32_t PageStep = 0;
    int32_t ArrowWidth = 0, ArrowHeight = 0;
    int32_t TrackWidth = 0;
    int32_t TrackLength = 0;
    int32_t ThumbOffset = 0;
    int32_t ThumbWidth = 0, ThumbLength = 0;
    int32_t Position = 0;
    int32_t Min = 0, Max = 0;
    int32_t GrabOffset = 0;
    int32_t UpPressedPicture = -1, DownPressedPicture = -1;
    int32_t LeftPressedPicture = -1, RightPressedPicture = -1;
    int32_t ThumbPicture = -1;
    Notification OnChange;

private:
    // The thumb's travel in pixels; a geometry without travel makes dragging and the
    // thumb position meaningless, so both then keep the thumb at the top.
    int32_t Travel() const;
};

}  // namespace qc
