/*
 * Plays a match of rounds as a state machine of flags and time stamps. Run advances the timers,
 * while Step, reached through Draw, paints the frame and also sets flags that Run and KeyDown wait
 * for. A round goes from spinning arrows to typing, then to a strike by one fighter and a blood
 * display whose expiry sets exchangeOver. Run then starts the next round or stores the result.
 * Both must keep being called: without Step no key is accepted and no strike brings a round to its
 * end.
 */
#include "games/arcade/ulm_fastblade.h"

#include <cstdio>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"

namespace qc {

TUlm_FastBlade::TUlm_FastBlade() {
    LoadArcadeBackground("pic\\MavGB3.mrg", "QKBG", 640, 480, background_);
    {
        Tqo_MrgFile a("pic\\MavGame4.mrg");
        LoadArcadeSprite(a, "QKLeft", left_);
        LoadArcadeSprite(a, "QKRight", right_);
        LoadArcadeSprite(a, "QKPStop", pStop_);
        LoadArcadeSprite(a, "QKPAtck1", pAtck1_);
        LoadArcadeSprite(a, "QKPAtck2", pAtck2_);
        LoadArcadeSprite(a, "QKPDefe", pDefe_);
        LoadArcadeSprite(a, "QKNStop", nStop_);
        LoadArcadeSprite(a, "QKNAtck1", nAtck1_);
        LoadArcadeSprite(a, "QKNAtck2", nAtck2_);
        LoadArcadeSprite(a, "QKNDefe", nDefe_);
        LoadArcadeSprite(a, "QKBarr", bArr_);
        LoadArcadeSprite(a, "QKOarr", oArr_);
        LoadArcadeSprite(a, "QKInBG", inBg_);
        LoadArcadeSprite(a, "QKIN", in_);
        LoadArcadeSprite(a, "QKBlood", blood_);
    }
    spinTime = leftTime = sequenceTime = TickNow();
    NewSequence();
}

// Values 0 to 3 mean up, down, left and right, as KeyDown maps them, and also pick the 50-pixel
// column in the arrow strips. Once the match is decided no new arrows are drawn.
void TUlm_FastBlade::NewSequence() {
    if (wins != 5 && lives != 0) {
        for (uint8_t& t : targets) t = static_cast<uint8_t>(Random().Next(4));
        spinning = true;
    } else {
        spinning = false;
    }
}

// Shared by a wrong key and an expired time. Stamping leftTime makes the left fighter hold its
// first pose for more than 250 ms before the first hit. The typed count stays as it is until Run
// starts the next round.
void TUlm_FastBlade::Failure(uint32_t now) {
    leftStrikes = true;
    inputPhase = showEntered = keyReady = false;
    --lives;
    leftTime = now;
    LogInfo("quick blade: failure, lives " + std::to_string(lives));
}

void TUlm_FastBlade::KeyDown(uint16_t& key, uint32_t) {
    // Step raises keyReady and each correct key drops it, so at most one correct key is taken per
    // drawn frame. The test on typed keeps the index below within the eight entries.
    if (!keyReady || typed > 7) return;
    int32_t code = -1;
    switch (key) {
    case 38: code = 0; break;
    case 40: code = 1; break;
    case 37: code = 2; break;
    case 39: code = 3; break;
    default: return;
    }
    if (code == targets[static_cast<size_t>(typed)]) {
        entered[static_cast<size_t>(typed)] = static_cast<uint8_t>(code);
        ++typed;
        showEntered = true;
        keyReady = false;
        if (typed == 8) {
            // The input timer has to stop here, or rule 3 could turn a completed sequence into a
            // failure while the strike is still playing.
            inputTimerOn = keyReady = leftStrikes = inputPhase = showEntered = false;
            rightStrikes = true;
            ++wins;
            LogInfo("quick blade: sequence complete, wins " + std::to_string(wins));
        }
        return;
    }
    inputTimerOn = leftStrikeFrame = false;
    Failure(TickNow());
}

bool TUlm_FastBlade::CheckTimer(int32_t which) {
    const uint32_t now = TickNow();
    switch (which) {
    case 1:
    case 2: {
        bool& strikes = which == 1 ? leftStrikes : rightStrikes;
        bool& frame = which == 1 ? leftStrikeFrame : rightStrikeFrame;
        uint32_t& stamp = which == 1 ? leftTime : rightTime;
        if (frame && now - stamp > 250) {
            strikes = frame = false;
            ++strikeSteps;
            stamp = now;
        } else if (!frame && now - stamp > 250) {
            frame = true;
            stamp = now;
            ++strikeSteps;
        }
        // strikeSteps counts pose changes: odd values enter the hit pose, even values leave it. At
        // 2 and 4 the strike is switched on again and at 6 it stays off, so one strike shows three
        // hits. Both fighters share the count, and Run zeroes it between rounds.
        if (strikeSteps == 2 || strikeSteps == 4) {
            frame = false;
            strikes = true;
        }
        return false;
    }
    case 3:
        if (now - inputStart > 3000) {
            keyReady = false;
            timeUp = true;
            inputTimerOn = false;
        }
        return false;
    case 4:
        // Step renews bloodTime in each frame that shows a hit. The pauses between hits are far
        // shorter than a second, so this normally expires only after the third hit.
        if (now - bloodTime > 1000) {
            exchangeOver = true;
            bloodShown = false;
        }
        return false;
    case 5:
        if (now - overTime <= 3000) return false;
        if (SceneCtrl()) SceneCtrl()->EndSmallGame();
        return true;
    default:
        return false;
    }
}

void TUlm_FastBlade::Run(int32_t, int32_t) {
    const uint32_t now = TickNow();
    if (spinning) {
        if (now - spinTime > 60) {
            for (uint8_t& t : targets) t = static_cast<uint8_t>((t + 1) % 4);
            spinTime = now;
        }
        // These stamps follow the clock during the spin, so the 3000 ms for typing count from the
        // last spinning tick and not from the start of the round.
        inputStart = displayTime = now;
        inputTimerOn = true;
    }
    if (now - sequenceTime > 4000) {
        spinning = false;
        sequenceTime = now;
    }
    if (leftStrikes) CheckTimer(1);
    if (rightStrikes) CheckTimer(2);
    if (inputTimerOn) {
        CheckTimer(3);
        if (!spinning) inputPhase = true;
    }
    // This must follow the block above, which can set inputPhase in the same tick that the time
    // runs out; Failure clears it again.
    if (timeUp) {
        Failure(now);
        timeUp = false;
    }
    if (bloodShown) CheckTimer(4);
    if (exchangeOver) {
        if (wins == 5 || lives == 0) {
            outcome = wins == 5 ? 1 : 2;
            over = true;
            SmallGameResult() = wins == 5 ? 1 : 0;
            leftStrikes = rightStrikes = spinning = false;
            if (wins == 5) rightStrikeFrame = false;
            // exchangeOver stays set once the match is decided, so this branch runs on every later
            // tick. Only the first may set overTime, or the three seconds before the end would
            // never pass.
            if (overStampDue) {
                overTime = now;
                overStampDue = false;
            }
        } else {
            NewSequence();
            spinning = true;
            inputPhase = leftStrikes = keyReady = rightStrikes = rightStrikeFrame = exchangeOver = inputTimerOn = false;
            sequenceTime = leftTime = now;
            typed = 0;
            strikeSteps = 0;
            timeShown = 3.0f;
        }
    }
    // The end frees this object: it is the tick's last step.
    if (over) CheckTimer(5);
}

std::string TUlm_FastBlade::TimeText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(timeShown));
    return text;
}

void TUlm_FastBlade::Step(Tqo_PlainPic* work) {
    const uint32_t now = TickNow();
    auto* font = ChineseRenderer().get();
    if (work) {
        work->Blit(74, 4, background_, 0);
        // The left bar shrinks from its left end: after 2 wins it is drawn at x 193 from source
        // column 108. The right bar is cut to 54 pixels per life.
        BlitArcadeFrame(*work, 85 + 54 * wins, 29, left_, TRect{54 * wins, 0, 269, 18});
        BlitArcadeFrame(*work, 430, 29, right_, TRect{0, 0, 54 * lives, 18});
    }
    if (inputPhase) {
        if (work) {
            BlitArcadeFrame(*work, 128, 141, inBg_, TRect{0, 0, 545, 50});
            BlitArcadeFrame(*work, 128, 141, in_, TRect{50, 0, 100, 50});
        }
        keyReady = true;
        if (now - displayTime > 80) {
            // This changes only the number on screen; the real deadline is rule 3 in CheckTimer,
            // measured from inputStart.
            timeShown -= 0.0938f;
            displayTime = now;
        }
        if (work && font) font->DrawLargeTextOnPic(364, 204, 0, 0xFFE0, 0xF800, 300, 20, TimeText(), *work, true);
    }
    if (!work) {
        // Without a picture the blood time must still be stamped as drawBlood does it, because its
        // expiry is what ends the round.
        if (leftStrikes && leftStrikeFrame) bloodShown = true, bloodTime = now;
        if (rightStrikes && rightStrikeFrame) bloodShown = true, bloodTime = now;
        return;
    }
    if (showEntered) {
        for (int32_t i = 0; i < typed; ++i) {
            const int32_t c = entered[static_cast<size_t>(i)];
            BlitArcadeFrame(*work, 128 + 71 * i, 141, oArr_, TRect{50 * c, 0, 50 * c + 50, 50});
            BlitArcadeFrame(*work, 128 + 71 * i, 141, in_, TRect{0, 0, 50, 50});
        }
        if (typed < 8) BlitArcadeFrame(*work, 128 + 71 * typed, 141, in_, TRect{50, 0, 100, 50});
    }
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t c = targets[static_cast<size_t>(i)];
        BlitArcadeFrame(*work, 128 + 71 * i, 73, bArr_, TRect{50 * c, 0, 50 * c + 50, 50});
    }
    auto drawBlood = [&](int32_t x, int32_t y) {
        for (int32_t k = 0; k < 3; ++k) BlitArcadeFrame(*work, x, y, blood_, TRect{188 * k, 0, 188 * k + 188, 204});
        bloodShown = true;
        bloodTime = now;
    };
    if (leftStrikes) {
        if (leftStrikeFrame) {
            work->Blit(114, 149, pAtck2_, 1);
            work->Blit(264, 189, nDefe_, 1);
            BlitArcadeFrame(*work, 430, 29, right_, TRect{0, 0, 54 * lives, 18});
            drawBlood(404, 194);
        } else {
            work->Blit(124, 149, pAtck1_, 1);
        }
    }
    if (rightStrikes) {
        if (rightStrikeFrame) {
            work->Blit(264, 189, nAtck2_, 1);
            work->Blit(124, 149, pDefe_, 1);
            BlitArcadeFrame(*work, 85 + 54 * wins, 29, left_, TRect{54 * wins, 0, 269, 18});
            drawBlood(194, 204);
        } else {
            work->Blit(264, 189, nAtck1_, 1);
        }
    }
    // A fighter stands idle during the opponent's wind-up and gives way to the defence pose only
    // in the hit frame.
    if (!rightStrikeFrame && !leftStrikes) work->Blit(124, 149, pStop_, 1);
    if (!rightStrikes && !leftStrikeFrame) work->Blit(264, 189, nStop_, 1);
    if (font && outcome != 0)
        font->DrawLargeTextOnPic(364, 204, 0, 31, 0xF800, 300, 20, outcome == 1 ? "Winner!" : "Loser!", *work, true);
}

void TUlm_FastBlade::Draw(Tqo_PlainPic& work, int32_t, int32_t) { Step(&work); }

}  // namespace qc
