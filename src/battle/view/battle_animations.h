// The battle's animation tick: the fighters' move animations from the attacker toward the
// cell the move aims at, the combined moves a side-1 fighter shows on its own cell, the
// siege towers' shots, the reports of played-out moves to the server, and the frame
// counters that the battle pictures read as their animation columns.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

class TJq;
class TJq_Fight;
class Tqo_PlainPic;
struct Human;

// Where the reports of played-out moves go: the battle command sender (tests record them).
using MoveReportSink = void (*)(uint8_t code, uint8_t selector, int32_t argument);

// The controller's counters of the animation tick and the ticks their periods run from.
struct BattleAnimationCounters {
    int32_t SlowCount = 0;
    // Counters shared with the heads-up display and the war-mode receiver, by number.
    std::array<int32_t, 128> FrameCounters{};
    uint32_t SlowTick = 0, FastTick = 0, MediumTick = 0;
};

// One run of the tick into `target` (null: the animations step without being drawn).
// An error in one fighter or one tower is logged and the next goes on.
void RunBattleAnimations(TJq& jq, TJq_Fight& f, Tqo_PlainPic* target, MoveReportSink send = nullptr);

// One step of the move animation of side-`kind` fighter `index` (kind 1 or 2) from (x, y)
// toward (targetX, targetY); when it has played out, the phase moves on and the move is
// reported where this client reports it.
void PlayFighterMoveAnimation(TJq_Fight& f, Tqo_PlainPic* target, int32_t kind, int32_t index, int32_t targetY,
                              int32_t targetX, int32_t y, int32_t x, MoveReportSink send);

// The counters of the tick at `now` (each by its own period).
void AdvanceBattleAnimationCounters(TJq& jq, TJq_Fight& f, uint32_t now);

// The status pop-ups over player fighter `d` (a display entry) at (x, y): its special-skill
// show code plays the one, its inner-force show code the other; when a pop-up ends, the
// fighter's codes are cleared in its side slot as well as in the entry.
void DrawFighterShowEffects(TJq_Fight& f, Human& d, int32_t x, int32_t y, Tqo_PlainPic& target);

// The combined-move light under a figure standing at (x, y), unless one is playing.
void StartFigureLight(int32_t x, int32_t y);

}  // namespace qc
