// TMav_Fire: one spark of a map firework burst. It starts near the burst's map point in a
// random direction, flies by its style (rising with its lift, pulled down by gravity,
// shifted on screen by its depth), lands and starts a smaller flight with half its speed
// and lift, and twinkles through the frames of its kind's sheet, more and more on the last
// frame towards the burst's end.
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace qc {

class TMav_Fire {
public:
    // kind 1-5 (the picture and its cell size), style 1-5 (the motion), a map point. Both
    // outside 1-5 raise a range error.
    TMav_Fire(uint8_t kind, uint8_t style, int32_t x, int32_t y);

    // The lift range the burst adds to a spark of `style` (1-5; a range error otherwise).
    static int32_t LiftRange(uint8_t style);
    // The width and height of a frame of `kind` (1-5).
    static platform::Rect FrameCell(uint8_t kind);

    // Chooses the frame, moves and sets the frame's rectangle, at most once in 30 ms of
    // the game tick; `stepNumber` is the burst's step (1-99).
    void Step(int32_t stepNumber);
    // Draws the current frame colour-keyed at its map point (camera = the view's top-left
    // map point). Nothing before the first step: the frame's rectangle is still empty.
    void Draw(platform::Surface& target, int32_t cameraX, int32_t cameraY) const;

    int32_t X0 = 0, Y0 = 0, Z0 = 0;  // the current flight's origin
    int32_t T = 0;                   // distance flown in the current flight
    int32_t X = 0, Y = 0, Z = 0;
    uint8_t Frame = 0;
    uint8_t Kind = 0, Style = 0;
    uint8_t DepthDivisor = 0, SpeedRange = 0, Gravity = 0;
    int32_t BounceDrop = 0;
    int16_t SpeedAdd = 0, Lift = 0;
    uint8_t Mode = 0;
    uint16_t Angle = 0;  // 0-359 drawn, then taken as radians by the sine and cosine
    int32_t Picture = -1;
    platform::Rect SourceRect{};
    uint32_t LastStep = 0;
    uint8_t FirstFlight = 1;
    int32_t Speed = 0;

private:
    void Move();
    void Land(int32_t limit);
};

}  // namespace qc
