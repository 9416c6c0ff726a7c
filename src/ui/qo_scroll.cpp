/*
 * Translates mouse presses and drags into a thumb's place, and for the bar also into a value, then
 * tells the owner through a notification. A press on the thumb records the gap between mouse and
 * thumb, drags apply that gap, and the release ends the drag. In the bar, Position is the value
 * and ThumbOffset its place in pixels: UpdateThumb derives the second from the first, and
 * MouseDrag goes the other way.
 */
#include "ui/qo_scroll.h"

#include <algorithm>

#include "base/errors.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

// Whether (x, y) lies in the rectangle (left, top, right, bottom), right and bottom
// exclusive; computed in 64 bits so that no geometry overflows.
bool InRect(int64_t x, int64_t y, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

int32_t Clamp64(int64_t v, int32_t lo, int32_t hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return static_cast<int32_t>(v);
}

}  // namespace

// ---- Tqo_ScrollButton ------------------------------------------------------------------------

Tqo_ScrollButton::Tqo_ScrollButton(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) { Enabled = true; }

// A thumb below the new limit is moved onto it without OnMove. If the two limits cross, the setter
// called last wins.
void Tqo_ScrollButton::SetMinPos(int32_t v) {
    MinPos = v;
    if (Orientation == 1) {
        if (Top < v) Top = v;
    } else if (Left < v) {
        Left = v;
    }
}

void Tqo_ScrollButton::SetMaxPos(int32_t v) {
    MaxPos = v;
    if (Orientation == 1) {
        if (v < Top) Top = v;
    } else if (v < Left) {
        Left = v;
    }
}

void Tqo_ScrollButton::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled) return;
    Dragging = true;
    // The mouse and the thumb may count from different origins, since the difference cancels out
    // in MouseDrag. Pressed at 500 with Left 40, the offset is 460, and a drag to 510 gives 50.
    GrabOffset = Orientation == 0 ? CheckedSub(x, Left) : CheckedSub(y, Top);
}

void Tqo_ScrollButton::MouseDrag(uint32_t shift, int32_t x, int32_t y) {
    if (!Dragging || Orientation > 1) return;
    const int64_t v = Orientation == 0 ? x : y;
    int64_t pos = v - GrabOffset;
    if (pos < MinPos)
        pos = MinPos;
    else if (pos > MaxPos)
        pos = MaxPos;
    // Between MinPos and MaxPos unless MaxPos < MinPos, where the window's own limits
    // are taken as given (both are int32).
    const int32_t p = Narrow<int32_t>(pos);
    if (Orientation == 0)
        Left = p;
    else
        Top = p;
    // Also called when a limit held the thumb in place, so a handler may see the same position
    // twice.
    if (OnMove) OnMove();
}

void Tqo_ScrollButton::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled) return;
    const bool wasDragging = Dragging;
    Dragging = false;
    if (wasDragging && OnRelease) OnRelease();
}

void Tqo_ScrollButton::Paint() {
    const TPoint p = ScreenPos();
    DrawMenuPicture(Picture, p.X, p.Y, true);
}

void Tqo_ScrollButton::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const TPoint p = ScreenPos();
    const int64_t x = int64_t{handler.MouseX} - p.X;
    const int64_t y = int64_t{handler.MouseY} - p.Y;
    // The range test has to come before the casts to int32_t. Past it the picture's own pixels
    // decide, so a transparent corner of the thumb is not hovered.
    if (x >= 0 && y >= 0 && x <= INT32_MAX && y <= INT32_MAX &&
        MenuPictureOpaqueAt(Picture, static_cast<int32_t>(x), static_cast<int32_t>(y)))
        handler.SetHovered(this);
}

// ---- Tqo_ScrollBar -----------------------------------------------------------------------------

Tqo_ScrollBar::Tqo_ScrollBar(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    Enabled = true;
    Orientation = 1;
}

void Tqo_ScrollBar::UseItemBarLook() {
    // Each arrow's pressed frame is the second frame of its own picture: "scr001" the up
    // arrow's, "scr002" the down arrow's, as the item windows' tables list them.
    Picture = MenuPictureIndex("scr001");
    UpPressedPicture = MenuPictureIndex("scr001");
    DownPressedPicture = MenuPictureIndex("scr002");
    ThumbPicture = MenuPictureIndex("scr003");
    LineStep = 1, PageStep = 4;
    ArrowWidth = 18, ArrowHeight = 20;
    // A bar 166 high has 28 pixels above and below this track: 28 + 110 + 28. The thumb, 20 long,
    // can travel 90.
    TrackWidth = 10, TrackLength = 110;
    ThumbWidth = 24, ThumbLength = 20;
}

int32_t Tqo_ScrollBar::Travel() const {
    const int64_t t = int64_t{TrackLength} - ThumbLength;
    return t > 0 ? Narrow<int32_t>(t) : 0;
}

void Tqo_ScrollBar::SetRange(int32_t min, int32_t max, int32_t position) {
    Min = min;
    Max = max;
    // Stored as given: a position outside min to max would put the thumb outside its track.
    Position = position;
    Enabled = min < max;
    UpdateThumb();
}

// The upper bound is never below Min, which std::clamp requires. The thumb stays where it is until
// UpdateThumb runs.
void Tqo_ScrollBar::SetPosition(int32_t v) { Position = std::clamp(v, Min, std::max(Min, Max)); }

void Tqo_ScrollBar::SetMax(int32_t v) {
    Max = std::max(v, Min);
    if (Position > Max) Position = Max;
    // A range that grows again does not enable the bar here; SetRange does.
    if (Min == Max) Enabled = false;
}

void Tqo_ScrollBar::UpdateThumb() {
    // An empty range (or a bar enabled by hand on one) puts the thumb at the top instead
    // of dividing by zero.
    if (!Enabled || Max <= Min) {
        ThumbOffset = 0;
        return;
    }
    // With a range of 0 to 30 and a travel of 90, position 10 gives 10 x 90 / 30 = 30.
    const int64_t offset = (int64_t{Position} - Min) * Travel() / (int64_t{Max} - Min);
    ThumbOffset = Narrow<int32_t>(offset);
}

void Tqo_ScrollBar::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled) return;
    const int32_t old = Position;
    const TPoint o = ParentOrigin();
    const int64_t rx = int64_t{x} - o.X - Left;
    const int64_t ry = int64_t{y} - o.Y - Top;
    const int64_t thumbTop = 28 + int64_t{ThumbOffset};
    const int64_t thumbBottom = thumbTop + ThumbLength;
    int64_t position = Position;
    if (InRect(rx, ry, 0, thumbTop, ThumbWidth, thumbBottom)) {
        ThumbDragging = true;
        // Pressed at y 300 with the thumb at 30, the offset is 270; a drag to 315 then puts the
        // thumb at 45.
        GrabOffset = CheckedSub(y, ThumbOffset);
    } else if (InRect(rx, ry, 4, 28, 4 + int64_t{TrackWidth}, thumbTop) ||
               InRect(rx, ry, 4, thumbBottom, 4 + int64_t{TrackWidth}, int64_t{Height} - 28)) {
        // The track does nothing.
    } else if (InRect(rx, ry, 4, 4, 4 + int64_t{ArrowWidth}, 4 + int64_t{ArrowHeight})) {
        position -= LineStep;
        UpPressed = true;
    } else if (InRect(rx, ry, 4, int64_t{Height} - 4 - ArrowHeight, 4 + int64_t{ArrowWidth}, int64_t{Height} - 4)) {
        position += LineStep;
        DownPressed = true;
    }
    // Worked out in 64 bits, so a step at the end of the int32 range cannot wrap. At a limit an
    // arrow press sends no event, though its pressed frame is still painted.
    Position = Clamp64(position, Min, std::max(Min, Max));
    if (Position != old) {
        UpdateThumb();
        if (OnChange) OnChange();
    }
}

void Tqo_ScrollBar::MouseDrag(uint32_t shift, int32_t x, int32_t y) {
    if (!ThumbDragging) return;
    const int64_t v = Orientation == 1 ? y : x;
    const int32_t travel = Travel();
    ThumbOffset = Clamp64(v - GrabOffset, 0, travel);
    // A bar without travel has nothing to drag.
    if (travel == 0) return;
    const int32_t old = Position;
    // Rounded down: over 0 to 30 with a travel of 90, offset 44 gives 14, and Max is reached only
    // at the full travel.
    Position = Narrow<int32_t>(int64_t{Min} + (int64_t{Max} - Min) * ThumbOffset / travel);
    if (Position != old && OnChange) OnChange();
}

void Tqo_ScrollBar::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    // During the drag the thumb followed the mouse by pixels; now it settles where the value
    // belongs, from 44 to 42 for the value 14.
    if (ThumbDragging) UpdateThumb();
    ThumbDragging = false;
}

void Tqo_ScrollBar::Paint() {
    if (Orientation != 1) {
        LeftPressed = false;
        RightPressed = false;
        return;
    }
    const TPoint p = ScreenPos();
    const platform::Rect pressedFrame{18, 0, 36, 20};
    if (UpPressed) {
        DrawMenuPictureRect(UpPressedPicture, CheckedAdd(p.X, 4), CheckedAdd(p.Y, 4), pressedFrame, true);
        // Painting uses up the flag, so a press shows its frame for a single paint.
        UpPressed = false;
    }
    if (DownPressed) {
        const int32_t y = Narrow<int32_t>(int64_t{p.Y} + Height - ArrowHeight - 4);
        DrawMenuPictureRect(DownPressedPicture, CheckedAdd(p.X, 4), y, pressedFrame, true);
        DownPressed = false;
    }
    DrawMenuPicture(ThumbPicture, p.X, Narrow<int32_t>(int64_t{p.Y} + 28 + ThumbOffset), true);
}

void Tqo_ScrollBar::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (Enabled && ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

}  // namespace qc
