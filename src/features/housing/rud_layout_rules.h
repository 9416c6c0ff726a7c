// The rules of headquarters layouts that differ from houses, kept as data: the three group
// tables (defence grounds and sieges, the inner halls, the war zones) with their names, the
// layout aliases, the placement kind by layout number and the draw layer it gives, the item
// and height of each piece kind, and the counted placement limits.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "features/housing/uvo_kdraw.h"

namespace qc {

enum class HeadquartersTable { DefenceGround, InnerHall, WarZone };

// The table of map m (96xx defence grounds and any siege: A; 97xx: B; 9606-9613: C).
HeadquartersTable HeadquartersTableOfMap(int32_t map, bool siege);
// The groups of a table (first layout, variants, stock 0) and a group's name.
std::vector<LayoutGroup> HeadquartersGroups(HeadquartersTable table);
const char* HeadquartersGroupName(HeadquartersTable table, int32_t group);
// The first layout of the group an aliased layout belongs to (3 and 35: 3; 72 and 80: 72;
// on the war zones 98 and 155: 98, 99 and 156: 99, 100: 100); 0 for a layout without one.
uint32_t HeadquartersAliasLayout(uint32_t layout, HeadquartersTable table);
// The group of a layout in a table: an alias's group, else the first in table order whose
// range holds it; -1 for none.
int32_t HeadquartersGroupOfLayout(uint32_t layout, HeadquartersTable table);

// The placement kind after reading layout n (98-104 and 109-159: 1; 105-108: 7).
uint8_t HeadquartersPlacementKind(uint32_t layout, uint8_t recordKind);
// The draw layer of a placement kind: 0-3 layer 1, 4 and 5 layer 2, above layer 0.
uint8_t HeadquartersLayerOfPlacement(uint8_t placement);
// The item a piece kind stands for (0 none) and its height class.
uint16_t HeadquartersItemOfKind(int32_t kind);
int32_t HeadquartersHeightOfKind(int32_t kind);

// The counted limit that placing `layout` would pass with the pieces of `working`: the
// note (the group name and "布置数量已达上限"), or empty when it may be placed.
ByteString HeadquartersLimitNote(const PieceSet& working, uint32_t layout);

// The guardian-beast structures (93-97, 160-162).
bool IsBeastStructure(int32_t kind);
// The footprint (width, depth) a beast structure always takes, {0, 0} for other kinds.
std::pair<int32_t, int32_t> HeadquartersFixedFootprint(int32_t kind);
// The last anchor column a piece may take on war zone `map` (9606-9613); other maps have
// no limit (INT32_MAX).
int32_t HeadquartersColumnLimit(int32_t map);

struct HqFixedPiece {
    int16_t Layout = 0;
    int32_t X = 0, Y = 0;
};
// The fixed structures of a headquarters map in placing order: outside a siege the fence
// line of its slot (layout 42 every fifth row), then the map's own structures.
std::vector<HqFixedPiece> HeadquartersFixedStructures(int32_t map, int32_t slot, bool siege);

// The walk cells of the headquarters map `map` that differ from "all blocked": the war
// zones' free runs and blocked cells, and outside server events the extra cells of 9606 and
// 9607. `set(x, y, blocked)` is called in order.
void ApplyHeadquartersWalkCells(int32_t map, bool outsideEvents, const std::function<void(int32_t, int32_t, bool)>& set);

}  // namespace qc
