/*
 * Plays the paper-cutting game as a clock-driven loop. The mouse calls only set held; Run counts
 * down, detects the time-out and calls Play, which sweeps the blade while held is set and judges
 * the cut after the release. judgeLatch links the two: sweeping clears it and a cut sets it, so
 * one press gives at most one cut. Each outcome goes through SetResult and stamps endStamp, from
 * which Run waits 3 s before ending the game. Draw paints that state and steps the animations.
 */
#include "games/arcade/mav_paper.h"

#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "engine/sound/sound_player.h"
#include "games/arcade/arcade_pictures.h"
#include "net/out_arcade.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "windows/contest_fields.h"
#include "world/qo_role.h"

namespace qc {

TMav_Paper::TMav_Paper(int32_t gameKind, int32_t level) : kind(gameKind) {
    LoadArcadeBackground("pic\\MavGB.mrg", "CutPaper", 640, 480, background_);
    {
        Tqo_MrgFile a("pic\\MavGame.mrg");
        LoadArcadeSprite(a, "UDframe", udFrame_);
        LoadArcadeSprite(a, "LRframe", lrFrame_);
        LoadArcadeSprite(a, "Cut03", stand_);
        LoadArcadeSprite(a, "Cut06", blade_);
        LoadArcadeSprite(a, "WaitCut", wait_);
        LoadArcadeSprite(a, "BigCut", bigCut_);
        LoadArcadeSprite(a, "Cut05", cut05_);
        LoadArcadeSprite(a, IsSimplifiedChinese(false) ? "Cut01" : "Cut02", loss_);
        LoadArcadeSprite(a, "Cut04", won_);
    }
    number_.x = 364;
    number_.y = 24;
    // The host may pass N up to 40; beyond 16 a sheet would have no (or a negative)
    // thickness, so N is kept to 1-16.
    thickness = static_cast<uint16_t>(17 - ClampLevel(level));
    // At N = 1 a sheet is 16 pixels thick and the stack 180 high, with its top at 127 + 20 = 147
    // and its bottom at 327. The extra 20 pixels are what remains after ten cuts.
    const int32_t stackHeight = 10 * thickness + 20;
    stackSource = TRect{43, 7, 70, 7 + stackHeight};
    stackTop = 127 + (221 - stackHeight) / 2;
    stackBottom = stackTop + stackHeight;
    const uint32_t now = TickNow();
    countdownStamp = waitStamp = sweepStamp = now;
    // The lowest bit is forced on so that the key is never 0 and the mixed copy differs from the
    // plain result.
    guardKey_ = static_cast<uint32_t>(Random().Next(0x7FFFFFFF)) | 1u;
    guarded_ = guardKey_;  // a result of 0
}

// Levels wrap at 40: 0 gives 1, 39 gives 40, 40 gives 1 again and 48 gives 9, while 49 and up give
// a fixed 10. Without an own role the level counts as 0. The constructor clamps N to 16 later.
int32_t TMav_Paper::LevelOfArt() {
    const Tqo_Role* own = OwnRole();
    const int32_t level = own ? own->GetMartialArtLevel(3202) : 0;
    if (level >= 49) return 10;
    return 1 + level % 40;
}

// Both copies must change together; writing SmallGameResult alone would make HoldsResult refuse
// kind 6's result.
void TMav_Paper::SetResult(int32_t result) {
    SmallGameResult() = result;
    guarded_ = static_cast<uint32_t>(result) ^ guardKey_;
}

// Only kind 6's result is held against the guarded copy: the end gives a game master a
// fixed result for kind 26, which the copy of the sheets cut would refuse.
bool TMav_Paper::HoldsResult(int32_t result) const {
    return kind != 6 || (static_cast<uint32_t>(result) ^ guardKey_) == guarded_;
}

void TMav_Paper::MouseDown(int32_t, uint32_t, int32_t, int32_t) {
    if (started) held = true;
}

void TMav_Paper::MouseUp(int32_t, uint32_t, int32_t, int32_t) { held = false; }

void TMav_Paper::Run(int32_t, int32_t) {
    const uint32_t now = TickNow();
    if ((lost || sheetsLeft == 0) && now - endStamp > 3000) {
        if (kind == 51) {
            if (OwnRole()) OwnRole()->UseFirstItemOfId(1, 58664);
            if (MsgSender()) SendContestRequest(*MsgSender(), 55, lost ? "\x02" : "\x01");
        }
        if (kind == 63 && ControlBarContest().Mode == 3 && MsgSender())
            SendArcadeGameResult(*MsgSender(), ControlBarContest().Values, lost);
        // The host frees this object in the call: nothing of it is touched afterwards.
        if (SceneCtrl()) SceneCtrl()->EndSmallGame();
        return;
    }
    // Counts from 62 down to -1, so that 0 still gets its own second. The first two steps are the
    // time to get ready, and play starts at 60.
    if (now - countdownStamp > 1000 && countdown >= 0 && !lost && sheetsLeft > 0) {
        --countdown;
        countdownStamp = now;
    }
    if (countdown < 61 && !started) {
        // A set latch keeps Play from judging the resting blade before the first press.
        judgeLatch = 1;
        started = true;
    }
    if (countdown < 0 && sheetsLeft > 0 && !lost) {
        lost = true;
        SetResult(10 - sheetsLeft);
        endStamp = now;
        LogInfo("paper cutting: time out after " + std::to_string(10 - sheetsLeft) + " sheets");
    }
    if (countdown >= 0 && sheetsLeft > 0 && !lost && started) Play(now);
}

void TMav_Paper::Play(uint32_t now) {
    if (held) {
        // The blade moves 0.56 pixels per millisecond: 100 ms gives 56 pixels, and the full 221
        // take about 0.4 s. Measuring from a base and a stamp keeps the speed independent of the
        // frame rate, so each turn has to reset both.
        const int32_t distance = static_cast<int32_t>((now - sweepStamp) * 8 * 0.07);
        if (sweepingUp) {
            bladeY = sweepBaseY - distance;
            if (bladeY < kTop) {
                bladeY = sweepBaseY = kTop;
                sweepingUp = false;
                sweepStamp = now;
            }
        } else {
            bladeY = sweepBaseY + distance;
            if (bladeY > kBottom) {
                bladeY = sweepBaseY = kBottom;
                sweepingUp = true;
                sweepStamp = now;
            }
        }
        judgeLatch = 0;
        return;
    }
    if (judgeLatch != 0) return;
    const int32_t line = bladeY + 7;
    if (line < stackTop || line > stackBottom) {
        lost = true;
        PlaySoundEffect("sg01", true);
        SetResult(10 - sheetsLeft);
        endStamp = now;
        LogInfo("paper cutting: a miss after " + std::to_string(10 - sheetsLeft) + " sheets");
    } else {
        // The line is well above 0 here, so this sets the latch and the same release cannot cut
        // twice.
        judgeLatch = line;
        cutting = true;
        cutStampA = cutStampB = now;
        cutFrameA = cutFrameB = 1;
        stackTop += thickness;
        stackSource.Bottom -= thickness;
        if (line < stackTop) bladeY = stackTop;
        --sheetsLeft;
        LogInfo("paper cutting: sheet " + std::to_string(10 - sheetsLeft) + " cut");
        if (sheetsLeft == 0) {
            SetResult(10);
            endStamp = now;
            if (countdown > 0) PlaySoundEffect("sg17", true);
        }
    }
    sweepBaseY = bladeY;
    sweepStamp = now;
}

void TMav_Paper::DrawAnimations(Tqo_PlainPic& work, uint32_t now) {
    if (!cutting) {
        if (now - waitStamp > 220) {
            waitFrame = static_cast<uint16_t>(waitFrame % 4 + 1);
            waitStamp = now;
        }
        BlitArcadeFrame(work, 313, 213, wait_, TRect{(waitFrame - 1) * 390, 0, waitFrame * 390, 260});
        return;
    }
    if (now - cutStampA > 100 && cutFrameA < 3) {
        if (cutFrameA == 1) PlaySoundEffect("sg03", true);
        ++cutFrameA;
    }
    static constexpr int32_t kBigX[4] = {0, 85, 221, 365};
    int32_t x = kBigX[cutFrameA], y = 173;
    TRect big{(cutFrameA - 1) * 360, 0, cutFrameA * 360, 300};
    // At x 365 the 360-wide frame would reach 725, past the background's right edge at 714.
    if (cutFrameA == 3) ClipToGameArea(x, y, big);
    BlitArcadeFrame(work, x, y, bigCut_, big);
    if (cutFrameA <= 1) return;
    if (now - cutStampB > 125) {
        ++cutFrameB;
        cutStampB = now;
    }
    if (cutFrameB > 4) {
        cutting = false;
        return;
    }
    static constexpr int32_t kCutX[5] = {0, 313, 419, 493, 511};
    BlitArcadeFrame(work, kCutX[cutFrameB], 63, cut05_, TRect{(cutFrameB - 1) * 192, 0, cutFrameB * 192, 212});
}

void TMav_Paper::Draw(Tqo_PlainPic& work, int32_t, int32_t) {
    const uint32_t now = TickNow();
    work.Blit(74, 4, background_, 0);
    BlitArcadeFrame(work, 109, 124, stand_, TRect{2, 0, 42, 236});
    if (countdown <= 60) number_.Draw(work, countdown);
    // Stack and blade are kept in game-area coordinates; the 4 added here is the area's top on the
    // screen.
    BlitArcadeFrame(work, 115, stackTop + 4, stand_, stackSource);
    BlitArcadeFrame(work, 151, bladeY + 4, blade_, TRect{0, 0, 37, 13});
    if (lost || (countdown < 0 && sheetsLeft > 0)) work.Blit(254, 112, loss_, 1);
    if (sheetsLeft == 0) work.Blit(254, 112, won_, 1);
    if (ChineseRenderer()) {
        if (!started)
            ChineseRenderer()->DrawTextOnPic(324, 224, 0, 0xFFFF, 0xF800, 300, 20, "狂削十片纸张，预备...", work, true);
        else
            // "第": it had come through as "材", the same bytes in the other script.
            ChineseRenderer()->DrawTextOnPic(99, 364, 0, 0xFFFF, 0xF800, 300, 20,
                                             "第 " + std::to_string(sheetsLeft) + " 片", work, true);
    }
    DrawAnimations(work, now);
    // The border comes last so that it covers whatever reaches the edges.
    BlitArcadeFrame(work, 74, 4, lrFrame_, TRect{0, 0, 11, 480});
    BlitArcadeFrame(work, 703, 4, lrFrame_, TRect{11, 0, 22, 480});
    BlitArcadeFrame(work, 85, 4, udFrame_, TRect{0, 0, 618, 11});
    BlitArcadeFrame(work, 85, 473, udFrame_, TRect{0, 11, 618, 22});
}

}  // namespace qc
