// The war structures of the siege maps: the defenders' buildings, walls, gates, towers
// and traps, copied from the headquarters layout into the battle record. Here are their
// kinds and ranges, the set-up of their footprints, the besieged building's health, the
// towers and traps that the client hosting the NPCs runs (reported through the sink it
// is handed), and the flags the battle screen draws (hovered, alerted, targeted, in an
// area, near the besieged building). Cells are (row, column); the footprint of a
// structure covers rows Row-Height+1..Row and columns Column-Width+1..Column.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qc {

class TJq;
class TJq_Fight;
class Tqo_PlainPic;

// ---- the headquarters layout (the housing feature's) ---------------------------------------
// What the structures need of the headquarters layout: its building list (22-byte
// records: NPC id, piece, anchor row, anchor column (16-bit each), a byte, the state byte,
// height and width (32-bit), four bytes more), a building's state and the painter's trap
// flag. The defaults log that the layout is not built: an empty list.
class HeadquartersLayoutLink {
public:
    static constexpr int32_t kRecordSize = 22;
    using Record = std::array<uint8_t, kRecordSize>;
    virtual ~HeadquartersLayoutLink() = default;
    virtual void LoadBuildingSet(int32_t set);
    virtual int32_t BuildingCount();
    virtual Record Building(int32_t index);
    virtual void SetBuildingState(int32_t index, uint8_t state);
    virtual void SetTrapShown(uint8_t shown);

    // The battle screen's drawing of the layout. A piece is one placed picture: its map
    // point (x, y; camera-free) and the war building (structure entry) it belongs to.
    struct Piece {
        int32_t X = 0, Y = 0;
        int32_t Building = -1;
    };
    virtual int32_t PieceCount();
    virtual Piece PieceAt(int32_t n);
    // Piece n with the camera (camX, camY) and the tint code tintRow x 10 + tintColumn.
    virtual void DrawPiece(Tqo_PlainPic& target, int32_t camX, int32_t camY, int32_t tintRow, int32_t tintColumn,
                           int32_t n);
    // The traps whose building stands, under the fighters.
    virtual void DrawTraps(Tqo_PlainPic& target, int32_t camX, int32_t camY);
    // Building `building`'s trap picture on cell (row, column) with a tint code.
    virtual void DrawTrapOfBuilding(Tqo_PlainPic& target, int32_t camX, int32_t camY, int32_t building, int32_t row,
                                    int32_t column, int32_t tintCode);
    // The acting structure's frame counter, which some pictures follow.
    virtual void SetFrameCounter(uint8_t counter);
};
HeadquartersLayoutLink& HeadquartersLayout();
// Installs `link` (nullptr: the default again); answers the one it replaced.
HeadquartersLayoutLink* SetHeadquartersLayout(HeadquartersLayoutLink* link);

// ---- kinds ---------------------------------------------------------------------------------
bool IsSiegeBattle(const TJq_Fight& f);  // kinds 5, 11, 13, 15; 12 on maps 9601-9603
bool IsSiegeBuildingNpc(int32_t npcId);  // 41391-41399; 44003-44999 but 44008
bool IsTowerNpc(int32_t npcId);          // 45006, 45007, 45023-45027
bool IsTrapNpc(int32_t npcId);           // 46001-46999
uint8_t StructureWatchRange(int32_t npcId);
int32_t TowerShotRange(int32_t npcId);

// The structures whose footprint covers (row, column), in table order (at most 163).
std::vector<int32_t> StructuresAtCell(TJq_Fight& f, int32_t row, int32_t column);
// Sets StepCost 1 on every footprint cell of structure `index`.
void FreeStructureFootprint(TJq_Fight& f, int32_t index);

// ---- set-up and the besieged building ---------------------------------------------------
// Fills the structures and their footprint costs from the layout at the start of a siege
// battle (view modes 5 and 6 keep the entries and only write the footprints).
void BuildWarStructures(TJq_Fight& f, const TJq& jq);
// A new life value of a side-2 fighter that stands for the besieged building.
void DamageSiegeBuilding(TJq_Fight& f, int32_t slot, int32_t life);
bool IsStructureAnchor(TJq_Fight& f, int32_t index, int32_t row, int32_t column);

// ---- towers and traps (only the client hosting the NPCs runs them) ----------------------
// Hands a battle command (code, selector, argument) to the sender.
using StructureCommandSink = void (*)(uint8_t code, uint8_t selector, int32_t argument);
// A fighter of `camp` entered (row, column): the other camps' whole traps there spring (241).
void SpringTraps(TJq_Fight& f, int32_t row, int32_t column, int32_t camp, StructureCommandSink send);
// Each idle tower fires with chance 1 in (LiveTowerCount div 10 + 8) a tick (243).
void RunTowers(TJq_Fight& f, StructureCommandSink send);
// The display-list entry tower `index` shoots at, -1 none (ordinary random draws, in order).
int32_t PickTowerTarget(TJq_Fight& f, int32_t index);

// ---- the fight AI's structure target ----------------------------------------------------
// The structure side-2 fighter `slot` attacks, -1 none: the nearest intact one of another
// camp outside the safe rows and not a trap within its sight radius (AI byte 0; the later
// one of equal distance), else the structure it already attacks (TargetKind 3) while that
// stands. Only with its attack switch (AI byte 8) on and the distance within its chase
// radius (AI byte 10); a choice makes TargetKind 3. `distance` is the nearest distance
// found, else the sight radius.
int32_t FindStructureToAttack(TJq_Fight& f, int32_t slot, int32_t& distance);

// ---- marks ---------------------------------------------------------------------------------
bool HasCampStructureAt(TJq_Fight& f, int32_t row, int32_t column, int32_t camp);
void MarkTargetedStructures(TJq_Fight& f, int32_t row, int32_t column);
bool IsAreaTokenCell(TJq_Fight& f, int32_t row, int32_t column);
void MarkStructuresInArea(TJq_Fight& f, int32_t row, int32_t column);
void ClearStructuresInArea(TJq_Fight& f);
void OnCellObjectPlaced(TJq_Fight& f, int32_t row, int32_t column);
void OnCellObjectTaken(TJq_Fight& f, int32_t row, int32_t column);
void MarkHoveredStructures(TJq_Fight& f);
// Once a tick until the controller's SiegeAnchorDone is set.
void MarkNearSiegeBuilding(TJq_Fight& f, TJq& jq);
void UpdateStructureAlerts(TJq_Fight& f);
// The first structure whose footprint holds the cell becomes the local fighter's target.
bool SnapTargetToStructure(TJq_Fight& f, int32_t row, int32_t column);

}  // namespace qc
