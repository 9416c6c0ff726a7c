// The jumping damage numbers of the sea headquarters' battle: up to six digits that leap
// one after the other above a facility (or the headquarters building) for two seconds.
#pragma once

#include <array>
#include <cstdint>

#include "engine/picture/plain_pic.h"

namespace qc {


// One digit of a jumping number: its map place, its cell of the digit strip and its frame
// of the jump (0-21).
struct THoj_SingleNumJump {
    int32_t X = 0, Y = 0;
    TRect Source{};
    int32_t Frame = 0;
};

class THoj_HitNumJump {
public:
    static constexpr uint32_t kMaxValue = 999999;
    static constexpr uint32_t kShowMs = 2000;
    // Pixels a digit is lifted in each frame of its jump.
    static int32_t Height(int32_t frame);

    // Shows the value from (x, y): the units at x + 60, each higher digit 15 pixels to the
    // left and one frame ahead. Values above 999,999 show 999,999 (six digits).
    void Show(uint32_t value, int32_t x, int32_t y);
    // The first call stamps the start; more than 2 s after it the display is finished and
    // draws nothing. Digits come from the strip "613" when the picture digits are on, else
    // as text.
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target, uint32_t now);

    uint32_t Value = 0;
    bool Finished = false;
    uint32_t StartTime = 0;
    uint8_t DigitCount = 0;
    std::array<THoj_SingleNumJump, 6> Digits{};
};

}  // namespace qc
