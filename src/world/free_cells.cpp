// The map camera's placement operations: a computed place (a follower's, a team member's,
// a wandering NPC's target) moves to a free cell near it, and the building grids answer
// short-path questions. Everything works on fixed scratch arrays, without allocation.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/client_context.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"

namespace qc {
namespace {

// Division rounding toward minus infinity, so that a point left of or above the map's
// corner lies in the cell before it.
int32_t FloorDiv(int32_t a, int32_t b) {
    // C++ division drops the fraction toward zero, so one is taken off when there is a remainder
    // and the signs differ. For a = -5 and b = 16, q starts at 0 and becomes -1, while -16 / 16
    // leaves no remainder and stays -1.
    int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Takes an offset from OriginColumn or OriginRow, not a map cell, so callers subtract the origin
// first.
bool InGrid(int32_t offset) { return offset >= 0 && offset < Tqo_MapCtrl::kGridSide; }

// The eight neighbours of the building-grid searches, as (j, i) offsets.
constexpr std::array<std::array<int32_t, 2>, 8> kNeighbours{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// Selects the grid that the LayoutGridService calls below work on: mode 8 passes true, every other
// mode passes false.
bool HouseGrid() { return Context().Scene().SceneMode() == 8; }

}  // namespace

// Cell side in pixels. 0 means the mode has no free-cell grid, and callers must test for it before
// dividing.
int32_t Tqo_MapCtrl::FreeCellSize(int32_t sceneMode) {
    if (sceneMode == 0) return 16;
    if (sceneMode == 1) return 20;
    return 0;
}

// Refills Grid from scratch, so earlier reservations are lost. The order matters: characters'
// targets are marked first and blocked ground is written over them. In a mode without a cell size
// only the origin is set and every cell stays kCellFree.
void Tqo_MapCtrl::BuildGridAt(int32_t originColumn, int32_t originRow) {
    for (auto& column : Grid) column.fill(kCellFree);
    OriginColumn = originColumn;
    OriginRow = originRow;
    SceneService& scene = Context().Scene();
    const int32_t mode = scene.SceneMode();
    const int32_t c = FreeCellSize(mode);
    if (c == 0) return;
    // The walk targets of the characters on the own avatar's map.
    if (ManManager()) {
        const Tqo_Man* own = ManManager()->OwnAvatar();
        const int32_t skip = skipOwnAvatar_ && own ? ManManager()->OwnAvatarId : 0;
        for (int32_t i = 0; i < ManManager()->Top; ++i) {
            const Tqo_Man* man = ManManager()->GetMan(i);
            // With no own avatar there is no map to compare with, so characters of every map are
            // marked.
            if (!man || (own && man->MapId != own->MapId)) continue;
            if (skip != 0 && man == own) continue;
            // Marks where a character is heading, not where it stands, so a new place does not
            // land on a destination already taken.
            const int32_t col = FloorDiv(man->TargetX, c) - OriginColumn;
            const int32_t row = FloorDiv(man->TargetY, c) - OriginRow;
            if (InGrid(col) && InGrid(row)) Grid[col][row] = kCellTarget;
        }
    }
    // The ground overrides a character's mark.
    for (int32_t col = 0; col < kGridSide; ++col)
        for (int32_t row = 0; row < kGridSide; ++row)
            if (scene.IsCellBlocked(OriginColumn + col, OriginRow + row)) Grid[col][row] = kCellGround;
}

// Prepares the grid that PlaceInFormation then uses, with the own avatar's cell at offset 50 in
// both directions. Without an own avatar or a cell size the origin is (0, 0).
void Tqo_MapCtrl::BuildGridAroundOwnAvatar() {
    const int32_t c = FreeCellSize(Context().Scene().SceneMode());
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    int32_t col = 0, row = 0;
    if (c != 0 && own) {
        col = FloorDiv(own->GetX(), c) - 50;
        row = FloorDiv(own->GetY(), c) - 50;
    }
    // Set for this one build only, so that the own avatar's target does not take up a cell here.
    // It must be cleared again, because SnapToFreeCell builds through the same function and needs
    // that target marked.
    skipOwnAvatar_ = true;
    BuildGridAt(col, row);
    skipOwnAvatar_ = false;
}

// Looks for a free cell on the square ring at distance r around map cell (cx, cy). The result is
// left in FoundColumn and FoundRow as grid offsets, so callers add the origin back. FoundCount is
// 1 on success and 0 otherwise.
void Tqo_MapCtrl::SearchRing(int32_t cx, int32_t cy, int32_t r) {
    FoundCount = 0;
    if (r < 1) return;
    const int32_t L = cx - r, R = cx + r, T = cy - r, B = cy + r;
    int32_t n = 0;
    auto add = [&](int32_t col, int32_t row) {
        const int32_t oc = col - OriginColumn, orow = row - OriginRow;
        if (!InGrid(oc) || !InGrid(orow) || n >= static_cast<int32_t>(RingCells.size())) return;
        RingCells[n++] = {oc, orow};
    };
    // The four sides are cut so that each corner is listed once, giving 8 * r cells before
    // clipping (8 for r = 1). The listing order is also the preference: top side from the left,
    // then left, bottom and right.
    for (int32_t col = L; col < R; ++col) add(col, T);
    for (int32_t row = T + 1; row <= B; ++row) add(L, row);
    for (int32_t col = R; col > L; --col) add(col, B);
    for (int32_t row = B - 1; row >= T; --row) add(R, row);
    for (int32_t i = 0; i < n; ++i) {
        if (Grid[RingCells[i][0]][RingCells[i][1]] >= 0) {
            FoundColumn = RingCells[i][0];
            FoundRow = RingCells[i][1];
            FoundCount = 1;
            return;
        }
    }
}

// The rings start at 1, so the point's own cell is not a candidate and a successful search moves
// the point to another cell. False means no ring had a free cell and the point is unchanged; a
// mode without a grid returns true, also unchanged.
bool Tqo_MapCtrl::SnapToFreeCell(uint16_t& x, uint16_t& y, int32_t rings) {
    const int32_t c = FreeCellSize(Context().Scene().SceneMode());
    if (c == 0) return true;
    const int32_t cx = x / c, cy = y / c;
    // Puts the point's cell at offset 50 and replaces whatever grid was there, including formation
    // reservations.
    BuildGridAt(cx - 50, cy - 50);
    for (int32_t r = 1; r <= rings; ++r) {
        SearchRing(cx, cy, r);
        if (FoundCount == 0) continue;
        // Keeps the position inside the cell. With 16-pixel cells, x = 805 is cell 50 with
        // remainder 5; if column 51 is found, x becomes 51 * 16 + 5 = 821.
        x = static_cast<uint16_t>((OriginColumn + FoundColumn) * c + x % c);
        y = static_cast<uint16_t>((OriginRow + FoundRow) * c + y % c);
        return true;
    }
    return false;
}

// Works on the grid as it stands and does not rebuild it, so BuildGridAroundOwnAvatar must run
// once before a group is placed. The reservations then add up from call to call and keep members
// apart. The result is true even when no free cell is found and the point stays.
bool Tqo_MapCtrl::PlaceInFormation(uint16_t& x, uint16_t& y, int32_t rings) {
    const int32_t c = FreeCellSize(Context().Scene().SceneMode());
    if (c == 0) return true;
    const int32_t cx = x / c, cy = y / c;
    // Formations never leave the grid around their leader; a place that does stays and
    // reserves nothing, so nothing is indexed outside the grid.
    if (!InGrid(cx - OriginColumn) || !InGrid(cy - OriginRow)) return true;
    int16_t& own = Grid[cx - OriginColumn][cy - OriginRow];
    // Unlike SnapToFreeCell, the wanted cell itself is tried first.
    if (own >= 0) {
        own = kCellReserved;
        return true;
    }
    for (int32_t r = 1; r <= rings; ++r) {
        SearchRing(cx, cy, r);
        if (FoundCount == 0) continue;
        x = static_cast<uint16_t>((OriginColumn + FoundColumn) * c + x % c);
        y = static_cast<uint16_t>((OriginRow + FoundRow) * c + y % c);
        Grid[FoundColumn][FoundRow] = kCellReserved;
        return true;
    }
    return true;
}

// Searches outward from the leader inside a 6 by 6 window. If the search does not end at the
// point, the point moves to the nearest cell the leader can reach. False leaves it unchanged: the
// two are more than 5 cells apart, or the leader's own cell is blocked.
bool Tqo_MapCtrl::SnapToReachableCell(uint16_t& x, uint16_t& y, int32_t leaderX, int32_t leaderY) {
    LayoutGridService& grid = Context().LayoutGrid();
    const bool house = HouseGrid();
    const LayoutGridService::Cell p = grid.PointToCell(house, x, y);
    const LayoutGridService::Cell l = grid.PointToCell(house, leaderX, leaderY);
    const int32_t pu = p.x, pv = p.y, lu = l.x, lv = l.y;
    if (pu == lu && pv == lv) return true;
    if (std::abs(pu - lu) > 5 || std::abs(pv - lv) > 5) return false;
    // The window starts at the smaller coordinates, and since the cells differ by at most 5, both
    // fit at indices 0 to 5. A way round outside the window is not seen.
    const int32_t mu = std::min(pu, lu), mv = std::min(pv, lv);
    std::array<std::array<int8_t, 6>, 6> w{};  // [i][j]: grid cell (mu + j, mv + i)
    // Marks in w: -2 the point, 1 the leader, -1 blocked, 0 not reached yet, 2 and up the step
    // count from the leader plus one. Blocked cells are written last and may replace either of the
    // first two.
    w[pv - mv][pu - mu] = -2;
    w[lv - mv][lu - mu] = 1;
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t j = 0; j < 6; ++j)
            if (grid.IsCellBlocked(house, mu + j, mv + i)) w[i][j] = -1;
    // Breadth-first growth from the leader, at most six expansions.
    std::array<std::array<int32_t, 2>, 36> front{}, next{};
    int32_t frontCount = 0;
    if (w[lv - mv][lu - mu] == 1) front[frontCount++] = {lu - mu, lv - mv};
    int8_t label = 2;
    for (int32_t step = 0; step < 6; ++step) {
        int32_t nextCount = 0;
        bool met = false;
        for (int32_t k = 0; k < frontCount; ++k) {
            for (const auto& d : kNeighbours) {
                const int32_t j = front[k][0] + d[0], i = front[k][1] + d[1];
                if (i < 0 || i > 5 || j < 0 || j > 5) continue;
                // Only cells still at 0 are taken, so each enters a list once and 36 entries are
                // enough.
                if (w[i][j] == 0) {
                    w[i][j] = label;
                    next[nextCount++] = {j, i};
                } else if (w[i][j] == -2) {
                    met = true;
                }
            }
        }
        if (nextCount == 0) break;
        ++label;
        if (met) return true;
        front = next;
        frontCount = nextCount;
    }
    // Picks the labelled cell with the smallest column plus row distance to the point; on a tie
    // the first one scanned stays. The leader's own cell counts too.
    int32_t best = -1, bi = 0, bj = 0;
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t j = 0; j < 6; ++j) {
            if (w[i][j] <= 0) continue;
            const int32_t d = std::abs(i - (pv - mv)) + std::abs(j - (pu - mu));
            if (best < 0 || d < best) {
                best = d;
                bi = i;
                bj = j;
            }
        }
    if (best < 0) return false;
    // The cell shift is turned into pixels: dv = 1 and du = -1 give x + 48 - 16 = x + 32 and y -
    // 48 - 16 = y - 64.
    const int32_t dv = (mv + bi) - pv, du = (mu + bj) - pu;
    x = static_cast<uint16_t>(x + 48 * dv + 16 * du);
    y = static_cast<uint16_t>(y - 48 * dv + 16 * du);
    return true;
}

// Arguments come as v before u, while the grid service takes u first. The search is limited to a
// 28 by 28 window, so false can also mean that the only way round leaves it.
bool Tqo_MapCtrl::CanWalkBetween(int32_t firstV, int32_t firstU, int32_t secondV, int32_t secondU) {
    const int32_t pu = firstU, pv = firstV, qu = secondU, qv = secondV;
    if (pu == qu && pv == qv) return true;
    const int32_t su = std::abs(pu - qu), sv = std::abs(pv - qv);
    if (su > 27 || sv > 27) return false;
    LayoutGridService& grid = Context().LayoutGrid();
    const bool house = HouseGrid();
    if (grid.IsCellBlocked(house, pu, pv) || grid.IsCellBlocked(house, qu, qv)) return false;
    constexpr int32_t kSide = 28;
    // Centres the pair in the window. For su = 7 the margin is (28 - 7) / 2 = 10, placing the
    // cells at 10 and 17; for su = 27 it is 0, placing them at 0 and 27, which is why 27 is the
    // limit above.
    const int32_t u0 = std::min(pu, qu) - (kSide - su) / 2, v0 = std::min(pv, qv) - (kSide - sv) / 2;
    std::array<std::array<int8_t, kSide>, kSide> w{};  // [v][u]
    for (int32_t v = 0; v < kSide; ++v)
        for (int32_t u = 0; u < kSide; ++u) w[v][u] = grid.IsCellBlocked(house, u0 + u, v0 + v) ? -1 : 0;
    w[pv - v0][pu - u0] = 1;
    w[qv - v0][qu - u0] = 2;
    // Two fronts grow in turn; each cell joins one front at most once, so the lists hold
    // every window cell at most.
    struct Front {
        std::array<std::array<int8_t, 2>, kSide * kSide> cells{};
        int32_t count = 0;
    };
    Front fronts[2];
    fronts[0].cells[0] = {static_cast<int8_t>(pu - u0), static_cast<int8_t>(pv - v0)};
    fronts[0].count = 1;
    fronts[1].cells[0] = {static_cast<int8_t>(qu - u0), static_cast<int8_t>(qv - v0)};
    fronts[1].count = 1;
    std::array<std::array<int8_t, 2>, kSide * kSide> added{};
    for (int32_t side = 0;; side ^= 1) {
        const int8_t mine = side == 0 ? 1 : 2, theirs = side == 0 ? 2 : 1;
        Front& f = fronts[side];
        int32_t n = 0;
        for (int32_t k = 0; k < f.count; ++k) {
            // A diagonal step checks only the cell it enters, not the two cells beside it.
            for (const auto& d : kNeighbours) {
                const int32_t u = f.cells[k][0] + d[0], v = f.cells[k][1] + d[1];
                if (u < 0 || u >= kSide || v < 0 || v >= kSide) continue;
                if (w[v][u] == theirs) return true;
                if (w[v][u] == 0) {
                    w[v][u] = mine;
                    added[n++] = {static_cast<int8_t>(u), static_cast<int8_t>(v)};
                }
            }
        }
        // This front has filled everything it can reach without touching the other, so the ends
        // are separated within the window and growing the other side would not help.
        if (n == 0) return false;
        // Only the newly claimed cells go on, as the neighbours of the older ones have been
        // examined. They are gathered in added because f.cells is still being read during the
        // loop.
        std::copy_n(added.begin(), n, f.cells.begin());
        f.count = n;
    }
}

// Checks blocked ground only, in 16-pixel cells whatever the scene mode, and ignores characters'
// targets. The point is left alone when its cell is free or when all 28 offsets, tried roughly
// nearest first, are blocked.
void Tqo_MapCtrl::SnapToFreeSubCell(int32_t& x, int32_t& y) {
    static constexpr std::array<std::array<int8_t, 2>, 28> kOffsets{{
        {1, 0},  {0, -1}, {-1, 0}, {0, 1},  {1, 1},   {1, -1}, {-1, 1}, {-1, -1}, {2, 0},  {0, -2},
        {-2, 0}, {0, 2},  {2, 1},  {2, -1}, {1, -2},  {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}, {1, 2},
        {2, 2},  {2, -2}, {-2, 2}, {-2, -2}, {3, 0},  {0, -3}, {-3, 0}, {0, 3},
    }};
    SceneService& scene = Context().Scene();
    const int32_t cx = FloorDiv(x, 16), cy = FloorDiv(y, 16);
    if (!scene.IsCellBlocked(cx, cy)) return;
    for (const auto& d : kOffsets) {
        if (scene.IsCellBlocked(cx + d[0], cy + d[1])) continue;
        // Moves to the middle of the cell: x = 100 lies in cell 6, and offset 1 gives 7 * 16 + 8 =
        // 120.
        x = (cx + d[0]) * 16 + 8;
        y = (cy + d[1]) * 16 + 8;
        return;
    }
}

// The building-grid counterpart, limited to the eight direct neighbours. A point in a free cell,
// or one with no free neighbour, keeps its coordinates.
void Tqo_MapCtrl::SnapToFreeNeighbourOnBuildMap(int32_t& x, int32_t& y) {
    static constexpr std::array<std::array<int8_t, 2>, 8> kOrder{
        {{1, 0}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
    LayoutGridService& grid = Context().LayoutGrid();
    const bool house = HouseGrid();
    const LayoutGridService::Cell c = grid.PointToCell(house, x, y);
    if (!grid.IsCellBlocked(house, c.x, c.y)) return;
    // The nearest free neighbour, so the point moves as little as it can.
    int32_t best = 1000;
    bool found = false;
    LayoutGridService::Cell bestPoint;
    for (const auto& d : kOrder) {
        if (grid.IsCellBlocked(house, c.x + d[0], c.y + d[1])) continue;
        const LayoutGridService::Cell p = grid.CellToPoint(house, c.x + d[0], c.y + d[1]);
        const int32_t dist = std::abs(p.x - x) + std::abs(p.y - y);
        // The comparison is strict, so at equal pixel distance the earlier entry of kOrder wins,
        // which favours straight neighbours over diagonal ones.
        if (dist < best) {
            best = dist;
            bestPoint = p;
            found = true;
        }
    }
    if (!found) return;
    x = bestPoint.x;
    y = bestPoint.y;
}

}  // namespace qc
