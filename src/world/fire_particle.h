// TMav_Fire: one particle of a firework burst. It starts at a map point, flies out in one
// of sixteen directions, slows, sinks and fades; the burst that owns it passes the burst's
// age (in frames) to every update, so where a particle stands depends on the age alone.
#pragma once

#include <cstdint>

namespace qc {

namespace platform {
class Surface;
}

class TMav_Fire {
public:
    // kind 1-5 (the colour), size 1-5 (how far it flies), the launch point in map pixels.
    TMav_Fire(uint8_t kind, uint8_t size, int32_t mapX, int32_t mapY);

    // What the burst's launcher adjusts: the per-update step of the travel, the value added
    // to it at launch, the term that lifts the trajectory and the motion mode (0 a plain
    // spray, 1 a spray that falls faster, 2 a spray that twinkles).
    int32_t Speed = 0;
    int16_t Boost = 0;
    int16_t Lift = 0;
    uint8_t MotionMode = 0;

    // Advances the particle to the burst's age; at most every 30 ms of the game tick.
    void Update(int32_t age);
    // Draws the particle onto the frame (camera = the view's top-left map point).
    void Draw(platform::Surface& target, int32_t cameraX, int32_t cameraY) const;

    int32_t MapX() const { return x_; }
    int32_t MapY() const { return y_; }
    int32_t Age() const { return age_; }

private:
    int32_t originX_, originY_;
    int32_t x_, y_;
    int32_t dirX_, dirY_;  // direction, scaled by 256
    int32_t age_ = 0;
    uint32_t lastUpdate_ = 0;
    bool updated_ = false;
    uint8_t kind_;
};

}  // namespace qc
