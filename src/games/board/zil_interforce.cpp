/*
 * Plays a survival round that drawing moves forward: each frame tests the fighters' levels, draws
 * them, refreshes their click boxes and then lets random fighters lose force. A press only starts
 * the round or lowers a level. A failure found in one frame shows the falling fighters from the
 * next frame on. StartTick times the round and LastDrain the loss of force.
 */
#include "games/board/zil_interforce.h"

#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"
#include "games/board/puzzle_games.h"
#include "scene/qo_scenectrl.h"

namespace qc {

namespace {

constexpr int32_t kForceCircle = 35;  // circle frames side by side

void ForceSay(Tqo_PlainPic& work, int32_t x, int32_t y, const ByteString& text) {
    PuzzleText(work, x, y, 300, 0xFFE0, text, true);
}

}  // namespace

Tzil_InterForce::Tzil_InterForce() {
    for (int32_t i = 0; i < kFighters; ++i) {
        // The fighters stand 70 apart, at 250 to 600. Their click boxes are at most 64 wide, so
        // one click cannot refill two of them.
        Fighters[static_cast<size_t>(i)].X = 250 + 70 * i;
        Fighters[static_cast<size_t>(i)].Y = 255;
    }
    try {
        Load();
    } catch (const GameError& e) {
        LogWarning(std::string("inner force pictures: ") + e.what(), "mini-game");
    }
}

void Tzil_InterForce::Load() {
    LoadArcadeBackground("pic\\MavGB3.mrg", "IFBG", 800, 600, background_);
    Tqo_MrgFile archive("pic\\MavGame4.mrg");
    for (size_t i = 0; i < standing_.size(); ++i) {
        LoadArcadeSprite(archive, ("IFMana" + std::to_string(i + 1)).c_str(), standing_[i]);
        LoadArcadeSprite(archive, ("IFManb" + std::to_string(i + 1)).c_str(), falling_[i]);
    }
    LoadArcadeSprite(archive, "IFLife", circles_);
    LoadArcadeSprite(archive, "IFMan", player_);
    LoadArcadeSprite(archive, "IFRound", round_);
}

void Tzil_InterForce::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    if (!Started) {
        // Draining counts from the first click, so reading the instructions costs no force. All
        // levels are still 0 then, so this click refills nobody.
        LastDrain = TickNow();
        Started = true;
    }
    if (Succeeded) return;
    for (Fighter& f : Fighters)
        if (PuzzlePointIn(f.Hit, x, y) && f.Level > 0) --f.Level;
}

// Raises levels by the time since the last drain: nothing up to 60 ms, one step from 61 to 179 ms,
// and d / 60 + 1 steps from 180 ms on, so d = 200 gives four. An early return leaves LastDrain
// alone, which lets short frames add up.
void Tzil_InterForce::Drain() {
    const int32_t picked = Random().Next(kFighters);
    const uint32_t now = TickNow();
    const uint32_t d = now - LastDrain;
    if (d < 61) return;
    if (d / 60 < 3) {
        ++Fighters[static_cast<size_t>(picked)].Level;
    } else {
        // A long frame drains several fighters at once; the same one may be picked again.
        for (uint32_t k = 0; k <= d / 60; ++k) ++Fighters[static_cast<size_t>(Random().Next(kFighters))].Level;
    }
    LastDrain = now;
}

void Tzil_InterForce::DrawGame(Tqo_PlainPic& work) {
    const uint32_t now = TickNow();
    PuzzleBlit(work, 80, 0, background_, false);
    if (!Started) {
        PuzzleText(work, 240, 200, 330, 0xFFE0,
                   "在每个人头上都会有一个内力圆圈，内力圆圈会随着时间渐渐减少，用滑鼠左键点击可以补充内力，在时间内没被打倒者算赢。",
                   false);
        PuzzleText(work, 280, 330, 200, 0xF81F, "请点选滑鼠开始游戏……", false);
        // Moved along in every waiting frame, so the sixty seconds start at the click and not when
        // the game opens.
        StartTick = now;
        return;
    }
    PuzzleBlit(work, 90, 255, player_);
    if (Failed) {
        for (size_t i = 0; i < Fighters.size(); ++i) {
            PuzzleBlit(work, Fighters[i].X + FallX, Fighters[i].Y + FallY, falling_[i]);
            // The offsets are shared by all six and change inside the loop: the first fighter is
            // drawn at +15, +10, the second at +16, +2, and the next frame starts at +21, -38.
            ++FallX;
            FallY -= 8;
        }
        ForceSay(work, 325, 250, "闯关失败");
        // The leave sequence frees this game: nothing of it runs after.
        if (now - FailTick > kEndShownMs) return PuzzleLeave();
    }
    // The time left stays on the screen under the failure text as well.
    if (!Succeeded) ForceSay(work, 380, 10, ByteString(std::to_string(PuzzleSecondsLeft(60, StartTick, now))));
    if (Failed) return;
    // The parity of the tick picks one of two poses, which makes the figures tremble; the click
    // box follows the pose.
    const bool odd = (now & 1u) != 0;
    PuzzleBlit(work, 192, 259, round_, odd ? TRect{63, 0, 128, 63} : TRect{0, 0, 63, 63});
    for (size_t i = 0; i < Fighters.size(); ++i) {
        Fighter& f = Fighters[i];
        // Tested before the circle is drawn, so only levels 0 to 15 reach the strip, whose last
        // frame starts at 35 * 15 = 525.
        if (f.Level > kDownLevel) {
            Failed = true;
            FailTick = now;
            SmallGameResult() = 0;
            return;
        }
        const int32_t x = odd ? f.X : f.X + 3;
        PuzzleBlit(work, x, f.Y, standing_[i]);
        f.Hit = odd ? TRect{f.X + 22, f.Y, f.X + 86, f.Y + 150} : TRect{f.X + 25, f.Y, f.X + 86, f.Y + 150};
        const int32_t frame = kForceCircle * f.Level;
        PuzzleBlit(work, x + 42, f.Y - 45, circles_, TRect{frame, 0, frame + kForceCircle, kForceCircle});
    }
    if (!Succeeded) Drain();
    if (now - StartTick > kPlayMs) {
        Succeeded = true;
        SmallGameResult() = 1;
        ForceSay(work, 325, 250, "闯关成功");
        // Reached in every frame after the time is up, so the six seconds depend on BeginInterval
        // not restarting a running period.
        successTimer_.BeginInterval();
        if (successTimer_.IsElapsed(kEndShownMs)) PuzzleLeave();
    }
}

}  // namespace qc
