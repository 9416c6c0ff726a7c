// War grounds: the war objects (fixed structures of the scene map that stand on the battle
// grid, block movement, can be attacked and belong to a team) and the large units (NPC
// kinds 50001-50005 whose bodies cover many cells).
//
// The rules work on the war-object table and on the few grid and fighter values they are
// handed; the battle record embeds the table and passes its grid and fighters in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct WarObjRd {
    uint8_t InUse = 0;
    int32_t ObjectId = 0;
    uint16_t NpcId = 0;
    int32_t NpcIndex = 0;
    int32_t ElementKind = 0;
    int32_t OffsetX = 0, OffsetY = 0;
    int32_t CellX = 0, CellY = 0;
    int32_t ExtentY = 0, ExtentX = 0;
    uint8_t ObjState = 0;  // 2 = destroyed
    int32_t ObjLife = 0;
    uint8_t Hovered = 0;
    uint8_t InRange = 0;
    uint8_t InArea = 0;
    uint8_t Team = 0;
};

constexpr int32_t kWarObjSlots = 256;
constexpr int32_t kWarGroundPlaceKind = 8;
constexpr int32_t kWarElementsMax = 201;
constexpr uint8_t kBlockedStepCost = 99;

// A scene element as the battle screen lists it: its name, its position on the battle
// view and its width and height fields.
struct WarElement {
    ByteString Name;
    int32_t ScreenX = 0, ScreenY = 0;
    int32_t Width = 0, Height = 0;
};

struct WarCell {
    int32_t X = 0, Y = 0;
    friend bool operator==(const WarCell&, const WarCell&) = default;
};

// What building needs from the battle screen, the NPC table and the grid. The caller of
// Build derives its own; each default answers as if the link were absent (cell (0, 0), NPC
// index 0, nothing blocked).
class WarGridLink {
public:
    virtual ~WarGridLink() = default;
    // A point of the battle view (grid origin already added) as a cell.
    virtual WarCell ScreenPointToCell(int32_t px, int32_t py);
    virtual int32_t NpcIndexOf(uint16_t npcId);
    // Sets the cell's StepCost to 99 (the cell is 0..250, checked before the call).
    virtual void BlockCell(int32_t x, int32_t y);
};

// The NPC kind of an element kind (0: none) and the id battle messages use for an object.
uint16_t WarObjectNpcId(int32_t elementKind);
int32_t WarObjectId(int32_t slot, uint16_t npcId);

// An NPC fighter as the war-object target choice reads and updates it.
struct WarTargetFighter {
    int32_t CellX = 0, CellY = 0;
    uint8_t Team = 0;
    uint8_t SightRadius = 0;
    uint8_t MayAttack = 0;
    uint8_t ChaseRadius = 0;
    int32_t TargetIndex = -1;
    int32_t TargetKind = 0;
};

class WarObjectTable {
public:
    // Builds the objects of a war ground (`fightPlaceKind` 8; otherwise nothing); an
    // element whose name is no number is skipped.
    void Build(int32_t fightPlaceKind, int32_t fightMapId, int32_t gridOriginX, int32_t gridOriginY,
               const std::vector<WarElement>& elements, WarGridLink& link);
    void MarkFootprint(int32_t slot, int32_t x, int32_t y, int32_t extentY, int32_t extentX, WarGridLink& link);
    bool FootprintHolds(int32_t slot, int32_t x, int32_t y) const;
    int32_t FindAt(int32_t x, int32_t y) const;
    void UpdateHover(int32_t cursorX, int32_t cursorY);
    void MarkInRange(int32_t x, int32_t y, int32_t commandKind, int32_t ownActionKind, bool rangeMarked, uint8_t ownTeam);
    void MarkInArea(int32_t x, int32_t y, bool areaMarked, uint8_t ownTeam);
    void ClearAreaMarks();
    // The nearest hostile intact object within sight (ties: the later slot), else a
    // remembered intact one with 8 chances in 9 (`draw9` gives 0..8); -1 when none or when
    // the fighter may not attack or would chase too far. Sets TargetKind 4 on success.
    int32_t ChooseTarget(WarTargetFighter& f, int32_t& distance, const std::function<int32_t(int32_t)>& draw) const;

    WarObjRd& Slot(int32_t slot);
    const WarObjRd& Slot(int32_t slot) const;

    bool WarGround = false;
    std::array<WarObjRd, kWarObjSlots> WarObjs{};
    int32_t WarObjCount = 0;
};

// ---- large units ----------------------------------------------------------------------

// The start cell of a large unit in side-2 slot `slot` on `mapId`; nullopt for other
// kinds, maps and slots. A slot outside 0..249 raises the range error.
std::optional<WarCell> LargeUnitStartCell(int32_t id, int32_t slot, int32_t mapId);

// The goal of a large unit toward its target (kinds 50001-50003; others change nothing).
struct LargeUnitAim {
    int32_t Id = 0;
    int32_t CellX = 0;
    int32_t TargetIndex = -1;
    int32_t TargetKind = 0;
    int32_t TargetCellY = 0;        // T: the target fighter's or war object's cell y
    int32_t DisplayEntryCellY = 0;  // cell y of the display-list entry at TargetIndex
};
void AimLargeUnit(const LargeUnitAim& aim, int32_t& goalX, int32_t& goalY);

// Whether cell (x, y) counts as the large unit's body; (dx, dy) = cell - unit cell.
bool IsLargeUnitHitCell(int32_t id, int32_t slot, int32_t facing, int32_t dx, int32_t dy);
bool IsInLargeUnitForeBox(int32_t id, int32_t slot, int32_t cellX, int32_t cellY, int32_t bodyExtentX,
                          int32_t bodyExtentY, int32_t x, int32_t y);

}  // namespace qc
