/*
 * Runs a fight as timed states that drawing moves forward: the assassin approaches in four steps,
 * winds up, strikes and is replaced, while the player runs, cuts or jumps. Presses set the flags,
 * ticks and kill count that the next frame reads. The two sides meet in PlayerHit, raised by the
 * strike and cleared by landing from a jump, and in Struck, which ends the chance of a kill. The
 * assassin is handled before the player and the win check comes last, so a loss found in the same
 * frame takes precedence.
 */
#include "games/board/zil_killassassin.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"
#include "games/board/puzzle_games.h"
#include "net/out_arcade.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "windows/contest_fields.h"

namespace qc {

namespace {

// The halves of frame 5 (wind-up left, strike right), by assassin kind.
constexpr std::array<Tzil_KillAssassin::Point, 3> kStrikeHalves{{{421, 215}, {404, 266}, {323, 264}}};
// Added to the position of the assassin's current frame, by assassin kind.
constexpr std::array<Tzil_KillAssassin::Point, 3> kBloodOffsets{{{300, 0}, {250, 25}, {200, 25}}};
constexpr TRect kBloodFrame{0, 0, 144, 94}, kBloodFrame2{144, 0, 288, 94};
// Y shrinks upwards, so this lies far above the screen; a jump rises until Y reaches it, then
// falls.
constexpr int32_t kJumpTop = -2783;

struct AssassinCut {
    size_t picture;  // index into "Killer" 1 to 5
    TRect part;
    int32_t dy;
};
// Indexed by assassin kind: kind 0 uses index 2, "Killer3", from column 488 on, drawn 250 above
// the player's Y.
constexpr std::array<AssassinCut, 3> kCuts{{{2, {488, 0, 976, 478}, -250}, {4, {618, 0, 1236, 228}, 45},
                                            {3, {588, 0, 1176, 350}, -80}}};

void AssassinSay(Tqo_PlainPic& work, int32_t x, int32_t y, const ByteString& text) {
    PuzzleText(work, x, y, 300, 0xFFE0, text, true);
}

}  // namespace

// GameKind is kept for End, which picks the way out by it. Kind is the current assassin, 0 to 2,
// and is drawn again for each new one.
Tzil_KillAssassin::Tzil_KillAssassin(int32_t kind) : GameKind(kind), Kind(Random().Next(3)) {
    try {
        Load();
    } catch (const GameError& e) {
        LogWarning(std::string("assassin run pictures: ") + e.what(), "mini-game");
    }
}

void Tzil_KillAssassin::Load() {
    LoadArcadeBackground("pic\\MavGB3.mrg", "KABG", 800, 600, background_);
    for (size_t i = 0; i < roads_.size(); ++i)
        LoadArcadeBackground("pic\\MavGB3.mrg", ("BGMove" + std::to_string(i + 1)).c_str(), 800, 600, roads_[i]);
    Tqo_MrgFile archive("pic\\MavGame4.mrg");
    for (size_t i = 0; i < killer_.size(); ++i) LoadArcadeSprite(archive, ("Killer" + std::to_string(i + 1)).c_str(), killer_[i]);
    static constexpr std::array<const char*, 3> kNames{"Assa", "Assb", "Assc"};
    for (size_t k = 0; k < assassins_.size(); ++k)
        for (size_t f = 0; f < assassins_[k].size(); ++f)
            LoadArcadeSprite(archive, (kNames[k] + std::to_string(f + 1)).c_str(), assassins_[k][f]);
    LoadArcadeSprite(archive, "HideW", weapon_);
    LoadArcadeSprite(archive, "Blooding", blood_);
}

// The box is relative to the place of frame 5, so it moves with that entry of kFramePositions.
// Kind 2 has none: it cannot be cut down, and the player has to jump.
TRect Tzil_KillAssassin::KillRect(int32_t assassinKind) {
    const Point p = kFramePositions[static_cast<size_t>(assassinKind)][4];
    if (assassinKind == 0) return TRect{p.X + 245, p.Y + 40, p.X + 376, p.Y + 155};
    if (assassinKind == 1) return TRect{p.X + 245, p.Y + 80, p.X + 359, p.Y + 206};
    return TRect{};
}

void Tzil_KillAssassin::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    // Each assassin takes one acting click; the click that starts the game acts as well.
    if (Started && ++Clicks > 1) return;
    // The starting press skips the count above, so the first assassin still has its own press.
    // After that an early press uses up the only one until DrawAssassin clears Clicks.
    Started = true;
    if (Over) return;
    const uint32_t now = TickNow();
    // A player already hit can neither cut nor jump, so a dodge must begin before the strike is
    // drawn.
    if (!PlayerHit) {
        Cutting = true;
        CutTick = now;
        if (PuzzlePointIn(kPlayerRect, x, y)) {
            jumpTimer_.BeginInterval();
            Jumping = true;
        }
    }
    // A kill counts only during the wind-up, that is in step 5 before a frame has set Struck.
    if (Step == 5 && !Struck && Kind != 2 && PuzzlePointIn(KillRect(Kind), x, y)) {
        ++Kills;
        Done = true;
        DoneTick = now;
        bloodTimer_.BeginInterval();
        Bleeding = true;
    }
}

void Tzil_KillAssassin::DrawGame(Tqo_PlainPic& work) {
    const uint32_t now = TickNow();
    if (!Started) {
        PuzzleText(work, 240, 200, 330, 0xFFE0,
                   "奔跑的路上会有数量众多的刺客过来袭击，要看准时机挥剑攻击才可以打倒刺客，遇到射暗器的刺客，"
                   "点选自己则可以跳跃闪开",
                   false);
        PuzzleText(work, 280, 330, 200, 0xF81F, "请点选滑鼠开始游戏……", false);
        StartTick = now;
        Clicks = 0;
        return;
    }
    PuzzleBlit(work, 80, 0, background_, false);
    roadTimer_.BeginInterval();
    if (roadTimer_.IsElapsed(60)) Road = (Road + 1) % 3;
    PuzzleBlit(work, 80, 259, roads_[static_cast<size_t>(Road)], false);
    DrawAssassin(work, now);
    DrawPlayer(work, now);
    // The win comes as soon as the count is reached, without waiting for the clock. Testing Over
    // keeps OverTick from being stamped again in each later frame.
    if (!Over && Kills >= kKillsToWin) {
        Over = true;
        Lost = false;
        OverTick = now;
        SmallGameResult() = 1;
    }
    PuzzleText(work, 100, 15, 300, 0xFFE0, "砍杀人数: " + ByteString(std::to_string(Kills)), false);
    if (!Over && now - StartTick > kPlayMs && Kills < kKillsToWin) {
        Over = true;
        Lost = true;
        OverTick = now;
        SmallGameResult() = 0;
    }
    AssassinSay(work, 380, 10, ByteString(std::to_string(PuzzleSecondsLeft(60, StartTick, now))));
    if (Over) {
        AssassinSay(work, 325, 250, Lost ? "闯关失败" : "闯关成功");
        // The end frees this game: nothing of it runs after.
        if (now - OverTick > kEndShownMs) End();
    }
}

void Tzil_KillAssassin::DrawAssassin(Tqo_PlainPic& work, uint32_t now) {
    const auto& frames = kFramePositions[static_cast<size_t>(Kind)];
    if (Bleeding && bloodTimer_.IsElapsed(200)) Bleeding = false;
    if (Bleeding) {
        // Step is 0 right after a reset; the maximum turns that into the first frame instead of
        // index -1.
        const Point at = frames[static_cast<size_t>(std::max(Step, 1) - 1)];
        const Point off = kBloodOffsets[static_cast<size_t>(Kind)];
        PuzzleBlit(work, at.X + off.X, at.Y + off.Y, blood_, kBloodFrame);
    }
    if (!Over && !Done) {
        if (!Attacking) {
            // Follows the clock until the attack begins, so it ends up holding the tick of the
            // frame that reached step 5. Attacking then freezes both it and Step.
            Step5Tick = now;
            stepTimer_.BeginInterval();
            if (stepTimer_.IsElapsed(300)) ++Step;
        }
        if (Step == 0) Step = 1;
        if (Step >= 1 && Step <= 4) {
            const Point at = frames[static_cast<size_t>(Step - 1)];
            PuzzleBlit(work, at.X, at.Y, assassins_[static_cast<size_t>(Kind)][static_cast<size_t>(Step - 1)]);
        } else if (Step == 5) {
            Attacking = true;
            const Point at = frames[4];
            const Point half = kStrikeHalves[static_cast<size_t>(Kind)];
            const Tqo_Mem8bit& frame5 = assassins_[static_cast<size_t>(Kind)][4];
            // Time since step 5 began decides: up to 500 ms the wind-up half is drawn, from 501 to
            // 1500 ms the strike half, and later the assassin is done. At 300 ms the player can
            // still kill, at 900 ms no longer.
            if (now - Step5Tick > 1500) {
                Done = true;
                DoneTick = now;
            } else if (now - Step5Tick < 501) {
                PuzzleBlit(work, at.X, at.Y, frame5, TRect{0, 0, half.X, half.Y});
            } else {
                Struck = true;
                // Raised in every strike frame, so a player who lands before the strike is over is
                // hit after all.
                PlayerHit = true;
                hitTimer_.BeginInterval();
                PuzzleBlit(work, at.X, at.Y, frame5, TRect{half.X, 0, 2 * half.X, half.Y});
                // The thrown weapon is only a picture; the hit itself comes from PlayerHit above.
                if (Kind == 2) {
                    weaponTimer_.BeginInterval();
                    Thrown = true;
                }
            }
        }
    }
    // A DoneTick of 0 means no assassin is finished. One second after a kill or a spent strike the
    // states are cleared and the next assassin starts, with a fresh press for the player.
    if (DoneTick != 0 && now - DoneTick > 1000) {
        Clicks = 0;
        Done = Attacking = Struck = false;
        Step = 0;
        Kind = Random().Next(3);
        DoneTick = 0;
    }
    if (Thrown) {
        if (weaponTimer_.IsElapsed(100)) {
            WeaponX -= 52;
            WeaponY += 20;
        }
        PuzzleBlit(work, WeaponX, WeaponY, weapon_, (now & 1u) != 0 ? TRect{66, 0, 132, 32} : TRect{0, 0, 66, 32});
        if (weaponTimer_.IsElapsed(500)) {
            // Back to the starting point, ready for the next throw.
            WeaponX = 292;
            WeaponY = 255;
            Thrown = false;
        }
    }
}

// Shows one state at a time, jump before cut before run. A press on the player sets both Jumping
// and Cutting, so the jump hides the cut.
void Tzil_KillAssassin::DrawPlayer(Tqo_PlainPic& work, uint32_t now) {
    if (Jumping) {
        PuzzleBlit(work, 80, Y, killer_[1]);
        jumpTimer_.BeginInterval();
        if (!Falling) {
            if (jumpTimer_.IsElapsed(20)) Y -= 200;
            if (Y <= kJumpTop) Falling = true;
        } else {
            if (jumpTimer_.IsElapsed(260)) Y += 1000;
            // The fall goes in steps of 1000 and may overshoot, so Y is set to the ground exactly.
            if (Y >= kGroundY) {
                Y = kGroundY;
                // Landing drops a hit taken in the air, which is what makes the jump a dodge.
                Jumping = Falling = PlayerHit = false;
            }
        }
    } else if (Cutting) {
        const AssassinCut& cut = kCuts[static_cast<size_t>(Kind)];
        PuzzleBlit(work, 80, Y + cut.dy, killer_[cut.picture], cut.part);
        if (now - CutTick > 500) Cutting = false;
    } else {
        runTimer_.BeginInterval();
        PuzzleBlit(work, 80, Y, killer_[0], runTimer_.IsElapsed(130) ? TRect{0, 0, 264, 265} : TRect{264, 0, 528, 265});
    }
    // In the air a hit has no effect; on the ground it loses the game once hitTimer_ reports 300
    // ms.
    if (PlayerHit && !Jumping) {
        PuzzleBlit(work, 280, Y + 25, blood_, hitTimer_.IsElapsed(20) ? kBloodFrame : kBloodFrame2);
        if (hitTimer_.IsElapsed(300)) {
            PlayerHit = false;
            Over = true;
            Lost = true;
            OverTick = now;
            SmallGameResult() = 0;
        }
    }
}

// Kind 61 in contest mode 3 reports its result to the server and ends through the scene; other
// cases use the common leave sequence. The result goes out first, because Lost is read from this
// object, which the ending frees.
void Tzil_KillAssassin::End() {
    if (GameKind == 61 && ControlBarContest().Mode == 3) {
        if (MsgSender()) SendArcadeGameResult(*MsgSender(), ControlBarContest().Values, Lost);
        if (SceneCtrl()) SceneCtrl()->EndSmallGame();
        return;
    }
    PuzzleLeave();
}

}  // namespace qc
