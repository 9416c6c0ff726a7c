// TFerla_FindError: the spot-the-difference game of mini-game kind 32. Two copies of a
// picture stand side by side; the player clicks the changed patches on the right copy.
// Five levels of 3, 5, 7, 9 and 11 differences on pictures drawn from fifteen; five
// chances and three hints for the whole game; 99 seconds from the first click.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "games/arcade/mav_number.h"

namespace qc {

struct TFindErrorSlot {
    int32_t spot = 0;
    bool toFind = false;
    int32_t patchW = 0, patchH = 0;  // the patch picture's size
    Tqo_Mem8bit patch;
};

struct TFindErrorMiss {
    int32_t x = 0, y = 0, frames = 0;
};

// Whether the hint circle shows `since` ms after the hint was asked for: three blinks,
// 0-250, 500-750 and 1,000-1,250 ms.
bool FindErrorHintShown(uint32_t since);

class TFerla_FindError final : public SmallGame {
public:
    TFerla_FindError();

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    void LoadLevel();
    void UseHint();
    int32_t SlotOfDifference(int32_t spot) const;
    // The frame's rules (clock, outcome, end); `work` may be null. True when the end was
    // asked for (the object is then freed).
    bool Step(Tqo_PlainPic* work);

    uint8_t state = 0;  // 0 instructions, 1 playing, 2 lost, 3 won, 4 time out
    bool decided = false;
    int32_t levelsLeft = 4, loadedLevel = 0;
    std::array<bool, 16> pictureUsed{};
    int32_t pictureIndex = 0;
    std::array<bool, 20> spotChosen{};
    int32_t slotsMax = 0, remaining = 0;
    std::array<TFindErrorSlot, 11> slots{};
    std::array<int32_t, 11> foundOrder{};
    int32_t chances = 4, tokens = 2;
    std::array<TFindErrorMiss, 5> missMarks{};
    int32_t lastMiss = -1;
    int32_t hintX = 0, hintY = 0;
    uint32_t hintTime = 0, startTime = 0, decidedTime = 0;
    int32_t secondsLeft = 99;
    // The sizes of the level picture, the token and the two marks, as loaded.
    int32_t levelW = 0, levelH = 0, tokenW = 0, tokenH = 0, foundW = 0, foundH = 0, missW = 0, missH = 0;

private:
    Tqo_PlainPic background_;
    Tqo_Mem8bit chance_, found_, miss_, level_, token_, remainingMark_;
    TMav_Number number_;
};

}  // namespace qc
