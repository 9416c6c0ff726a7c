// Plays an arcade game object for a number of 20 ms ticks on input taken from bytes: each
// tick one event (a move, a press or release of the left or right button, a key down or
// up among the arrows, space and enter) at a point over the screen, then the game's step
// and its drawing. Used by the demo pictures' test and the arcade fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/game_tick.h"
#include "core/services/small_game_service.h"
#include "engine/picture/plain_pic.h"
#include "platform/clock.h"

namespace qc::test {

// The bytes run out: a fixed generator takes over, so every tick still has its event.
inline void DriveArcadeGame(SmallGame& game, const uint8_t* input, size_t size, int ticks, Tqo_PlainPic& work,
                            platform::ManualClock& clock) {
    static constexpr uint16_t kKeys[6] = {0x25, 0x26, 0x27, 0x28, 0x20, 0x0D};
    uint32_t fill = 2463534242u;
    size_t at = 0;
    auto next = [&]() -> uint8_t {
        if (at < size) return input[at++];
        fill ^= fill << 13, fill ^= fill >> 17, fill ^= fill << 5;
        return static_cast<uint8_t>(fill);
    };
    int32_t x = 400, y = 300;
    for (int t = 0; t < ticks; ++t) {
        clock.AdvanceMs(20);
        SetTickNow(static_cast<uint32_t>(clock.MonotonicMs()));
        const uint8_t op = next();
        x = next() * 800 / 256, y = next() * 600 / 256;
        uint16_t key = kKeys[op % 6];
        switch (op >> 5) {
        case 0: case 1: game.MouseMove(0, x, y); break;
        case 2: game.MouseDown((op & 16) ? 1 : 0, 0, x, y); break;
        case 3: game.MouseUp((op & 16) ? 1 : 0, 0, x, y); break;
        case 4: game.KeyDown(key, 0); break;
        case 5: game.KeyUp(key, 0); break;
        default: break;
        }
        game.Run(x, y);
        game.Draw(work, x, y);
    }
}

}  // namespace qc::test
