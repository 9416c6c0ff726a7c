// The battle grid's small routines (footprints on the per-camp occupancy counters, the
// highest camp, distances, on-screen tests), the battle set-up (local fighter, side-2
// fighters, slot counts, grid layout, deployment), and the per-frame run with the map
// marks and the small battle rules.
#pragma once

#include <cstdint>

namespace qc {

class TJq;
class TJq_Fight;
struct Human;

// ---- footprints and small grid routines ----
void AddFighterFootprint(TJq_Fight& f, uint8_t mode, int32_t row, int32_t column, int32_t camp, uint8_t shape);
void RemoveFighterFootprint(TJq_Fight& f, uint8_t mode, int32_t row, int32_t column, int32_t camp, uint8_t shape);
void RaiseCampCount(TJq_Fight& f, uint8_t camp);
int32_t CellDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
bool UpdateCellOnScreen(TJq_Fight& f, int32_t row, int32_t column);
bool IsPointNearScreen(int32_t x, int32_t y);
// Whether a cell's start mark counts as a start cell in the battle's fight kind.
bool IsStartCell(const TJq_Fight& f, int32_t row, int32_t column);
// Pixel height to the highest cell index (pixels div 16; -15..4095, else a range error).
int32_t GridSizeOfHeight(int32_t pixels);

// ---- set-up ----
// The kind-13 master table's values that the set-up and later rules read, rows 1..23.
struct MasterRow {
    int32_t artId;
    uint8_t moveRange;
    int32_t life;
    int32_t innerForce;
};
const MasterRow& Kind13MasterRow(int32_t row);  // range error outside 1..23
// Life of a kind-11 hero by costume index; -1 keeps the value (0 and above 36).
int32_t Kind11HeroLife(int32_t costume);

void SetUpLocalFighter(TJq& jq, TJq_Fight& f);
void SetUpSide2Fighters(TJq& jq, TJq_Fight& f);
void UpdateFighterSlotCount(TJq_Fight& f);
void LayoutFightGrid(TJq_Fight& f);
void DeployFighters(TJq& jq, TJq_Fight& f);
void SetFighterFootprintSize(TJq_Fight& f, int32_t j);
// The screen point of a fighter on its cell: cell screen position less (81, 91) and the view.
void PlaceFighterOnCell(TJq_Fight& f, Human& h);

// ---- per-frame run, view reset, set-up sequence ----
void ResetBattleView(TJq& jq, TJq_Fight& f);
void RunBattleSetUp(TJq& jq, TJq_Fight& f);
void RunBattleFrame(TJq& jq, TJq_Fight& f);
// Copies side 1 then side 2 into the display list, tagged with side and index.
void BuildFighterDisplayList(TJq_Fight& f);

// ---- map marks ----
// Searches the used marks of a list (1..3); -1 when none matches or the list is not 1..3.
int32_t FindFightMapMark(TJq_Fight& f, int32_t list, int32_t column, int32_t row);
// Adds (remove 0) or removes a mark. An add to a full list is refused (false); removing
// a mark that is not there does nothing.
bool UpdateFightMapMark(TJq_Fight& f, uint8_t column, uint8_t row, uint8_t list, uint16_t id, uint8_t remove);

// ---- small rules ----
bool IsWarBattle(const TJq_Fight& f);
int32_t FindSide1FighterById(TJq_Fight& f, int32_t id);
bool IsNextToLocalFighter(TJq_Fight& f, int32_t row, int32_t column);
// The caption of button 34 by the command panel's attack mode (0 peace, 1 service, 2 all);
// another mode leaves it.
void SetModeButtonCaption(TJq_Fight& f, int32_t attackMode);

}  // namespace qc
