// The battle messages of fighters that are placed (227) and join side 2 (233 NPCs, 234
// followers), of formations (226 array-art progress, 236 laid-out formations), and of
// the battle as a whole: the NPC host switch (235), the echo (237), the end countdown
// (244) and the escape result (249). A fighter that leaves (230) is the receiver's.
//
// The joins check everything that can refuse (the slot, the NPC record, the owner a
// follower or a bound unit needs) before they write, and a slot that is overwritten gives
// up its old footprint first: a refused join leaves the slot as it was.
#pragma once

#include <cstdint>

namespace qc {

class FightPayload;
class TJq_Fight;

void HandleFighterPlaced(TJq_Fight& f, const FightPayload& p);             // 227
void HandleNpcJoined(TJq_Fight& f, const FightPayload& p);                 // 233
void HandleFollowerJoined(TJq_Fight& f, const FightPayload& p);            // 234
void HandleFormationProgress(TJq_Fight& f, const FightPayload& p);         // 226
void HandleFormationValues(TJq_Fight& f, const FightPayload& p);           // 236
void HandleNpcHostSwitch(TJq_Fight& f, const FightPayload& p);             // 235
void HandleEchoRequest(TJq_Fight& f, const FightPayload& p);               // 237
void HandleEndCountdown(TJq_Fight& f, const FightPayload& p);              // 244
void HandleEscapeResult(TJq_Fight& f, const FightPayload& p);              // 249

}  // namespace qc
