// TMav_Paper: the paper-cutting game of mini-game kinds 6, 26, 51 and 63. Holding the left
// button sweeps a blade up and down beside a stack of ten sheets; releasing it cuts one
// sheet when the blade's cutting line is on the stack and loses when it is beside it. Ten
// sheets must be cut within 60 seconds; the result is the number cut. Kind 51 sends the
// paper game's request and kind 63 the contest result 3 s after the outcome.
#pragma once

#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "games/arcade/mav_number.h"
#include "scene/small_game_result.h"

namespace qc {

class TMav_Paper final : public SmallGame, public SmallGameResultSource {
public:
    static constexpr int32_t kTop = 118, kBottom = 339;

    // `level` is the host's N (1-40); the sheets are 17 - N pixels thick.
    TMav_Paper(int32_t kind, int32_t level);

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    bool HoldsResult(int32_t result) const override;

    // Kind 6's N by the level of martial art 3202.
    static int32_t LevelOfArt();
    // N as the game takes it: 1 to 16, so that a sheet is at least one pixel thick.
    static int32_t ClampLevel(int32_t n) { return n < 1 ? 1 : n > 16 ? 16 : n; }

    int32_t kind = 6;
    int32_t sheetsLeft = 10;
    uint16_t thickness = 16;
    int16_t countdown = 62;
    uint32_t countdownStamp = 0;
    uint16_t waitFrame = 1;
    uint32_t waitStamp = 0;
    uint16_t cutFrameA = 1, cutFrameB = 1;
    uint32_t cutStampA = 0, cutStampB = 0;
    uint32_t endStamp = 0;
    bool cutting = false, lost = false, held = false, started = false;
    TRect stackSource;
    int32_t stackTop = 0, stackBottom = 0;
    int32_t bladeY = kTop, sweepBaseY = kTop;
    uint32_t sweepStamp = 0;
    bool sweepingUp = false;
    int32_t judgeLatch = 0;

private:
    void SetResult(int32_t result);
    void Play(uint32_t now);
    void DrawAnimations(Tqo_PlainPic& work, uint32_t now);

    Tqo_PlainPic background_;
    Tqo_Mem8bit udFrame_, lrFrame_, stand_, blade_, wait_, bigCut_, cut05_, loss_, won_;
    TMav_Number number_;
    // The guarded copy of the result: the result mixed with a key drawn at the start.
    uint32_t guardKey_ = 0, guarded_ = 0;
};

}  // namespace qc
