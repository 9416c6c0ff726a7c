// The fighters' share of every battle tick: the short-lived marks and floating texts,
// the local fighter kept in step with the own character, and the result evaluation the
// tick's messages asked for. The sides' walking and thinking run between the counters
// and the finish (the battle's per-frame run calls them in that order).
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;

// One step of every mark and text counter of both sides: damage numbers, hit, buff,
// state and skill marks, life numbers, captions, miss texts and art texts. A counter at
// 0 is idle; the writers start one at 1.
void AdvanceFighterCounters(TJq_Fight& f);
// The rise and fall of a floating text for counter value `step` before it is increased.
int32_t FloatingTextBounce(int32_t step);
// The own character's life and inner force into the local fighter (not in fight kinds
// 11, 13, 15, 19).
void SyncLocalFighterVitals(TJq_Fight& f);
// The own character's 27 state words into the local fighter.
void SyncLocalFighterStates(TJq_Fight& f);
// The end of the tick: the state copy a status change asked for, the result evaluation
// when due, the display list rebuilt and the change flags cleared. Answers the battle
// command that reports a result (229 or 230), 0 for none; the caller sends it.
uint8_t FinishFightersTick(TJq_Fight& f);
// Fight kinds 11 and 13: each running pill timer that reached its duration notes its end
// and is freed; the end of the shoes in kind 13 gives the local fighter its role's move
// range again.
void EndBattlePills(TJq_Fight& f);
// A state byte of the server for side-2 fighter `index`: a wild horse (40116-40122)
// that was caught (13) flees to the nearest escape cell; 14 says no more horses fit.
void HandleHorseCapture(TJq_Fight& f, uint8_t state, int32_t index);
// On the three war maps of fight kind 14 with a place text, the chat bar's input is kept
// and replaced by that text (the record's end puts it back).
void SwapChatTextForBattle(TJq_Fight& f);

}  // namespace qc
