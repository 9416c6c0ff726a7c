// Twy_FlapFly: the fly-swatting game of mini-game kind 27. Fifteen flies buzz above a man
// who stabs left, up or right with the arrow keys; a stab kills every fly whose corner
// lies in that direction's zone. All fifteen within 50 seconds succeeds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

struct Twy_Fly {
    int32_t x = 0, y = 0, direction = 1;
    uint32_t turnTime = 0, flapTime = 0;
    bool dead = false, hovering = false;

    // One step of a living fly: moves it (when `move`), keeps it off the walls and returns
    // the cell to draw (empty on the frame a wing beat restarts).
    TRect MoveAndDraw(bool move, uint32_t now);
    // One step of a dead fly; the cell to draw (empty once it has fallen off).
    TRect DrawFalling();
    static bool InZone(const TRect& zone, int32_t x, int32_t y) {
        return x >= zone.Left && x < zone.Right && y >= zone.Top && y < zone.Bottom;
    }
};

class Twy_FlapFly final : public SmallGame {
public:
    static constexpr std::array<TRect, 3> kZones = {TRect{75, 40, 113, 76}, TRect{245, 7, 283, 43},
                                                    TRect{475, 45, 513, 81}};

    Twy_FlapFly();

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void KeyDown(uint16_t& key, uint32_t shift) override;
    void KeyUp(uint16_t& key, uint32_t shift) override;

    void Reset();
    // The frame's rules and drawing; `work` may be null. True when the end was asked for
    // (the object is then freed).
    bool Step(Tqo_PlainPic* work);
    // The clock line's text and colour (empty once every fly is dead).
    std::string ClockText(int32_t& colour) const;

    std::array<Twy_Fly, 15> flies{};
    int32_t fliesTotal = 15, fliesLeft = 15, pose = 0, hitEffect = 0;
    uint32_t startTime = 0, stabTime = 0, doneTime = 0;
    bool keyReleased = true;

private:
    Tqo_PlainPic background_;
    Tqo_Mem8bit man_, manL_, manU_, manR_, hit_, show_, fly_;
};

}  // namespace qc
