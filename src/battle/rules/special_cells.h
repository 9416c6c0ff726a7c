// The cells of particular battle maps that the map files do not carry: cells closed to
// moves, escape and teleport points and the band where no command may be given. Each
// test takes (row, column) and answers true only for the cells listed for the map; none
// looks at the fight kind unless said, the callers do. The lists are data (one text per
// map in the "row: columns; rows: columns" form), read once into cell sets.
#pragma once

#include <cstdint>

namespace qc {

class TJq;
class TJq_Fight;

// Battle map (WarMapId) lists.
bool IsSiegeClosedCell(int32_t warMapId, int32_t row, int32_t column);   // 9606-9613: no move there
bool IsNpcClosedCellA(int32_t warMapId, int32_t row, int32_t column);    // NPC moves refused (kind 14)
bool IsNpcClosedCellB(int32_t warMapId, int32_t row, int32_t column);
bool IsEscapeCell(int32_t warMapId, int32_t row, int32_t column);        // escape points
bool IsTeleportCell(int32_t warMapId, int32_t row, int32_t column);      // "传送" (kinds 23, 24, 31)
bool IsTeleportCellB(int32_t warMapId, int32_t row, int32_t column);     // "传送" (kind 25)
bool IsNoActionCell(int32_t warMapId, int32_t row, int32_t column);      // only commands 1 and 34 there
// Own avatar's map list: the teleport points of the scene battles (kind 19).
bool IsSceneTeleportCell(int32_t sceneMap, int32_t row, int32_t column);
// The scene battles (kind 19) by the own avatar's map: cells closed always and cells a
// gate closes while it stands (gate NPCs 60329-60332, held in the controller's
// GateFighters entries 2-5, standing while alive). The player's list also depends on the
// local fighter's row: behind a standing inner gate the far side is closed.
bool IsSceneClosedForNpc(TJq_Fight& f, const TJq& jq, int32_t sceneMap, int32_t row, int32_t column);
bool IsSceneClosedForPlayer(TJq_Fight& f, const TJq& jq, int32_t sceneMap, int32_t row, int32_t column);
// List kind 1 teleport points, 2 escape points; false unless fightKind is 28 or 29.
bool IsMapSpecialCell(int32_t warMapId, int32_t row, int32_t column, uint8_t fightKind, int32_t listKind);

// The battle ground set-up closes the listed cells (StepCost 99) of kind 13 on maps
// 9601-9605, kind 20 and kind 14 on map 1713400; a listed cell beyond GridSize stays.
void CloseSpecialMapCells(TJq_Fight& f);

}  // namespace qc
