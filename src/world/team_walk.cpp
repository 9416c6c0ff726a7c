/*
 * Turns one move of the team leader into a target place for each member and sends these places to
 * the server as one report. While the leader walks, the places come from formation tables indexed
 * by team size, member and direction, and the map control then adjusts them; when it stops or
 * changes the scene, small fixed offsets are used instead. The walk functions move the leader
 * first, because the members' places are computed from its target and direction after that call.
 * Members are not moved here, only reported.
 */
#include "world/team_walk.h"

#include <algorithm>
#include <array>

#include "core/client_context.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/qo_msgsender.h"
#include "world/followers.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"

namespace qc {

namespace {

// Offsets per team size n and member k: dx for directions 0 to 7, then dy.
using Row = std::array<int16_t, 16>;
// Rows of team size n start at row n (n - 1) / 2.
constexpr std::array<Row, 21> kSceneTable{{
    {0, 45, 60, 45, 0, -45, -60, -45, 60, 45, 0, -45, -60, -45, 0, 45},
    {-30, 20, 50, 56, 30, -20, -40, -56, 50, 46, 30, -20, -50, -46, -24, 20},
    {30, 56, 40, 20, -30, -56, -50, -20, 50, 20, -24, -46, -50, -20, 30, 46},
    {-50, 10, 55, 60, 50, -10, -44, -60, 50, 60, 33, -10, -50, -60, -26, 10},
    {0, 40, 50, 40, 0, -40, -50, -40, 50, 40, -4, -40, -50, -40, -4, 40},
    {50, 60, 44, 10, -50, -60, -55, -10, 50, 10, -26, -60, -50, -10, 33, 60},
    {-30, 20, 50, 56, -30, -56, -50, -56, 50, 46, 30, -20, -50, -20, 30, 20},
    {30, 56, 40, 20, 30, -20, -40, -20, 50, 20, -24, -46, -50, -46, -24, 46},
    {-30, 58, 95, 94, -30, -94, -95, -94, 100, 80, 33, -54, -100, -54, 33, 54},
    {30, 94, 85, 58, 30, -58, -85, -58, 100, 54, -21, -80, -100, -80, -21, 80},
    {-30, 20, 50, 56, 30, -20, -40, -56, 50, 46, 30, -20, -50, -46, -24, 20},
    {30, 56, 40, 20, -30, -56, -50, -20, 50, 20, -24, -46, -50, -20, 30, 46},
    {-50, 48, 100, 98, 50, -48, -89, -98, 100, 94, 36, -44, -100, -94, -23, 44},
    {0, 78, 95, 78, 0, -78, -95, -78, 100, 74, -1, -74, -100, -74, -1, 74},
    {50, 98, 89, 48, -50, -98, -100, -48, 100, 44, -23, -94, -100, -44, 36, 94},
    {-50, 10, 55, 60, 50, -10, -44, -60, 50, 60, 33, -10, -50, -60, -26, 10},
    {0, 40, 50, 40, 0, -40, -50, -40, 50, 40, -4, -40, -50, -40, -4, 40},
    {50, 60, 44, 10, -50, -60, -55, -10, 50, 10, -26, -60, -50, -10, 33, 60},
    {-50, 50, 105, 100, 50, -50, -94, -100, 100, 100, 29, -50, -100, -100, -30, 50},
    {0, 80, 100, 80, 0, -80, -100, -80, 100, 80, -8, -80, -100, -80, -8, 80},
    {50, 100, 94, 50, -50, -100, -105, -50, 100, 50, -30, -100, -100, -50, 29, 100},
}};
// Same row order and layout as the table above, with shorter distances: a single member at
// direction 0 stands 45 pixels off instead of 60.
constexpr std::array<Row, 21> kTileTable{{
    {0, 34, 45, 34, 0, -34, -45, -34, 45, 34, 0, -34, -45, -34, 0, 34},
    {-22, 15, 37, 42, 22, -15, -30, -42, 38, 35, 23, -15, -38, -35, -18, 15},
    {22, 42, 30, 15, -22, -42, -38, -15, 38, 15, -18, -23, -38, -15, 22, 35},
    {-38, 7, 44, 45, 38, -7, -33, -45, 38, 45, 24, -7, -38, -45, -19, 7},
    {0, 30, 38, 30, 0, -30, -38, -30, 38, 30, -3, -30, -38, -30, -3, 30},
    {38, 45, 33, 7, -38, -45, -38, -7, 38, 7, -19, -45, -38, -7, 24, 45},
    {-22, 15, 38, 42, -22, -42, -38, -42, 38, 35, 22, -15, -38, -15, 22, 15},
    {22, 42, 30, 15, 22, -15, -30, -15, 38, 15, -18, -35, -38, -35, -18, 35},
    {-22, 44, 73, 70, -22, -70, -71, -70, 75, 60, 25, -40, -75, -40, 25, 40},
    {22, 70, 64, 44, 22, -44, -71, -44, 75, 40, -16, -60, -75, -60, -15, 60},
    {-22, 15, 38, 42, 22, -15, -30, -42, 38, 35, 22, -16, -38, -35, -18, 15},
    {22, 42, 30, 15, -22, -42, -38, -15, 38, 15, -18, -35, -38, -15, 22, 35},
    {-38, 36, 75, 75, 38, -36, -67, -75, 75, 74, 27, -33, -75, -74, -17, 33},
    {0, 58, 74, 59, 0, -59, -74, -59, 75, 56, 0, -55, -75, -55, 0, 55},
    {38, 75, 68, 36, -38, -75, -75, -36, 75, 33, -16, -74, -75, -33, 27, 74},
    {-38, 7, 41, 45, 38, -7, -33, -45, 38, 45, 25, -7, -38, -45, -23, 7},
    {0, 30, 38, 30, 0, -30, -38, -30, 38, 30, -3, -30, -38, -30, -3, 30},
    {38, 45, 33, 7, -38, -45, -41, -7, 38, 7, -19, -45, -38, -7, 25, 45},
    {-38, 37, 76, 75, 38, -38, -74, -75, 75, 75, 21, -38, -75, -75, -22, 38},
    {0, 60, 74, 60, 0, -60, -74, -60, 75, 60, -6, -60, -78, -60, -6, 60},
    {38, 74, 74, 38, -38, -75, -76, -38, 75, 38, -22, -75, -75, -38, 22, 75},
}};

// One (dx, dy) pair per member in list order; six pairs, matching the cap in Members.
constexpr std::array<std::array<int32_t, 2>, 6> kScatter{{{8, 0}, {-8, 0}, {4, 6}, {-4, -6}, {-4, 6}, {4, -6}}};

// Capped at 6, the largest team the formation tables and the scatter list cover; further ids in
// the list get no record.
int32_t Members(const Tqo_Group& group) { return static_cast<int32_t>(std::min<size_t>(group.MemberIds.size(), 6)); }

// Clamps before narrowing, so a place left of or above the map becomes 0 instead of wrapping: -5
// gives 0, not 65531.
uint16_t Word(int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); }

}  // namespace

// Both offsets are zeroed before the check, so a caller may ignore the result and still use them:
// the member then starts from the leader's own target.
bool FormationOffset(bool tileMap, int32_t n, int32_t k, int32_t direction, int32_t& dx, int32_t& dy) {
    dx = dy = 0;
    if (n < 1 || n > 6 || k < 1 || k > n || direction < 0 || direction > 7) return false;
    // The smaller teams fill the n (n - 1) / 2 rows before this one. For n = 3, k = 2 the row is 3
    // + 1 = 4, and direction 2 reads entries 2 and 10: (50, -4). The last row, 20, is n = 6, k =
    // 6.
    const Row& row = (tileMap ? kTileTable : kSceneTable)[static_cast<size_t>(n * (n - 1) / 2 + k - 1)];
    dx = row[static_cast<size_t>(direction)];
    dy = row[static_cast<size_t>(direction) + 8];
    return true;
}

void GroupWalkTo(Tqo_Group& group, Tqo_Man& leader, int32_t x, int32_t y) {
    leader.WalkTo(x, y);
    // Runs once before any member is placed, and also for a team without members, since the empty
    // check comes later.
    if (MapCtrl()) MapCtrl()->BuildGridAroundOwnAvatar();
    const int32_t n = Members(group);
    if (n == 0) return;
    const bool tileMap = Context().Scene().SceneMode() == 0;
    std::vector<PlaceRecord> records;
    for (int32_t k = 1; k <= n; ++k) {
        int32_t dx = 0, dy = 0;
        FormationOffset(tileMap, n, k, leader.Direction, dx, dy);
        // Starts from the leader's target as it stands after WalkTo, not from the x and y passed
        // in.
        uint16_t px = Word(leader.TargetX + dx), py = Word(leader.TargetY + dy);
        // Adjusts px and py before they are recorded; without a map control the plain formation
        // place is sent.
        if (MapCtrl()) MapCtrl()->PlaceInFormation(px, py, 50);
        records.push_back({group.MemberIds[static_cast<size_t>(k - 1)], px, py});
    }
    if (MsgSender()) SendTargetPositionReport(*MsgSender(), records);
}

// Unlike GroupWalkTo, this builds no grid around the avatar and ties each member's place to the
// leader's target through the reachable-cell snap.
void GroupWalkToOnBuildMap(Tqo_Group& group, Tqo_Man& leader, int32_t x, int32_t y) {
    leader.WalkTo(x, y);
    const int32_t n = Members(group);
    if (n == 0) return;
    const int32_t mode = Context().Scene().SceneMode();
    std::vector<PlaceRecord> records;
    for (int32_t k = 1; k <= n; ++k) {
        int32_t dx = 0, dy = 0;
        // In other scene modes the offsets stay 0, so each member starts on the leader's target
        // and the snap alone decides its place.
        if (mode == 6 || mode == 8) FormationOffset(false, n, k, leader.Direction, dx, dy);
        uint16_t px = Word(leader.TargetX + dx), py = Word(leader.TargetY + dy);
        if (MapCtrl()) MapCtrl()->SnapToReachableCell(px, py, leader.TargetX, leader.TargetY);
        records.push_back({group.MemberIds[static_cast<size_t>(k - 1)], px, py});
    }
    if (MsgSender()) SendTargetPositionReport(*MsgSender(), records);
}

// Around (100, 200) the first member gets (108, 200) and the sixth (104, 194). These places are
// not checked against the map, only clamped.
std::vector<PlaceRecord> ScatteredMembers(const Tqo_Group& group, int32_t x, int32_t y) {
    std::vector<PlaceRecord> records;
    const int32_t n = Members(group);
    for (int32_t i = 0; i < n; ++i)
        records.push_back({group.MemberIds[static_cast<size_t>(i)], Word(x + kScatter[static_cast<size_t>(i)][0]),
                           Word(y + kScatter[static_cast<size_t>(i)][1])});
    return records;
}

// Nothing is sent for an empty team, so a leader without members causes no report here.
void PlaceMembersAround(const Tqo_Group& group, int32_t x, int32_t y, uint8_t direction) {
    if (Members(group) == 0 || !MsgSender()) return;
    SendSceneObjectReport(*MsgSender(), Word(x), Word(y), direction, ScatteredMembers(group, x, y));
}

// Uses the same scatter as a stop, but around the arrival point; a signed coordinate that ends up
// negative is sent as 0.
void SendChangeSceneMove(const Tqo_Group& group, int16_t map, int16_t x, int16_t y, uint8_t value) {
    if (Members(group) == 0 || !MsgSender()) return;
    SendNpcPositionReport(*MsgSender(), map, value, ScatteredMembers(group, x, y));
}

// The result is borrowed from the avatar's Group, which keeps the ownership, so fetch it again for
// each use rather than storing it.
Tqo_Group* LedOwnGroup() {
    Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (!own || !own->IsGroupLeader || !own->Group) return nullptr;
    return own->Group.get();
}

}  // namespace qc
