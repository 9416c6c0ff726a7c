// Cell-level rules of the battle grid: obstacles and their scattering over arena maps,
// one step in a facing, the open standing cell of an NPC, the straight-line probe in
// screen space, the tracer that turns the step-distance field into a short list of turn
// points (destination first, own cell last), and the walker that feeds them to the
// sprite mover. They work on the battle record and keep no state of their own.
#pragma once

#include <cstdint>

namespace qc {

class TJq;
class TJq_Fight;

void PlaceCellObstacle(TJq_Fight& f, uint8_t kind, uint8_t variant, int32_t row, int32_t column);
// Draws only from the battle random table (every client of the battle repeats them).
void ScatterArenaObstacles(const TJq& jq, TJq_Fight& f);
void StepInFacing(TJq_Fight& f, uint8_t facing, uint8_t& row, uint8_t& column);
// For side-2 fighter `fighter`: the cell in its move range with the lowest step distance
// (the last in scan order among equals) whose eight neighbours are reachable; (0, 0) when
// none qualifies.
void FindOpenCell(TJq_Fight& f, int32_t fighter, uint8_t& row, uint8_t& column);
// The straight line in screen space from (fromRow, fromColumn) toward (row, column):
// false when a probe meets a cell of step distance above 10; (lastRow, lastColumn) is
// the last clear cell. It stops after 800 passes; `passes` (optional) gets their count.
bool IsScreenLineClear(TJq_Fight& f, int32_t row, int32_t column, int32_t fromRow, int32_t fromColumn,
                       uint8_t& lastRow, uint8_t& lastColumn, int32_t* passes = nullptr);
// Builds the walk path of a fighter from its destination (row, column) back to its own
// cell (goalRow, goalColumn); callers pass step 0.
void MoveFighterOnGrid(TJq_Fight& f, uint8_t step, int32_t row, int32_t column, int32_t goalRow, int32_t goalColumn,
                       uint8_t side, int32_t fighter);
void AdvanceOnPath(TJq_Fight& f, uint8_t side, int32_t fighter);

}  // namespace qc
