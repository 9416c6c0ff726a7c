// The safe and buffer zones of the siege battles. A zone is every cell whose row is at
// least the map's threshold, whatever its column; the buffer zone holds the safe zone and
// the two rows before it. Fighters of camps other than 1 may not enter the safe zone,
// camp 1 and the holder of the tiger tally may not enter the buffer zone from outside,
// and attacks aimed into the safe zone are refused. The notices go to the message log.
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;

// The first safe row and the first buffer row of a battle; -1 where the battle has none.
struct ZoneRows {
    int32_t Safe = -1;
    int32_t Buffer = -1;
};
ZoneRows ZoneRowsOf(int32_t warMapId, uint8_t fightKind);

bool IsInSafeZone(const TJq_Fight& f, int32_t row);
bool IsInBufferZone(const TJq_Fight& f, int32_t row);
// The current battle's test (false without a battle).
bool IsInSafeZoneNow(int32_t row);

// For a cell the range marker has just marked as a move destination (fight kinds 5, 11,
// 13): takes the MoveMark away where the local fighter may not go, and arms
// ZoneMoveNotice.
void ApplyZoneMoveRules(TJq_Fight& f, int32_t row, int32_t column);
// The local fighter's move to (row, column) is carried out (fight kinds 5, 15): the
// leaving notice and the notices of the refused zones, each once per arming.
void NoteZoneMove(TJq_Fight& f, int32_t row, int32_t column);
// The local fighter's command is aimed at a cell of `row` (fight kinds 5, 11, 13, 15):
// the safe-zone attack notice, once per arming of SafeAttackNotice.
void NoteSafeZoneAttack(TJq_Fight& f, int32_t row);

}  // namespace qc
