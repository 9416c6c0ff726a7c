// The war ground's set-up: the war objects taken from the scene's elements once the
// battle ground has loaded, and the start cells of the large units.
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;

// Fills the battle record's war-object table from the ground's elements near the battle
// view and blocks their footprints; on any other ground the table stays empty.
void BuildWarObjects(TJq_Fight& f);

// On a war ground, marks which war object lies under the selected cell.
void RefreshWarObjectHover(TJq_Fight& f);

// The start cell of side-2 fighter `slot` on a war ground when it is a large unit placed
// by the map (row and column are left alone otherwise).
void PlaceLargeUnit(TJq_Fight& f, int32_t slot, int32_t& row, int32_t& column);

// The goal cell (column, row) that the move planner gives side-2 fighter `slot`, turned
// toward its target when it is a large unit on a war ground (kinds 50001-50005; only
// 50001-50003 change it). Nothing on any other ground.
void AimLargeUnitGoal(TJq_Fight& f, int32_t slot, int32_t& column, int32_t& row);

}  // namespace qc
