// Two effects the ship manager keeps: TMav_BoatFire, a fire burning on the deck of the
// own ship while it burns (a looping flame strip added to the frame, with a flickering
// glow under it), and TMav_SeaRain, one tile of the rain falling around the own ship
// (five pictures in a loop, drawn at a screen point). Both step while they are drawn.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "features/sea/mav_boatmanager.h"

namespace qc {

class Tqo_Mem8bit;

class TMav_BoatFire final : public SeaObject {
public:
    // Kind 1 ("Ammu02", 230 x 210 frames, looping 4-12) or 2 ("Ammu03", 250 x 210,
    // looping 8-16); another kind is a range error.
    explicit TMav_BoatFire(int32_t kind);
    // A frame every 100 ms within the loop, the glow's phase every 250 ms; nothing while
    // hidden.
    void Animate(uint32_t now);
    // Animates, adds the frame at (x - camera x, y - camera y) and blends the manager's
    // large glow ("AFire" + phase + 1) by the larger channel 50 pixels below.
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) override;

    int16_t FrameWidth = 0, FrameHeight = 0;
    uint32_t LastFrameTime = 0, LastGlowTime = 0;
    uint8_t Frame = 0, GlowPhase = 0, FirstFrame = 0, LastFrame = 0;
    bool Hidden = false;

private:
    std::shared_ptr<const Tqo_Mem8bit> picture_;
};

class TMav_SeaRain final : public SeaObject {
public:
    TMav_SeaRain();
    // A picture every 60 ms, back to the first after the fifth.
    void Animate(uint32_t now);
    // Animates, then adds the picture at its screen point (the camera does not move it).
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) override;

    static constexpr uint8_t kLastFrame = 4;
    uint32_t LastFrameTime = 0;
    uint8_t Frame = 0;

private:
    std::array<std::shared_ptr<const Tqo_Mem8bit>, 5> pictures_;
};

}  // namespace qc
