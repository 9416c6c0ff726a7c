// The own avatar's walk planning. A walk is one straight line, so a click is cut into legs:
// a path is searched on a window of map cells around the avatar, the avatar walks to the
// first turning point, and each time it stands again it walks to the next one and at last
// to the clicked pixel. Every leg goes to the server as a walk target.
#include <algorithm>
#include <cstdlib>

#include "core/client_context.h"
#include "core/stage_session.h"
#include "base/not_built.h"
#include "world/qo_manmanager.h"
#include "world/mav_itemnpc.h"
#include "world/qo_mapctrl.h"
#include "world/team_walk.h"
#include "world/walk_plans.h"

namespace qc {

namespace {

// The race map: a click walks there only while the own character races.
constexpr int32_t kWalkRaceMap = 6457;

constexpr int32_t kTileCell = 16, kTileCols = 51, kTileRows = 39;
constexpr int32_t kSceneCell = 20, kSceneCols = 41, kSceneRows = 31;

}  // namespace

void WalkReportLinks::ReportWalk(int32_t x, int32_t y) {
    // The stage controller lives as long as the main window.
    if (CurrentSession()) CurrentSession()->RequestMove(x, y);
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
    SceneService& scene = Context().Scene();
    // In the tile camera window the world objects' footprints block their tiles too.
    const TMav_ItemNpcManager* objects = itemNpcCells ? ItemNpcManager() : nullptr;
    const CellWalk plan = PlanCellWalk(walkFinder_, {sx - left, sy - top}, {tx - left, ty - top}, w.cols, w.rows,
                                       [&](int32_t c, int32_t r) {
                                           return scene.IsCellBlocked(left + c, top + r) ||
                                                  (objects && objects->IsWalkTileBlocked(left + c, top + r));
                                       });
    switch (plan.kind) {
    case CellWalk::Stay: return;
    case CellWalk::Straight:
        WalkLegTo(*own, x, y, mayLeadGroup);
        WalkLeg = -1;
        return;
    case CellWalk::ToLineEnd:
        WalkLegTo(*own, WalkPointOfCell(plan.LineEnd.x, left, cell), WalkPointOfCell(plan.LineEnd.y, top, cell),
                  mayLeadGroup);
        WalkLeg = -1;
        return;
    case CellWalk::Turns: break;
    }
    WalkTurns = plan.TurnCells;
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

void Tqo_ManManager::PlanWalkGrid(int32_t x, int32_t y) {
    walkOnDeck_ = false;
    Tqo_Man* own = OwnAvatar();
    if (!own) return;
    const bool house = Context().Scene().SceneMode() == 8;
    const GridPoint camera{MapCtrl() ? MapCtrl()->CameraLeft : 0, MapCtrl() ? MapCtrl()->CameraTop : 0};
    const GridWalk plan = PlanGridWalk(Context().LayoutGrid(), gridFinder_, house, {own->X, own->Y}, {x, y}, camera);
    if (plan.SameCell) {
        WalkLegTo(*own, x, y, true);
        WalkLeg = -1;
        return;
    }
    WalkWaypoints = plan.Points;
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
