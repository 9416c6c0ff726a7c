// The battle-mode controller's effect slots: the effect pictures of the battle screen
// (the war-mode overlays, the snake, the twelve_9 flash, the status icons), the counters
// that animate them, the explosion table of bomb battles and the tallies the battle
// screen prints. The slot numbers are the ones the battle messages and the war mode
// speak of, but pictures and counters sit in two typed tables: a slot is either one or
// the other, and asking a slot for the wrong kind is a range error.
//
// Pictures come from "pic\twelve.mrg", "pic\twelve2.mrg", "pic\Tolvenmar.mrg" and
// "pic\Thirteen.mrg" under the data root, opened for one load and closed after it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/picture/mem8bit.h"

namespace qc {

class TJq_Fight;

struct FightExplosion {
    uint8_t Kind = 0;
    uint8_t Active = 0;
    uint8_t Age = 0;
};

// Slot numbers of the counters.
inline constexpr int32_t kTwelveNineStepSlot = 0;
inline constexpr int32_t kSnakeFrameSlot = 5;
inline constexpr int32_t kSnakeStepSlot = 6;
inline constexpr int32_t kWarFlashSlot = 70;     // "twelve_" 8, full screen
inline constexpr int32_t kWarOwnFlashSlot = 71;  // "twelve_" 9, over the own avatar
inline constexpr int32_t kWarOverlayFrameSlot = 72;
inline constexpr int32_t kWarBurstSlot = 83;     // "twelve" 62

struct FightEffectSlots {
    static constexpr int32_t kSlots = 136;
    std::array<std::unique_ptr<Tqo_Mem8bit>, kSlots> Pictures;
    std::array<int32_t, kSlots> Counters{};
    // A picture slot whose entry was looked for once: archives do not change during a
    // run, so a missing entry is not searched for again on every frame.
    std::array<uint8_t, kSlots> Searched{};
    std::unique_ptr<Tqo_Mem8bit> TwelveNine;
    uint8_t SnakeRunning = 0;
    // The game tick of the last 200-ms beat of the animation step.
    uint32_t LastBeat = 0;
    // The own character's battle tallies (kinds 13, 15 and 26). The messages that carry
    // them belong to the own character's battle values, which do not write them yet.
    int32_t KillTally = 0, BombTally = 0, MaskTally = 0;
    // Per cell (column, row 0..250) of the battle grid.
    std::vector<FightExplosion> Explosions = std::vector<FightExplosion>(251 * 251);
};
FightEffectSlots& FightEffects();

// Slots 1..4, 7..51 and 125..131 hold pictures (null while empty); 0, 5, 6, 70, 71, 72
// and 83 are counters. Any other slot raises the range error.
Tqo_Mem8bit* EffectPicture(int32_t slot);
int32_t& EffectCounter(int32_t slot);
bool IsEffectPictureSlot(int32_t slot);
// The archive entry name of a picture slot ("twelve31", "twelve_1", "dotazub1", "Snake1",
// "Thirteen1s").
const char* EffectEntryName(int32_t slot);
// The explosion entry of a cell (0..250 each, else the range error).
FightExplosion& ExplosionAt(int32_t column, int32_t row);

// Loads "twelve_9" once and (re)starts its counter at 1.
void StartTwelveNineEffect();
// In fight kind 19 or on maps 1736603 and 1739900: loads every picture of slots 7..51
// that is still empty and whose entry exists.
void LoadWarEffectPictures(const TJq_Fight& f);
// Sets the snake running, makes its four pictures (an entry that is missing leaves an
// empty picture) and starts at step 0.
void StartSnakeAnimation();
// Ends the snake: not running, step 0, its pictures freed.
void StopSnakeAnimation();
// The seven status icons, made on entering a battle (a damaged entry is skipped) and
// freed on leaving it.
void LoadStatusIconPictures();
void FreeStatusIconPictures();
// An explosion of a kind starts on a cell (age 0).
void StartFightExplosion(int32_t column, int32_t row, uint8_t kind);
// Leaving a battle: the explosions and the snake end.
void ClearFightEffectsOnLeave();

}  // namespace qc
