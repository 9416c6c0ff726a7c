// The own avatar's walk planning. A walk is one straight line, so a click is cut into legs:
// a path is searched on a window of map cells around the avatar, the avatar walks to the
// first turning point, and each time it stands again it walks to the next one and at last
// to the clicked pixel. Every leg goes to the server as a walk target.
#include <algorithm>
#include <cstdlib>

#include "app/client_context.h"
#include "app/qo_stagectrl.h"
#include "base/not_built.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"

namespace qc {

namespace {

// The race map: a click walks there only while the own character races.
constexpr int32_t kWalkRaceMap = 6457;

constexpr int32_t kTileCell = 16, kTileCols = 51, kTileRows = 39;
constexpr int32_t kSceneCell = 20, kSceneCols = 41, kSceneRows = 31;

// The pixel a leg aims at inside a window cell: the cell's middle.
int32_t WalkPointOfCell(int32_t cell, int32_t origin, int32_t size) {
    return static_cast<int32_t>((static_cast<int64_t>(cell) + origin) * size + size / 2);
}

}  // namespace

void Tqo_ManManager::ReportWalk(int32_t x, int32_t y) {
    if (WalkReport) {
        WalkReport(x, y);
    } else if (StageCtrl) {
        StageCtrl->RequestMove(x, y);
    } else {
        LogNotBuilt("world: walk report without a stage controller");
    }
}

void Tqo_ManManager::WalkLegTo(Tqo_Man& own, int32_t x, int32_t y, bool mayLeadGroup) {
    // The group walking with its leader is not built: the leader walks alone meanwhile.
    if (mayLeadGroup && own.IsGroupLeader) LogNotBuilt("world: the own group walking with its leader (Tqo_Group.WalkTo)");
    own.WalkTo(x, y);
    // The walk target travels as two 16-bit words.
    if (x >= 0 && y >= 0 && x < 65536 && y < 65536) ReportWalk(x, y);
}

void Tqo_ManManager::PlanOnCells(int32_t x, int32_t y, const WalkWindow& w, bool centred, bool itemNpcCells) {
    Tqo_Man* own = OwnAvatar();
    if (!own) return;
    const int32_t cell = w.cell;
    const int32_t sx = own->X / cell, sy = own->Y / cell;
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
        left = (MapCtrl ? MapCtrl->CameraLeft : 0) / cell;
        top = (MapCtrl ? MapCtrl->CameraTop : 0) / cell;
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
    if (itemNpcCells) LogNotBuilt("world: item-NPC cells in the placement modes (TMav_ItemNpcManager)");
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
    if (Context().Scene().CurrentMapId() == kWalkRaceMap && !Context().OwnCharacter().InHorseRace()) return;
    PlanOnCells(x, y, {kTileCell, kTileCols, kTileRows}, false, true);
}

void Tqo_ManManager::PlanWalkSceneCamera(int32_t x, int32_t y) {
    PlanOnCells(x, y, {kSceneCell, kSceneCols, kSceneRows}, false, false);
}

void Tqo_ManManager::PlanWalkTileCentred(int32_t x, int32_t y) {
    PlanOnCells(x, y, {kTileCell, kTileCols, kTileRows}, true, false);
}

void Tqo_ManManager::PlanWalkSceneCentred(int32_t x, int32_t y) {
    PlanOnCells(x, y, {kSceneCell, kSceneCols, kSceneRows}, true, false);
}

void Tqo_ManManager::PlanSail(int32_t, int32_t) {
    LogNotBuilt("world: walking on the own ship's deck (PlanSail, WalkDeckTarget)");
}

void Tqo_ManManager::PlanWalkGrid(int32_t, int32_t) {
    LogNotBuilt("world: walk planning on the headquarters and house grids (PlanWalkGrid)");
}

void Tqo_ManManager::PlanWalkGridFollow(int32_t x, int32_t y) { PlanWalkGrid(x, y); }

void Tqo_ManManager::FollowWalkPlan() {
    if (WalkLeg < 1) return;
    Tqo_Man* own = OwnAvatar();
    if (!own || own->Motion != 0) return;
    const int32_t mode = Context().Scene().SceneMode();
    if (mode == 6 || mode == 8) {
        // Grid plans are not made yet (PlanWalkGrid), so none can be running here.
        WalkLeg = -1;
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
