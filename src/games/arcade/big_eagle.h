// TBigEagle: the ride-the-eagle game of mini-game kind 8. Three eagles fly at three
// heights; a left click makes the rider jump up to the eagle above. Reaching the top one
// clears a stage (the valley scrolls and the eagles rotate); nine stages win. Ten lives,
// 121 seconds; the stages cleared are the result.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

struct TEagleSlot {
    int32_t x = 0, y = 0;
    uint8_t type = 1;
    int16_t speed = 0, leftBound = -10, rightBound = 480;
    bool movingLeft = false, movingRight = true, hasRider = false;
    uint32_t lastDraw = 0, lastMove = 0;
};

class TBigEagle final : public SmallGame {
public:
    TBigEagle();

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    // The rules of a drawn frame (scrolling, stage change, final flight, rider state);
    // `work` may be null.
    void Step(Tqo_PlainPic* work);
    // The rider's rise per step `t` ms into a jump (positive while he rises).
    static double JumpRise(uint32_t t) { return t * 5.4 * 0.007 - double(t) * t * 0.006 * 0.005; }
    void SetStageTypes();
    // The stage text: stages cleared, then "/9".
    std::string StageText() const;

    int32_t riderX = 295, riderY = 350;
    bool riderFacesLeft = false, riderFacesRight = true;
    uint8_t riderState = 1;
    bool jumping = false, falling = false;
    uint32_t jumpStamp = 0;
    uint8_t stage = 1, lives = 10;
    int16_t secondsLeft = 121;
    int32_t scrollTop = 480, scrollDone = 0;
    uint8_t scrollSpeed = 18;
    bool bgPhase = true;
    uint8_t eagleFrame = 1, fallFrame = 1;
    bool stageChange = false, lost = false, won = false;
    uint32_t animStamp = 0, endStamp = 0, fallFrameStamp = 0, scrollStepStamp = 0, countdownStamp = 0;
    std::array<TEagleSlot, 4> slots{};

private:
    void DrawSlot(Tqo_PlainPic* work, TEagleSlot& s, uint32_t now);
    void DrawEagles(Tqo_PlainPic* work, uint32_t now);
    bool StepStageScroll(uint32_t now);
    void FinalFlight(Tqo_PlainPic* work, uint32_t now);
    void DrawRider(Tqo_PlainPic& work, uint32_t now);

    std::array<Tqo_PlainPic, 3> backgrounds_;
    Tqo_Mem8bit eaglePic_, riderPic_, upDown_, leftRight_;
};

}  // namespace qc
