// The own child's walk orders: when the own avatar sets off, its child follows to a free
// spot near the avatar's target, around obstacles on the tile map, on a ship deck and on
// the house and headquarters grids, one leg at a time as it stands again.
#include "core/client_context.h"
#include "base/errors.h"
#include "world/children.h"
#include "world/mav_itemnpc.h"
#include "world/qo_mapctrl.h"
#include "world/walk_plans.h"
#include "world/world_utils.h"

namespace qc {

namespace {

constexpr int32_t kChildTileCell = 16, kChildTileCols = 51, kChildTileRows = 39;
constexpr int32_t kChildDeckCell = 20, kChildDeckCols = 41, kChildDeckRows = 31;

int32_t ChildSceneMode() { return Context().Scene().SceneMode(); }
GridPoint ChildCameraPoint() { return {MapCtrl() ? MapCtrl()->CameraLeft : 0, MapCtrl() ? MapCtrl()->CameraTop : 0}; }

}  // namespace

void TMav_ChildManager::FollowOwn(int32_t x, int32_t y, uint8_t direction) {
    switch (ChildSceneMode()) {
    case 0: WalkOwnPathTile(x, y, direction); break;
    case 1:
    case 8: WalkOwnStraight(x, y, direction); break;
    case 6: WalkOwnPathGrid(x, y, direction); break;
    default: break;
    }
}

void TMav_ChildManager::WalkOwnStraight(int32_t x, int32_t y, uint8_t direction) {
    if (!OwnChild || OwnChild->State != 0) return;
    int32_t sx = x, sy = y;
    if (FindFreeSpotAround(x, y, 60, direction, sx, sy)) OwnChild->WalkTo(sx, sy);
}

void TMav_ChildManager::WalkOwnPathTile(int32_t x, int32_t y, uint8_t direction) {
    if (!OwnChild || OwnChild->State != 0) return;
    int32_t sx = x, sy = y;
    if (FindFreeSpotAround(x, y, 60, direction, sx, sy)) WalkOwnOnTileMap(sx, sy);
}

void TMav_ChildManager::WalkOwnPathGrid(int32_t x, int32_t y, uint8_t direction) {
    if (!OwnChild || OwnChild->State != 0) return;
    const int32_t mode = ChildSceneMode();
    const int32_t radius = mode == 6 ? 60 : mode == 8 ? 40 : 0;
    int32_t sx = x, sy = y;
    if (FindFreeSpotAround(x, y, radius, direction, sx, sy)) x = sx, y = sy;
    WalkOwnOnGrid(x, y);
}

void TMav_ChildManager::FollowOnScene(int32_t x, int32_t y, uint8_t direction) {
    if (!OwnChild) return;
    int32_t sx = x, sy = y;
    if (!FindFreeSpotAround(x, y, 60, direction, sx, sy)) sx = x, sy = y;
    WalkOwnOnDeck(sx, sy);
}

bool TMav_ChildManager::IsBlockedByItemNpc(int32_t col, int32_t row) const {
    return ItemNpcManager() && ItemNpcManager()->IsWalkTileBlocked(col, row);
}

void TMav_ChildManager::WalkOwnOnTileMap(int32_t x, int32_t y) { WalkOwnOnCells(x, y, false); }

void TMav_ChildManager::WalkOwnOnDeck(int32_t x, int32_t y) { WalkOwnOnCells(x, y, true); }

void TMav_ChildManager::WalkOwnOnCells(int32_t x, int32_t y, bool deck) {
    TMav_ChildMan& child = *OwnChild;
    // The tile map's window of 16-pixel cells, or the deck's of 20-pixel scene cells in
    // deck coordinates.
    const int32_t cell = deck ? kChildDeckCell : kChildTileCell;
    const int32_t cols = deck ? kChildDeckCols : kChildTileCols, rows = deck ? kChildDeckRows : kChildTileRows;
    const GridPoint cam = ChildCameraPoint();
    const int32_t col0 = cam.x / cell, row0 = cam.y / cell;
    const int32_t fromX = deck ? child.DeckX : child.X, fromY = deck ? child.DeckY : child.Y;
    auto walk = [&child, deck](int32_t px, int32_t py) {
        if (deck) child.WalkOnDeckTo(px, py);
        else child.WalkTo(px, py);
    };
    CellWalk plan;
    try {
        SceneService& scene = Context().Scene();
        plan = PlanCellWalk(pathFinder_, {fromX / cell - col0, fromY / cell - row0}, {x / cell - col0, y / cell - row0},
                            cols, rows, [&](int32_t c, int32_t r) {
                                return scene.IsCellBlocked(col0 + c, row0 + r) ||
                                       (!deck && IsBlockedByItemNpc(col0 + c, row0 + r));
                            });
    } catch (const GameError&) {
        // A cell or step off its window: the child walks straight to the spot (on the deck
        // as well, rather than stopping the frame).
        plan.kind = CellWalk::Straight;
    }
    switch (plan.kind) {
    case CellWalk::Stay: return;
    case CellWalk::Straight:
        walk(x, y);
        PathStep = -1;
        return;
    case CellWalk::ToLineEnd:
        walk(WalkPointOfCell(plan.LineEnd.x, col0, cell), WalkPointOfCell(plan.LineEnd.y, row0, cell));
        PathStep = -1;
        return;
    case CellWalk::Turns: break;
    }
    PathCells = plan.TurnCells;
    PathCell = cell;
    PathTargetX = x;
    PathTargetY = y;
    PathOriginCol = col0;
    PathOriginRow = row0;
    PathStep = 1;
    walk(WalkPointOfCell(PathCells[1].x, col0, cell), WalkPointOfCell(PathCells[1].y, row0, cell));
}

void TMav_ChildManager::WalkOwnOnGrid(int32_t x, int32_t y) {
    TMav_ChildMan& child = *OwnChild;
    const bool house = ChildSceneMode() == 8;
    const GridWalk plan =
        PlanGridWalk(Context().LayoutGrid(), gridFinder_, house, {child.X, child.Y}, {x, y}, ChildCameraPoint());
    if (plan.SameCell) {
        child.WalkTo(x, y);
        PathStep = -1;
        return;
    }
    if (plan.Points.empty()) return;
    PathPoints = plan.Points;
    PathStep = PathPoints.size() >= 2 ? 1 : -1;
    child.WalkTo(PathPoints[0].x, PathPoints[0].y);
}

void TMav_ChildManager::FollowPath() {
    if (!OwnChild || OwnChild->Motion != 0 || PathStep < 1) return;
    TMav_ChildMan& child = *OwnChild;
    const int32_t mode = ChildSceneMode();
    if (mode == 0) {
        ++PathStep;
        // The cell size is the order's own (16 on the map, 20 on a deck), so a deck path
        // followed on the tile map's scene aims at its own cells' middles.
        const bool atEnd = PathStep >= static_cast<int32_t>(PathCells.size());
        int32_t px = PathTargetX, py = PathTargetY;
        if (!atEnd) {
            const GridPoint c = PathCells[static_cast<size_t>(PathStep)];
            px = WalkPointOfCell(c.x, PathOriginCol, PathCell);
            py = WalkPointOfCell(c.y, PathOriginRow, PathCell);
        }
        if (Context().Sea().ShipSceneActive()) {
            child.WalkOnDeckTo(px, py);
            Context().Sea().WalkDeckTarget(px, py);
        } else {
            child.WalkTo(px, py);
        }
        if (atEnd) PathStep = -1;
        return;
    }
    if (mode == 1) {
        ++PathStep;
        if (PathStep >= static_cast<int32_t>(PathCells.size())) {
            child.WalkTo(PathTargetX, PathTargetY);
        } else {
            const GridPoint c = PathCells[static_cast<size_t>(PathStep)];
            child.WalkTo(WalkPointOfCell(c.x, PathOriginCol, PathCell), WalkPointOfCell(c.y, PathOriginRow, PathCell));
        }
        PathStep = -1;
        return;
    }
    if (mode == 6 || mode == 8) {
        // One waypoint each time the child stands, as the own avatar walks its grid plan.
        if (PathStep < static_cast<int32_t>(PathPoints.size())) {
            const GridPoint p = PathPoints[static_cast<size_t>(PathStep)];
            ++PathStep;
            child.WalkTo(p.x, p.y);
        } else {
            PathStep = -1;
        }
    }
}

}  // namespace qc
