// The battle messages that set values of fighters: camps (214), announced actions (215),
// lives with falls and the money gained (216), unused values (217), conditions, the own
// gauge, scores and states (222 to 225), facings (231), formation values (238), the
// tally holder (245), AI kinds (247), follower levels (248) and the hit results (239). Each runs inside the
// receiver's frame: a byte read beyond the end abandons the rest of the message.
#pragma once

#include <cstdint>

namespace qc {

class FightPayload;
class TJq_Fight;

void HandleFighterCamps(TJq_Fight& f, const FightPayload& p);        // 214
void HandleFighterAction(TJq_Fight& f, const FightPayload& p);       // 215
void HandleFighterLives(TJq_Fight& f, const FightPayload& p);        // 216
void HandleFighterValues(TJq_Fight& f, const FightPayload& p);       // 217
void HandleFighterCondition(TJq_Fight& f, const FightPayload& p);    // 222
void HandleOwnGaugeFull(TJq_Fight& f, const FightPayload& p);        // 223
void HandleFighterScores(TJq_Fight& f, const FightPayload& p);       // 224
void HandleFighterStatus(TJq_Fight& f, const FightPayload& p);       // 225
void HandleFighterFacings(TJq_Fight& f, const FightPayload& p);      // 231
void HandleFighterGroupValues(TJq_Fight& f, const FightPayload& p);  // 238
void HandleTallyHolder(TJq_Fight& f, const FightPayload& p);         // 245
void HandleNpcAiKind(TJq_Fight& f, const FightPayload& p);           // 247
void HandleFollowerLevels(TJq_Fight& f, const FightPayload& p);      // 248
// 239: per fighter a state: miss, inner-art, ultimate, dual-hands and art-hit labels,
// show codes and state marks, message-log texts, the turn of state 11 and horse capture.
void HandleHitResults(TJq_Fight& f, const FightPayload& p);

// The status bytes 21 to 27 of the visible character with the side-1 fighter's id: 0
// and 1 are copied into its state words, any other value leaves the word.
void CopyAvatarStatusToFighter(TJq_Fight& f, int32_t slot);

}  // namespace qc
