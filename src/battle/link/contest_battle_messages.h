// The battle's share of server code 169: the fighters' life, gauges, poison, labels and
// marks, and the grid marks, traps, siege buildings and battle values. Each handler reads
// the sub-code byte, then the bytes after it; a message that needs the battle record does
// nothing without one. A value out of its range ends the message (a RangeError) and keeps
// what it wrote before.
#pragma once

#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

class ClientContext;
class MessageRegistry;
class TJq;
class TJq_Fight;

// Registers the sub-codes below with the message registry (parts of code 169).
void RegisterContestBattleHandlers(MessageRegistry& m);
// Whether the battle registers this sub-code of code 169.
bool IsFighterUpdateSubCode(uint8_t sub);
bool IsBattleGridSubCode(uint8_t sub);

void HandleFighterUpdate(ClientContext& context, PayloadReader& payload);
void HandleBattleGridMessage(ClientContext& context, PayloadReader& payload);

// The timer value a side-2 NPC gets when its life is reported (0: unchanged), and whether
// its fight AI is refreshed then.
int32_t NpcLifeTimerValue(int32_t npcId);
bool NpcLifeRefreshesAi(int32_t npcId);

}  // namespace qc
