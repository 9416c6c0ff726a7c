// TUlm_FastBlade: the quick-blade duel of mini-game kind 28. Eight arrows spin for 4 s and
// stop; the player types them with the arrow keys within 3 s. A full sequence lets the
// right fighter strike, a wrong key or the time the left one. Five sequences win, five
// failures lose.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

class TUlm_FastBlade final : public SmallGame {
public:
    TUlm_FastBlade();

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void KeyDown(uint16_t& key, uint32_t shift) override;

    void NewSequence();
    // The timed rules 1-5; true when rule 5 asked for the end (the object is then freed).
    bool CheckTimer(int32_t which);
    // The frame's rules (arms the key, the time display, the blood time); `work` may be null.
    void Step(Tqo_PlainPic* work);
    std::string TimeText() const;

    std::array<uint8_t, 8> targets{}, entered{};
    int32_t typed = 0, wins = 0, lives = 5;
    bool spinning = false, inputPhase = false, showEntered = false, keyReady = false, inputTimerOn = false,
         timeUp = false, leftStrikes = false, leftStrikeFrame = false, rightStrikes = false, rightStrikeFrame = false,
         bloodShown = false, exchangeOver = false;
    int32_t strikeSteps = 0, outcome = 0;
    bool over = false, overStampDue = true;
    float timeShown = 3.0f;
    uint32_t spinTime = 0, sequenceTime = 0, inputStart = 0, displayTime = 0, leftTime = 0, rightTime = 0,
             bloodTime = 0, overTime = 0;

private:
    void Failure(uint32_t now);

    Tqo_PlainPic background_;
    Tqo_Mem8bit left_, right_, pStop_, pAtck1_, pAtck2_, pDefe_, nStop_, nAtck1_, nAtck2_, nDefe_, bArr_, oArr_, inBg_,
        in_, blood_;
};

}  // namespace qc
