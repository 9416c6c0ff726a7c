// The own avatar leading its team: where each member should stand around the leader and
// the reports that let the server move them there.
#pragma once

#include <cstdint>
#include <vector>

#include "net/out_message.h"

namespace qc {

class Tqo_Group;
class Tqo_Man;

// The formation offset of member k (1 to n) of a team of n (1 to 6) behind a leader facing
// `direction` (0 to 7): the 16-pixel-cell table on the tile map, else the 20-pixel one.
// False (and (0, 0)) outside the tables.
bool FormationOffset(bool tileMap, int32_t n, int32_t k, int32_t direction, int32_t& dx, int32_t& dy);

// The leader walks to (x, y) and the members' places around its target, moved off taken
// cells (tile and scene maps) or onto cells the leader reaches (building maps), are sent.
void GroupWalkTo(Tqo_Group& group, Tqo_Man& leader, int32_t x, int32_t y);
void GroupWalkToOnBuildMap(Tqo_Group& group, Tqo_Man& leader, int32_t x, int32_t y);

// The members scattered around (x, y), one record each; coordinates kept inside the
// records' 16-bit range.
std::vector<PlaceRecord> ScatteredMembers(const Tqo_Group& group, int32_t x, int32_t y);
// The leader stopped: the members around it, with the stop place and direction.
void PlaceMembersAround(const Tqo_Group& group, int32_t x, int32_t y, uint8_t direction);
// The leader changes the scene: the members around the target on the new map.
void SendChangeSceneMove(const Tqo_Group& group, int16_t map, int16_t x, int16_t y, uint8_t value);

// The own avatar's team when it leads one with members, else null.
Tqo_Group* LedOwnGroup();

}  // namespace qc
