/*
 * Scatters obstacles over an arena, finds open cells and clear lines on the battle grid, and
 * builds and follows the fighters' paths. The searches rest on the grid's shared step distances,
 * which ComputeReachableCells must fill beforehand. MoveFighterOnGrid traces from the destination
 * back to the old cell, so entry 0 of a path is the destination and the highest entry is where the
 * walk begins. AdvanceOnPath then counts PathPos down as the fighter's picture comes close to each
 * entry. A blocked line makes the tracer refill the distances, so a caller cannot count on its own
 * values afterwards.
 */
#include "battle/move/paths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <cstdlib>

#include "base/errors.h"
#include "battle/jq_main.h"
#include "battle/move/fighter_move.h"
#include "battle/move/reach.h"
#include "battle/record/jq_fight.h"
#include "battle/view/fight_geometry.h"

namespace qc {
namespace {

// A probe point as a 32-bit screen coordinate (cell positions stay far inside that range).
int32_t ProbeCoord(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool PathOnGrid(int32_t row, int32_t column) {
    return row >= 0 && row <= TJq_Fight::kGridMax && column >= 0 && column <= TJq_Fight::kGridMax;
}

void AppendPathEntry(Human& h, int32_t row, int32_t column) {
    // PathLength is both the count and the next free index, so the last entry lies at PathLength -
    // 1.
    FootCell& e = At(h.Path, h.PathLength);
    e.Column = Narrow<uint8_t>(column);
    e.Row = Narrow<uint8_t>(row);
    e.Spare = 0;
    h.PathLength = static_cast<uint8_t>(h.PathLength + 1);
}

// A step of the tracer may go to a cell that exists, is passable, and lies nearer the
// own cell (a lower step distance, below 99). A neighbour beyond the grid is not usable.
bool UsableStep(TJq_Fight& f, int32_t row, int32_t column, int32_t currentDistance) {
    if (!PathOnGrid(row, column)) return false;
    if (!f.Flags(column, row).Passable) return false;
    // The distance must fall strictly with each step, which keeps the trace from walking in
    // circles.
    const int32_t d = f.Cell(column, row).StepDistance;
    return d < currentDistance && d < 99;
}

}  // namespace

void PlaceCellObstacle(TJq_Fight& f, uint8_t kind, uint8_t variant, int32_t row, int32_t column) {
    if (kind == 0) return;
    CellFlagWord& w = f.Flags(column, row);
    // A cell marked with a start side takes no obstacle, whatever the kind.
    if (w.StartSide != 0) return;
    GridCell& c = f.Cell(column, row);
    c.ObstacleKind = kind;
    c.ObstacleVariant = variant;
    // The cost 99 matches the distance from which UsableStep takes a cell as out of reach. Kinds
    // not named here, such as 8, are recorded on the cell but leave its cost alone.
    if (kind == 1) w.StepCost = 2;
    else if ((kind >= 2 && kind <= 7) || kind == 9) w.StepCost = 99;
}

void ScatterArenaObstacles(const TJq& jq, TJq_Fight& f) {
    if (f.ArenaLayout == 3) return;
    const uint8_t axis = f.ArenaAxis;
    for (int32_t row = 0; row <= f.GridSize; ++row)
        for (int32_t column = 0; column <= f.GridSize; ++column) {
            if (!f.Flags(column, row).Passable) continue;
            const int32_t band = axis == 1 ? row : column;
            if (axis != 0 && axis != 1) continue;
            if (band < 19 || band > 29) continue;
            if (row < 2 || column < 2) continue;
            // The table index comes from the cell and not from a running counter: row 20, column
            // 22 asks for index 82 first, and the cell goes on if that draw is 0.
            const auto draw = [&](int32_t index, uint8_t m) { return jq.TableRandom(static_cast<uint32_t>(index), m); };
            if (draw(row * 3 + column, 6) != 0) continue;
            const int32_t line = axis == 0 ? row : column;
            if (line != 19 && line != 20 && line != 21 && line != 28) continue;
            if ((row == 28 || column == 28) && (row + column) % 4 != 3) continue;
            // The value picks the kind by weight: with draws of 0 to 19, 8 in 20 go to kind 1, 3
            // to kind 3, 2 to kind 9 and 7 to kind 2. A cell that then fails its line or layout
            // test stays empty, without a second choice.
            const int32_t r = draw(row * 2 + column, 20) + 1;
            if (r <= 8) {
                PlaceCellObstacle(f, 1, draw(row * 2 + column, 4), row, column);
            } else if (r <= 11) {
                PlaceCellObstacle(f, 3, draw(row * 3 + column, 4), row, column);
            } else if (r <= 13) {
                if ((axis == 0 && (row == 20 || row == 21 || row == 27)) || (axis == 1 && (column == 20 || column == 21 || column == 27)))
                    PlaceCellObstacle(f, 9, draw(row * 4 + column, 4), row, column);
            } else {
                const bool lineOk = (axis == 0 && (row == 19 || row == 20)) || (axis == 1 && (column == 19 || column == 20));
                const bool layoutOk = f.ArenaLayout != 2 || (axis == 0 && row == 20 && column % 2 == 0) ||
                                      (axis == 1 && column == 20 && row % 2 == 0);
                if (lineOk && layoutOk) PlaceCellObstacle(f, 2, draw(row * 5 + column, 4), row, column);
            }
        }
}

// Changes row and column in place by one cell in the facing's direction, or by one cell the
// opposite way if the first is not passable. Facing 3 at row 10 tries row 9 and falls back to row
// 11. A facing of 8 or more gives no step.
void StepInFacing(TJq_Fight& f, uint8_t facing, uint8_t& row, uint8_t& column) {
    static constexpr int8_t kDr[8] = {1, 0, -1, -1, -1, 0, 1, 1};
    static constexpr int8_t kDc[8] = {1, 1, 1, 0, -1, -1, -1, 0};
    const int32_t dr = facing < 8 ? kDr[facing] : 0, dc = facing < 8 ? kDc[facing] : 0;
    int32_t r = std::max(row + dr, 0), c = std::max(column + dc, 0);
    if (!f.Flags(c, r).Passable) {
        // The opposite step has no clamp: it must not leave the map (a range error).
        r = row - dr;
        c = column - dc;
        CheckRange(r, 0, TJq_Fight::kGridMax);
        CheckRange(c, 0, TJq_Fight::kGridMax);
    }
    row = static_cast<uint8_t>(r);
    column = static_cast<uint8_t>(c);
}

// Searches the square of MoveRange around a side-2 fighter for the passable cell of lowest step
// distance whose neighbours all lie below 99. Row 0 with column 0 is the answer when no cell fits.
void FindOpenCell(TJq_Fight& f, int32_t fighter, uint8_t& row, uint8_t& column) {
    const Human& h = f.S2(fighter);
    const int32_t r = h.MoveRange;
    const int32_t r0 = std::max(h.CellY - r, 0), r1 = std::min<int32_t>(h.CellY + r, f.GridSize);
    const int32_t c0 = std::max(h.CellX - r, 0), c1 = std::min<int32_t>(h.CellX + r, f.GridSize);
    row = 0;
    column = 0;
    int32_t best = 99;
    for (int32_t y = r0; y <= r1; ++y)
        for (int32_t x = c0; x <= c1; ++x) {
            if (!f.Flags(x, y).Passable) continue;
            const int32_t d = f.Cell(x, y).StepDistance;
            // An equal distance passes, so among ties the last cell in row, then column order
            // wins.
            if (d > best) continue;
            bool open = true;
            for (int32_t dy = -1; dy <= 1 && open; ++dy)
                for (int32_t dx = -1; dx <= 1 && open; ++dx) {
                    if (dy == 0 && dx == 0) continue;
                    const int32_t ny = y + dy, nx = x + dx;
                    // Neighbours off the grid (negative, or beyond the last cell record) are not tested.
                    if (ny < 0 || nx < 0 || ny > TJq_Fight::kGridMax || nx > TJq_Fight::kGridMax) continue;
                    if (f.Cell(nx, ny).StepDistance >= 99) open = false;
                }
            if (!open) continue;
            row = static_cast<uint8_t>(y);
            column = static_cast<uint8_t>(x);
            best = d;
        }
}

// Moves a point over the screen from the from-cell to the target and tests the cells under it.
// After a block, lastRow and lastColumn hold the last cell that passed; they are 0 if none did,
// and the two end cells are not counted.
bool IsScreenLineClear(TJq_Fight& f, int32_t row, int32_t column, int32_t fromRow, int32_t fromColumn,
                       uint8_t& lastRow, uint8_t& lastColumn, int32_t* passes) {
    int64_t px = f.Cell(fromColumn, fromRow).ScreenX, py = f.Cell(fromColumn, fromRow).ScreenY;
    const int64_t qx = f.Cell(column, row).ScreenX, qy = f.Cell(column, row).ScreenY;
    bool clear = true;
    uint8_t lr = 0, lc = 0;
    int32_t count = 0;
    do {
        const int64_t dx = std::llabs(qx - px), dy = std::llabs(qy - py);
        int64_t a = 0, b = 0;
        // The longer axis takes the larger step: dx 100 and dy 300 give a = 300 / 101 = 2, so sx
        // is 8 / 3 + 1 = 3 and sy is 9.
        if (dx < dy) a = dy / (dx + 1);
        else if (dy < dx) b = dx / (dy + 1);
        const int64_t sx = 8 / (a + 1) + 1, sy = 8 / (b + 1) + 1;
        // A step upward that overshoots is undone by the next test, so the point comes to rest
        // less than one step, at most 9 pixels, from the target. The loop's tolerance of 10 must
        // stay above that.
        if (px < qx) px += sx;
        if (px > qx) px -= sx;
        if (py < qy) py += sy;
        if (py > qy) py -= sy;
        // Three probes on a diagonal, at (40, 8), (48, 16) and (56, 24) from the point, give the
        // line some width. The last clear cell is handed out before each probe, so a block leaves
        // the one before it.
        for (int k = -1; k <= 1 && clear; ++k) {
            lastRow = lr;
            lastColumn = lc;
            int32_t cr = 0, cc = 0;
            ScreenPointToCell(cr, cc, ProbeCoord(px + 48 + 8 * k), ProbeCoord(py + 16 + 8 * k), f.ViewX, f.ViewY,
                              f.MapWidth, f.MapHeight);
            // The conversion has no upper bound: a probe beyond the last cell record meets
            // no cell that can be walked, so the line is blocked there.
            if (cr > TJq_Fight::kGridMax || cc > TJq_Fight::kGridMax) {
                clear = false;
                break;
            }
            if ((cr == row && cc == column) || (cr == fromRow && cc == fromColumn)) continue;
            // This also blocks a line through cells more than 10 steps from where the distances
            // were filled.
            if (f.Cell(cc, cr).StepDistance > 10) {
                clear = false;
                break;
            }
            lr = static_cast<uint8_t>(cr);
            lc = static_cast<uint8_t>(cc);
        }
        ++count;
    } while (clear && count < 800 && (std::llabs(px - qx) > 10 || std::llabs(py - qy) > 10));
    if (passes) *passes = count;
    return clear;
}

void MoveFighterOnGrid(TJq_Fight& f, uint8_t step, int32_t row, int32_t column, int32_t goalRow, int32_t goalColumn,
                       uint8_t side, int32_t fighter) {
    if (side != 1 && side != 2) return;
    Human& h = f.Side(side, fighter);
    bool straight = false;
    // Step 0 opens a new path. In the recursive calls, 1 to 4 name the last direction: column + 1,
    // column - 1, row + 1, row - 1. Codes 5 to 8 are the same directions when the goal is the next
    // cell.
    if (step == 0) {
        h.PathLength = 0;
        AppendPathEntry(h, row, column);
        for (size_t i = 1; i <= 5; ++i) h.Path[i] = FootCell{};
        uint8_t lr = 0, lc = 0;
        if (IsScreenLineClear(f, row, column, goalRow, goalColumn, lr, lc)) {
            straight = true;
        } else if (lr != 0 && lc != 0) {
            // The distances now start at the last clear cell. If a neighbour of the destination
            // can be reached from there, that cell becomes the goal, and the walk begins with the
            // clear stretch to it. Otherwise they are filled from the old goal again.
            ComputeReachableCells(f, lr, lc, h.Camp, 0, h.MoveRange);
            bool open = false;
            for (const auto& n : {std::pair{row, column + 1}, std::pair{row, column - 1}, std::pair{row + 1, column}, std::pair{row - 1, column}})
                if (PathOnGrid(n.first, n.second) && f.Flags(n.second, n.first).Passable && f.Cell(n.second, n.first).StepDistance < 99) {
                    open = true;
                    break;
                }
            if (open) {
                goalRow = lr;
                goalColumn = lc;
            } else {
                ComputeReachableCells(f, goalRow, goalColumn, h.Camp, 0, h.MoveRange);
            }
        }
    }
    const int32_t current = f.Cell(column, row).StepDistance;
    // At row or column 0 the clamped neighbour is the cell itself, which UsableStep turns down
    // because its distance is not lower.
    const int32_t up = std::max(row - 1, 0), left = std::max(column - 1, 0);
    uint8_t code = 0;
    int32_t nextRow = row, nextColumn = column;
    if (straight) {
        // A straight path holds the destination twice and then the goal, with PathPos at 2.
        code = 5;
    } else if (goalRow == row && goalColumn == column + 1) {
        code = 5;
    } else if (goalRow == row && goalColumn == left) {
        code = 6;
    } else if (goalRow == row + 1 && goalColumn == column) {
        code = 7;
    } else if (goalRow == up && goalColumn == column) {
        code = 8;
    } else {
        // The last direction comes first in its list, so the trace runs on straight and needs few
        // entries.
        static constexpr uint8_t kPreference[5][4] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {2, 1, 3, 4}, {3, 1, 2, 4}, {4, 1, 2, 3}};
        const uint8_t list = step >= 1 && step <= 4 ? step : 1;
        for (uint8_t candidate : kPreference[list]) {
            int32_t nr = row, nc = column;
            if (candidate == 1) nc = column + 1;
            if (candidate == 2) nc = left;
            if (candidate == 3) nr = row + 1;
            if (candidate == 4) nr = up;
            if (UsableStep(f, nr, nc, current)) {
                code = candidate;
                nextRow = nr;
                nextColumn = nc;
                break;
            }
        }
    }
    // Cells are stored where the direction changes. If each step costs 1, a trace from row 10,
    // column 10 to the goal at row 12, column 11 goes right, then down twice, and stores (10,10),
    // (10,10), (10,11) and (12,11).
    if (code != step || code >= 5) {
        if (code <= 4) {
            AppendPathEntry(h, row, column);
        } else {
            if (code != step + 4) AppendPathEntry(h, row, column);
            AppendPathEntry(h, goalRow, goalColumn);
            h.PathPos = static_cast<uint8_t>(h.PathLength - 1);
        }
    }
    if (code >= 1 && code <= 4 && h.PathLength < 7) MoveFighterOnGrid(f, code, nextRow, nextColumn, goalRow, goalColumn, side, fighter);
}

void AdvanceOnPath(TJq_Fight& f, uint8_t side, int32_t fighter) {
    if (side != 1 && side != 2) return;
    Human& h = f.Side(side, fighter);
    const FootCell& e = At(h.Path, h.PathPos);
    // Row 0 with column 0 is a blank entry. On that or an impassable cell the path is dropped for
    // the fighter's own cell, which MoveFighter has already set to the destination.
    if (!f.Flags(e.Column, e.Row).Passable || (e.Row == 0 && e.Column == 0)) {
        h.PathPos = 0;
        h.Path[0] = FootCell{h.CellX, h.CellY, 0};
    }
    const FootCell& cur = At(h.Path, h.PathPos);
    const GridCell& c = f.Cell(cur.Column, cur.Row);
    // This sets the position to head for; PixelX and PixelY are not changed here.
    h.StepX = CheckedSub(CheckedSub(c.ScreenX, 81), f.ViewX);
    h.StepY = CheckedSub(CheckedSub(c.ScreenY, 91), f.ViewY);
    // Both axes must be within 10 pixels before the next entry is taken. At position 0 the
    // destination is the target and the path stays there.
    if (std::llabs(int64_t{h.PixelX} - h.StepX) > 10 || std::llabs(int64_t{h.PixelY} - h.StepY) > 10) return;
    if (h.PathPos == 0) return;
    const FootCell& next = At(h.Path, h.PathPos - 1);
    const GridCell& n = f.Cell(next.Column, next.Row);
    h.Facing = GetFacingToward(n.ScreenX, n.ScreenY, c.ScreenX, c.ScreenY, h.Facing);
    h.PathPos = static_cast<uint8_t>(h.PathPos - 1);
}

}  // namespace qc
