// The move effect (map-event effect kind 3): a map event moves the player to another cell
// of the same map, or asks the server for another map. It always ends at once; the map
// change itself completes when the server answers. The rules that keep pets, parties and
// roles out of certain maps are applied here, and a leader takes its party along.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_SceneCtrl;
struct TRud_Effect;

// The pixel position (x and y alike) of a cell: 48-pixel cells on the large tile maps
// (1000 .. 9000, 9000-9359, 9364-9999), 20-pixel cells on every other map; the middle of
// the cell.
int32_t MoveCellPixel(int32_t map, int32_t cell);
// Maps on which no porter may be hired.
bool IsPorterFreeMap(int32_t map);
// The players' villages, towns and homes.
bool IsPlayerHomeMap(int32_t map);
// Inside a house interior some targets are relative: they stand for the own map minus or
// plus one. Any other target is returned as it is.
int32_t HouseInteriorTarget(int32_t target, int32_t ownMap);
// The headquarters (1 .. 8) behind a 96xx or 97xx target; 0 for one without a number,
// and for every other map.
int32_t MoveHeadquartersNumber(int32_t map);
// Maps into which no horse may be ridden (its rider must stable it first).
bool IsHorseClosedMap(int32_t map);

// Runs the move effect `effect` of the scene's queue. The caller finishes the effect.
void RunMoveEffect(Tqo_SceneCtrl& scene, const TRud_Effect& effect);

}  // namespace qc
