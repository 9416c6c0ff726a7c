// Tzil_OddEvenGame: the odd-even dice of a map event (mini-game kind 21). The player picks
// odd or even, throws, watches the two dice roll for 13 steps of 200 ms and sees whether
// the parity of their sum was guessed; the result goes to the event that started the game,
// nothing of the bet to the server. The game ends 3 s after the result, or at once when
// the player leaves.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/stopwatch.h"

namespace qc {

class Tzil_OddEvenGame final : public SmallGame {
public:
    static constexpr uint32_t kStepMs = 200, kEndDelayMs = 3000;

    Tzil_OddEvenGame();

    void Draw(Tqo_PlainPic& work, int32_t, int32_t) override { DrawGame(work); }
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    void DrawGame(Tqo_PlainPic& work);
    // 1 when the sum of the two dice is even, else 0.
    static int32_t IsEvenSum(int32_t die1, int32_t die2) { return (die1 + die2) % 2 == 0 ? 1 : 0; }

    // Looks of the buttons and choices (the button looks are never cleared).
    bool ThrowPressed = false, LeavePressed = false, OddLook = false, EvenLook = false;
    bool ThrowRequested = false, LeaveRequested = false;
    int32_t Choice = 0;  // 0 odd, 1 even
    bool Chosen = false, Rolling = false;
    int32_t Frame = 0, Steps = 0;
    std::array<int32_t, 2> Dice{};  // 0 to 5 each
    bool Finished = false;
    uint32_t ResultTick = 0;

private:
    void Load();

    TvyTime timer_;
    Tqo_PlainPic background_;
    std::array<Tqo_Mem8bit, 6> faces_;
    std::array<Tqo_Mem8bit, 13> roll_;  // frame 0 is never shown
    std::array<Tqo_Mem8bit, 2> throwButton_, leaveButton_;  // normal, pressed
};

}  // namespace qc
