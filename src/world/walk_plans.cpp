// Walks around obstacles on square and diamond cells (see walk_plans.h).
#include "world/walk_plans.h"

#include <algorithm>
#include <cstdlib>

#include "base/errors.h"
#include "core/services/layout_grid_service.h"
#include "engine/util/numeric.h"

namespace qc {

namespace {

// The diamond grids: a 28 x 28 window of cells, 224 path steps, lines tested every 6 pixels.
constexpr int32_t kGridWindow = 28, kGridSteps = 224, kGridRowsAbove = 9, kGridStep = 6;

// The number of whole 6-pixel steps along the longer axis of the line from a to b.
int32_t GridLineSteps(GridPoint a, GridPoint b) {
    return std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / kGridStep;
}

// The point `step` steps of 6 pixels from a toward b along the longer axis, the other
// coordinate on the line.
GridPoint GridLinePoint(GridPoint a, GridPoint b, int32_t step) {
    const int32_t dx = b.x - a.x, dy = b.y - a.y;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int32_t dirX = alongX ? (dx < 0 ? -kGridStep : kGridStep) : 0;
    const int32_t dirY = alongX ? 0 : (dy < 0 ? -kGridStep : kGridStep);
    const IntPoint p = StepAlongLine(a.x, a.y, b.x, b.y, dirX, dirY, step);
    return {p.x, p.y};
}

bool GridLineClear(LayoutGridService& grid, bool house, GridPoint a, GridPoint b) {
    if (a == b) return true;
    for (int32_t i = 1; i <= GridLineSteps(a, b); ++i) {
        const GridPoint p = GridLinePoint(a, b, i);
        if (grid.IsPointBlocked(house, p.x, p.y)) return false;
    }
    return true;
}

// The points of a found path, from the walker's end: a point is kept only where the line
// from the last kept point to the next cell would cross a blocked point.
void SmoothGridPath(LayoutGridService& grid, const Tqo_FindDiamondPath& finder, bool house, GridPoint from,
                    GridPoint to, GridPoint origin, std::vector<GridPoint>& out) {
    GridPoint anchor = from;
    const LayoutGridService::Cell first = grid.SnapPointToCell(house, from.x, from.y);
    GridPoint last{first.x, first.y};
    // The finder lists the last cell of every straight run from the target backwards.
    for (int32_t i = finder.TurnCount() - 1; i >= 0; --i) {
        const Tqo_FindDiamondPath::RowCol c = finder.TurnAt(i);
        const LayoutGridService::Cell p = grid.CellToPoint(house, origin.x + c.row, origin.y + c.col);
        if (!GridLineClear(grid, house, anchor, {p.x, p.y})) {
            out.push_back(last);
            anchor = last;
        }
        last = {p.x, p.y};
    }
    if (!GridLineClear(grid, house, anchor, to)) out.push_back(last);
    out.push_back(to);
}

// Without a path: the farthest free point of the straight line at 6-pixel steps.
void StraightGridPath(LayoutGridService& grid, bool house, GridPoint from, GridPoint to, std::vector<GridPoint>& out) {
    bool found = false;
    GridPoint farthest;
    for (int32_t i = 1; i <= GridLineSteps(from, to); ++i) {
        const GridPoint p = GridLinePoint(from, to, i);
        if (grid.IsPointBlocked(house, p.x, p.y)) break;
        farthest = p;
        found = true;
    }
    if (found) out.push_back(farthest);
}

}  // namespace

int32_t WalkPointOfCell(int32_t cell, int32_t origin, int32_t size) {
    return static_cast<int32_t>((static_cast<int64_t>(cell) + origin) * size + size / 2);
}

CellWalk PlanCellWalk(Tqo_FindPath& finder, GridPoint s, GridPoint t, int32_t cols, int32_t rows,
                      const std::function<bool(int32_t, int32_t)>& blocked) {
    CellWalk plan;
    auto inside = [cols, rows](GridPoint p) { return p.x >= 0 && p.y >= 0 && p.x < cols && p.y < rows; };
    // An end off the window (the walker outside the camera's view) cannot be searched: the
    // walker goes straight, as to a far follower step.
    if (s == t || !inside(s) || !inside(t)) {
        plan.kind = CellWalk::Straight;
        return plan;
    }
    finder.SetSize(cols, rows);
    finder.SetMaxSteps(CellWalkSteps(cols, rows));
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) finder.SetCell(c, r, blocked(c, r) ? -1 : 0);

    finder.LinePath(s.x, s.y, t.x, t.y);
    const int32_t lineCount = finder.Count();
    const GridPoint lineEnd = lineCount > 0 ? finder.PathAt(lineCount - 1) : s;
    if (lineCount >= 2 && lineEnd == t) {
        plan.kind = CellWalk::Straight;
        return plan;
    }
    if (finder.GetCell(t.x, t.y) == -1 || !finder.FindPath(s.x, s.y, t.x, t.y)) {
        // As far as the straight line goes; a line of one cell goes nowhere.
        if (lineCount >= 2) {
            plan.kind = CellWalk::ToLineEnd;
            plan.LineEnd = lineEnd;
        }
        return plan;
    }
    finder.BuildTurnList();
    const int32_t turns = finder.TurnCount();
    if (turns <= 1) {
        plan.kind = CellWalk::Straight;
        return plan;
    }
    plan.kind = CellWalk::Turns;
    for (int32_t i = 0; i < turns; ++i) plan.TurnCells.push_back(finder.PathAt(finder.TurnAt(i)));
    return plan;
}

GridWalk PlanGridWalk(LayoutGridService& grid, Tqo_FindDiamondPath& finder, bool house, GridPoint from, GridPoint to,
                      GridPoint camera) {
    GridWalk plan;
    const LayoutGridService::Cell s = grid.PointToCell(house, from.x, from.y);
    const LayoutGridService::Cell t = grid.PointToCell(house, to.x, to.y);
    if (s == t) {
        plan.SameCell = true;
        return plan;
    }
    // The window covers the screen: rows are cell x, which runs 9 cells above the camera's
    // top-left cell across an 800 x 600 view; columns are cell y.
    const LayoutGridService::Cell cam = grid.PointToCell(house, camera.x, camera.y);
    const GridPoint origin{cam.x - kGridRowsAbove, cam.y};
    finder.SetSize(kGridWindow, kGridWindow);
    finder.SetMaxSteps(kGridSteps);
    finder.Reset();
    for (int32_t r = 0; r < kGridWindow; ++r)
        for (int32_t c = 0; c < kGridWindow; ++c)
            finder.SetCell(r, c, grid.IsCellBlocked(house, origin.x + r, origin.y + c) ? 1 : 0);
    const int32_t sr = s.x - origin.x, sc = s.y - origin.y, tr = t.x - origin.x, tc = t.y - origin.y;
    auto inside = [](int32_t r, int32_t c) { return r >= 0 && c >= 0 && r < kGridWindow && c < kGridWindow; };
    // An end off the window (the walker out of view) cannot be searched: it is treated as a
    // path not found, which walks as far as the straight line is free.
    bool found = false;
    if (inside(sr, sc) && inside(tr, tc)) {
        try {
            found = finder.FindPath(sr, sc, tr, tc);
        } catch (const RangeError&) {
            // More straight runs than the finder's lists hold: walk the straight line.
            found = false;
        }
    }
    if (found) SmoothGridPath(grid, finder, house, from, to, origin, plan.Points);
    else StraightGridPath(grid, house, from, to, plan.Points);
    return plan;
}

}  // namespace qc
