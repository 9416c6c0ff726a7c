// The own avatar's walk planning. A walk is one straight line, so a click is cut into legs:
// a path is searched on a window of map cells around the avatar, the avatar walks to the
// first turning point, and each time it stands again it walks to the next one and at last
// to the clicked pixel. Every leg goes to the server as a walk target.
#include <algorithm>
#include <cstdlib>

#include "core/client_context.h"
#include "core/stage_session.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/team_walk.h"

namespace qc {

namespace {

// The race map: a click walks there only while the own character races.
constexpr int32_t kWalkRaceMap = 6457;

constexpr int32_t kTileCell = 16, kTileCols = 51, kTileRows = 39;
constexpr int32_t kSceneCell = 20, kSceneCols = 41, kSceneRows = 31;
// The diamond grids: a 28 x 28 window of cells, 224 path steps, lines tested every 6 pixels.
constexpr int32_t kGridWindow = 28, kGridSteps = 224, kGridRowsAbove = 9, kGridStep = 6;

// The pixel a leg aims at inside a window cell: the cell's middle.
int32_t WalkPointOfCell(int32_t cell, int32_t origin, int32_t size) {
    return static_cast<int32_t>((static_cast<int64_t>(cell) + origin) * size + size / 2);
}

}  // namespace

void WalkReportLinks::ReportWalk(int32_t x, int32_t y) {
    if (CurrentSession()) {
        CurrentSession()->RequestMove(x, y);
    } else {
        LogNotBuilt("world", "walk report without a stage controller");
    }
}

LinksSlot<WalkReportLinks>& WalkReportSlot() {
    static LinksSlot<WalkReportLinks> slot;
    return slot;
}

void Tqo_ManManager::ReportWalk(int32_t x, int32_t y) { WalkReportSlot().Get().ReportWalk(x, y); }

void Tqo_ManManager::WalkLegTo(Tqo_Man& own, int32_t x, int32_t y, bool mayLeadGroup) {
    // On the deck the avatar walks its drawn position, alone, and the deck point goes to
    // the boat manager instead of the walk report.
    if (walkOnDeck_) {
        own.SailTo(x, y);
        Context().Sea().WalkDeckTarget(x, y);
        return;
    }
    // A leading avatar walks with its team: the members' places go to the server.
    const int32_t mode = Context().Scene().SceneMode();
    if (mayLeadGroup && own.IsGroupLeader && own.Group && (mode == 0 || mode == 1)) GroupWalkTo(*own.Group, own, x, y);
    else if (mayLeadGroup && own.IsGroupLeader && own.Group && (mode == 6 || mode == 8))
        GroupWalkToOnBuildMap(*own.Group, own, x, y);
    else own.WalkTo(x, y);
    // The walk target travels as two 16-bit words.
    if (x >= 0 && y >= 0 && x < 65536 && y < 65536) ReportWalk(x, y);
}

void Tqo_ManManager::PlanOnCells(int32_t x, int32_t y, const WalkWindow& w, bool centred, bool itemNpcCells) {
    Tqo_Man* own = OwnAvatar();
    if (!own) return;
    const int32_t cell = w.cell;
    const int32_t sx = (walkOnDeck_ ? own->DrawnX : own->X) / cell, sy = (walkOnDeck_ ? own->DrawnY : own->Y) / cell;
    const int32_t tx = x / cell, ty = y / cell;
    int32_t left = 0, top = 0;
    if (centred) {
        const int32_t dx = std::abs(sx - tx), dy = std::abs(sy - ty);
        if (dx > w.cols - 1 || dy > w.rows - 1) {
            WalkLegTo(*own, x, y, false);
            WalkLeg = -1;
            return;
        }
        left = std::min(sx, tx) - (w.cols - dx) / 2;
        top = std::min(sy, ty) - (w.rows - dy) / 2;
    } else {
        left = (MapCtrl() ? MapCtrl()->CameraLeft : 0) / cell;
        top = (MapCtrl() ? MapCtrl()->CameraTop : 0) / cell;
    }
    const bool mayLeadGroup = !centred;
    if (sx == tx && sy == ty) {
        WalkLegTo(*own, x, y, mayLeadGroup);
        WalkLeg = -1;
        return;
    }
    const GridPoint s{sx - left, sy - top}, t{tx - left, ty - top};
    auto inside = [&w](GridPoint p) { return p.x >= 0 && p.y >= 0 && p.x < w.cols && p.y < w.rows; };
    if (!inside(s) || !inside(t)) {
        // An end off the window (the avatar outside the camera's view): no path can be
        // searched, so the avatar walks straight, as to a far follower step.
        WalkLegTo(*own, x, y, mayLeadGroup);
        WalkLeg = -1;
        return;
    }

    walkFinder_.SetSize(w.cols, w.rows);
    walkFinder_.SetMaxSteps(w.cols * w.rows);
    if (itemNpcCells) LogNotBuilt("world", "item-NPC cells in the placement modes (TMav_ItemNpcManager)");
    SceneService& scene = Context().Scene();
    for (int32_t r = 0; r < w.rows; ++r)
        for (int32_t c = 0; c < w.cols; ++c) walkFinder_.SetCell(c, r, scene.IsCellBlocked(left + c, top + r) ? -1 : 0);

    walkFinder_.LinePath(s.x, s.y, t.x, t.y);
    const int32_t lineCount = walkFinder_.Count();
    const GridPoint lineEnd = lineCount > 0 ? walkFinder_.PathAt(lineCount - 1) : s;
    if (lineCount >= 2 && lineEnd == t) {
        WalkLegTo(*own, x, y, mayLeadGroup);
        WalkLeg = -1;
        return;
    }
    // As far as the straight line goes; a line of one cell goes nowhere.
    auto walkAlongLine = [&] {
        if (lineCount < 2) return;
        WalkLegTo(*own, WalkPointOfCell(lineEnd.x, left, cell), WalkPointOfCell(lineEnd.y, top, cell), mayLeadGroup);
        WalkLeg = -1;
    };
    if (walkFinder_.GetCell(t.x, t.y) == -1 || !walkFinder_.FindPath(s.x, s.y, t.x, t.y)) {
        walkAlongLine();
        return;
    }
    walkFinder_.BuildTurnList();
    const int32_t turns = walkFinder_.TurnCount();
    if (turns <= 1) {
        WalkLegTo(*own, x, y, mayLeadGroup);
        WalkLeg = -1;
        return;
    }
    WalkTurns.clear();
    for (int32_t i = 0; i < turns; ++i) WalkTurns.push_back(walkFinder_.PathAt(walkFinder_.TurnAt(i)));
    WalkCell = cell;
    WalkTargetX = x;
    WalkTargetY = y;
    WalkOriginX = left;
    WalkOriginY = top;
    WalkLeg = 1;
    WalkLegTo(*own, WalkPointOfCell(WalkTurns[1].x, left, cell), WalkPointOfCell(WalkTurns[1].y, top, cell),
              mayLeadGroup);
}

void Tqo_ManManager::PlanWalkTileCamera(int32_t x, int32_t y) {
    walkOnDeck_ = false;
    if (Context().Scene().CurrentMapId() == kWalkRaceMap && !Context().OwnCharacter().InHorseRace()) return;
    PlanOnCells(x, y, {kTileCell, kTileCols, kTileRows}, false, true);
}

void Tqo_ManManager::PlanWalkSceneCamera(int32_t x, int32_t y) {
    walkOnDeck_ = false;
    PlanOnCells(x, y, {kSceneCell, kSceneCols, kSceneRows}, false, false);
}

void Tqo_ManManager::PlanWalkTileCentred(int32_t x, int32_t y) {
    walkOnDeck_ = false;
    PlanOnCells(x, y, {kTileCell, kTileCols, kTileRows}, true, false);
}

void Tqo_ManManager::PlanWalkSceneCentred(int32_t x, int32_t y) {
    walkOnDeck_ = false;
    PlanOnCells(x, y, {kSceneCell, kSceneCols, kSceneRows}, true, false);
}

// The deck plan keeps the scene cells for its further legs as well.
void Tqo_ManManager::PlanSail(int32_t x, int32_t y) {
    walkOnDeck_ = true;
    PlanOnCells(x, y, {kSceneCell, kSceneCols, kSceneRows}, false, false);
}

// ---- the headquarters and house grids ------------------------------------------------

bool Tqo_ManManager::GridLineClear(bool house, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    if (x1 == x2 && y1 == y2) return true;
    LayoutGridService& grid = Context().LayoutGrid();
    const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
    const int64_t longer = std::max(std::llabs(dx), std::llabs(dy));
    for (int64_t i = 1; i <= longer / kGridStep; ++i) {
        const int64_t along = i * kGridStep;
        const int64_t px = x1 + dx * along / longer, py = y1 + dy * along / longer;
        if (grid.IsPointBlocked(house, static_cast<int32_t>(px), static_cast<int32_t>(py))) return false;
    }
    return true;
}

void Tqo_ManManager::SmoothGridPath(bool house, const Tqo_Man& own, int32_t x, int32_t y, GridPoint origin) {
    LayoutGridService& grid = Context().LayoutGrid();
    GridPoint anchor{own.X, own.Y};
    const LayoutGridService::Cell first = grid.SnapPointToCell(house, own.X, own.Y);
    GridPoint last{first.x, first.y};
    // The finder lists the last cell of every straight run from the target backwards.
    for (int32_t i = gridFinder_.TurnCount() - 1; i >= 0; --i) {
        const Tqo_FindDiamondPath::RowCol c = gridFinder_.TurnAt(i);
        const LayoutGridService::Cell p = grid.CellToPoint(house, origin.x + c.row, origin.y + c.col);
        if (!GridLineClear(house, anchor.x, anchor.y, p.x, p.y)) {
            WalkWaypoints.push_back(last);
            anchor = last;
        }
        last = {p.x, p.y};
    }
    if (!GridLineClear(house, anchor.x, anchor.y, x, y)) WalkWaypoints.push_back(last);
    WalkWaypoints.push_back({x, y});
}

void Tqo_ManManager::StraightGridPath(bool house, const Tqo_Man& own, int32_t x, int32_t y) {
    LayoutGridService& grid = Context().LayoutGrid();
    const int64_t dx = int64_t{x} - own.X, dy = int64_t{y} - own.Y;
    const int64_t longer = std::max(std::llabs(dx), std::llabs(dy));
    bool found = false;
    GridPoint farthest;
    for (int64_t i = 1; i <= longer / kGridStep; ++i) {
        const int64_t along = i * kGridStep;
        const auto px = static_cast<int32_t>(own.X + dx * along / longer);
        const auto py = static_cast<int32_t>(own.Y + dy * along / longer);
        if (grid.IsPointBlocked(house, px, py)) break;
        farthest = {px, py};
        found = true;
    }
    if (found) WalkWaypoints.push_back(farthest);
}

void Tqo_ManManager::PlanWalkGrid(int32_t x, int32_t y) {
    walkOnDeck_ = false;
    Tqo_Man* own = OwnAvatar();
    if (!own) return;
    const bool house = Context().Scene().SceneMode() == 8;
    LayoutGridService& grid = Context().LayoutGrid();
    const LayoutGridService::Cell s = grid.PointToCell(house, own->X, own->Y);
    const LayoutGridService::Cell t = grid.PointToCell(house, x, y);
    if (s == t) {
        WalkLegTo(*own, x, y, true);
        WalkLeg = -1;
        return;
    }
    // The window covers the screen: rows are cell x, which runs 9 cells above the camera's
    // top-left cell across an 800 x 600 view; columns are cell y.
    const LayoutGridService::Cell cam =
        grid.PointToCell(house, MapCtrl() ? MapCtrl()->CameraLeft : 0, MapCtrl() ? MapCtrl()->CameraTop : 0);
    const GridPoint origin{cam.x - kGridRowsAbove, cam.y};
    gridFinder_.SetSize(kGridWindow, kGridWindow);
    gridFinder_.SetMaxSteps(kGridSteps);
    gridFinder_.Reset();
    for (int32_t r = 0; r < kGridWindow; ++r)
        for (int32_t c = 0; c < kGridWindow; ++c)
            gridFinder_.SetCell(r, c, grid.IsCellBlocked(house, origin.x + r, origin.y + c) ? 1 : 0);
    const int32_t sr = s.x - origin.x, sc = s.y - origin.y, tr = t.x - origin.x, tc = t.y - origin.y;
    auto inside = [](int32_t r, int32_t c) { return r >= 0 && c >= 0 && r < kGridWindow && c < kGridWindow; };
    WalkWaypoints.clear();
    // An end off the window (the avatar out of view) cannot be searched: it is treated as
    // a path not found, which walks as far as the straight line is free.
    bool found = false;
    if (inside(sr, sc) && inside(tr, tc)) {
        try {
            found = gridFinder_.FindPath(sr, sc, tr, tc);
        } catch (const RangeError&) {
            // More straight runs than the finder's lists hold: walk the straight line.
            found = false;
        }
    }
    if (found) SmoothGridPath(house, *own, x, y, origin);
    else StraightGridPath(house, *own, x, y);
    if (WalkWaypoints.empty()) return;
    WalkLeg = WalkWaypoints.size() == 1 ? -1 : 1;
    WalkLegTo(*own, WalkWaypoints[0].x, WalkWaypoints[0].y, true);
}

void Tqo_ManManager::PlanWalkGridFollow(int32_t x, int32_t y) { PlanWalkGrid(x, y); }

void Tqo_ManManager::FollowWalkPlan() {
    if (WalkLeg < 1) return;
    Tqo_Man* own = OwnAvatar();
    if (!own || own->Motion != 0) return;
    const int32_t mode = Context().Scene().SceneMode();
    if (mode == 6 || mode == 8) {
        const auto count = static_cast<int32_t>(WalkWaypoints.size());
        if (WalkLeg >= count) {
            WalkLeg = -1;
            return;
        }
        const GridPoint p = WalkWaypoints[static_cast<size_t>(WalkLeg)];
        ++WalkLeg;
        WalkLegTo(*own, p.x, p.y, true);
        return;
    }
    if (mode != 0 && mode != 1) return;
    ++WalkLeg;
    const int32_t count = static_cast<int32_t>(WalkTurns.size());
    if (WalkLeg < count) {
        const GridPoint p = WalkTurns[static_cast<size_t>(WalkLeg)];
        WalkLegTo(*own, WalkPointOfCell(p.x, WalkOriginX, WalkCell), WalkPointOfCell(p.y, WalkOriginY, WalkCell), true);
        return;
    }
    WalkLeg = -1;
    WalkLegTo(*own, WalkTargetX, WalkTargetY, true);
}

}  // namespace qc
