/*
 * Plays picture-strip frames and moves the element along a list of points, both advanced by Tick,
 * which Draw runs just before Paint. Movement isn't accumulated: BeginSegment stores a segment's
 * start time, start position, unit step and direction, and Tick works out the position from them
 * afresh, so rounding errors don't add up. A change of target or speed during a move therefore has
 * to go through BeginSegment again.
 */
#include "ui/b_animation.h"

#include <cmath>

#include "base/errors.h"
#include "engine/util/numeric.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

// Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2. The negated test
// also catches NaN, for which the cast would be undefined.
int32_t RoundToInt(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= INT32_MIN && r <= INT32_MAX)) throw RangeError();
    return static_cast<int32_t>(r);
}

}  // namespace

uint8_t SegmentDirection(TPoint s, TPoint t) { return QuadrantOf(IntPoint{s.X, s.Y}, IntPoint{t.X, t.Y}); }

TB_Animation::TB_Animation(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    Enabled = true;
    Tqo_GrBasic::SetVisible(true);
}

int32_t TB_Animation::LastFramePosition() const { return static_cast<int32_t>(FrameSequence.size()) - 1; }

void TB_Animation::SetupFrames(uint8_t mode, int16_t count, uint32_t interval, std::vector<uint32_t> pictures) {
    FrameMode = mode;
    FrameSequence.clear();
    for (int32_t i = 0; i < count; ++i) FrameSequence.push_back(static_cast<uint16_t>(i));
    FrameCount = count < 0 ? 0 : count;
    FrameIndex = 0;
    FrameTime = UiTick();
    FramePictures = std::move(pictures);
    FrameInterval = interval;
}

void TB_Animation::SetFrameSequence(std::vector<uint16_t> numbers) {
    FrameSequence = std::move(numbers);
    FrameCount = Narrow<int16_t>(FrameSequence.size());
}

void TB_Animation::StartFrames() {
    Animating = true;
    FrameTime = UiTick();
}

void TB_Animation::RestartFrames() {
    // The maximum keeps an empty sequence from storing -1, which would become 255 in this 8-bit
    // index.
    FrameIndex = static_cast<uint8_t>(Reverse ? std::max(0, LastFramePosition()) : 0);
    StartFrames();
}

void TB_Animation::SetPath(std::vector<TPoint> points) {
    Path = std::move(points);
    PathIndex = 0;
    if (Path.empty()) {
        Direction = 0;
        return;
    }
    BeginSegment();
}

void TB_Animation::StartMove() {
    Moving = true;
    BeginSegment();
}

void TB_Animation::SetSpeed(uint8_t pixelsPerSecond) {
    Speed = pixelsPerSecond;
    // Without a new segment start the whole elapsed time would count at the new speed: after 2
    // seconds at 10, a change to 20 would jump from 20 to 40 pixels.
    if (Moving) BeginSegment();
}

void TB_Animation::BeginSegment() {
    if (PathIndex >= Path.size()) {
        Moving = false;
        return;
    }
    MoveStartTime = UiTick();
    StartX = PosX;
    StartY = PosY;
    // Points at the current position would lead to a division by zero, so they are passed over
    // without events. From (0, 0) to (3, 4) the length is 5 and the step (0.6, 0.8).
    while (true) {
        const TPoint& t = Path[PathIndex];
        const double dx = static_cast<double>(int64_t{t.X} - StartX);
        const double dy = static_cast<double>(int64_t{t.Y} - StartY);
        SegmentLength = RoundToInt(std::sqrt(dx * dx + dy * dy));
        if (SegmentLength != 0) {
            StepX = dx / SegmentLength;
            StepY = dy / SegmentLength;
            Direction = SegmentDirection(TPoint{StartX, StartY}, t);
            return;
        }
        if (++PathIndex >= Path.size()) {
            Moving = false;
            return;
        }
    }
}

void TB_Animation::Tick() {
    if (!Enabled) return;
    const uint32_t now = UiTick();
    if (Animating && now > FrameTime && FrameCount != 0 && !FramePictures.empty() &&
        TickPassed(now, FrameTime, FrameInterval)) {
        // Taking the current time instead of adding the interval gives at most one frame per call,
        // with no catching up after a pause.
        FrameTime = now;
        const int32_t last = LastFramePosition();
        if (!Reverse) {
            if (FrameIndex < last) {
                ++FrameIndex;
            } else if (Loop) {
                if (OnCycle) OnCycle(Tag);
                FrameIndex = 0;
            } else {
                // Stopped before the event, so that a handler can start the frames again.
                StopFrames();
                if (OnFramesEnd) OnFramesEnd(Tag);
            }
        } else {
            if (FrameIndex > 0) {
                --FrameIndex;
            } else if (Loop) {
                if (OnCycle) OnCycle(Tag);
                FrameIndex = static_cast<uint8_t>(std::max(0, last));
            } else {
                StopFrames();
                if (OnFramesEnd) OnFramesEnd(Tag);
            }
        }
    }
    if (Moving && now > MoveStartTime && !Path.empty() && PathIndex < Path.size()) {
        const TPoint t = Path[PathIndex];
        // At speed 10, 2500 ms give 25 pixels, which a step of (0.6, 0.8) turns into an offset of
        // (15, 20).
        const double d = std::nearbyint(static_cast<double>(now - MoveStartTime) / 1000.0 * Speed);
        const int32_t x = Narrow<int32_t>(int64_t{StartX} + RoundToInt(d * StepX));
        const int32_t y = Narrow<int32_t>(int64_t{StartY} + RoundToInt(d * StepY));
        bool reached = false;
        // Arrival means at or past the point on both axes, so a long gap between draws doesn't
        // miss it; the position is then set to the point exactly.
        switch (Direction) {
            case 0: reached = true; break;
            case 1: reached = x >= t.X && y <= t.Y; break;
            case 2: reached = x >= t.X && y >= t.Y; break;
            case 3: reached = x <= t.X && y >= t.Y; break;
            case 4: reached = x <= t.X && y <= t.Y; break;
            default: break;
        }
        if (!reached) {
            PosX = x;
            PosY = y;
        } else {
            PosX = t.X;
            PosY = t.Y;
            const uint16_t index = PathIndex;
            if (OnPointReached) OnPointReached(Tag, index);
            if (static_cast<std::size_t>(index) + 1 == Path.size() && OnPathEnd) OnPathEnd(Tag);
            PathIndex = static_cast<uint16_t>(index + 1);
            BeginSegment();
        }
    }
}

void TB_Animation::Paint() {
    if (FrameIndex > LastFramePosition() || FrameMode != 1 || FramePictures.empty()) return;
    const uint32_t picture = FramePictures[0];
    if (picture > static_cast<uint32_t>(INT32_MAX)) return;
    const int32_t f = FrameSequence[FrameIndex];
    const TPoint o = ParentOrigin();
    // Frames lie side by side: frame 3 of width 40 is cut from x 120 to 160.
    const int32_t sx = CheckedMul(f, Width);
    DrawMenuPictureRect(static_cast<int32_t>(picture), CheckedAdd(o.X, PosX), CheckedAdd(o.Y, PosY),
                        platform::Rect{sx, 0, CheckedAdd(sx, Width), Height}, true);
}

void TB_Animation::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Tick();
    Paint();
}

}  // namespace qc
