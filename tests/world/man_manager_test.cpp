// The visible-characters table: places, the full table, map changes, the hand-off to the
// draw list, nearby ids and reachability.
#include <gtest/gtest.h>

#include "world/world_fixture.h"

namespace qc::test {
namespace {

class ManManagerTest : public WorldTest {};

TEST_F(ManManagerTest, AnIdIsHeldOnceAndTopShrinksPastHoles) {
    EXPECT_EQ(men->AddMan(10), 0);
    EXPECT_EQ(men->AddMan(11), 1);
    EXPECT_EQ(men->AddMan(12), 2);
    men->RemoveMan(10);
    EXPECT_EQ(men->AddMan(12), 2);  // held: its place, though place 0 is empty
    EXPECT_EQ(men->Count, 2);
    men->RemoveMan(11);
    men->RemoveMan(12);
    EXPECT_EQ(men->Top, 0);
    EXPECT_EQ(men->Count, 0);
    EXPECT_NE(players->Find(12), nullptr);  // the player record stays
}

TEST_F(ManManagerTest, AFullTableRefusesWithMinusOne) {
    for (int32_t id = 1; id <= Tqo_ManManager::kCapacity; ++id) ASSERT_GE(men->AddMan(id), 0);
    EXPECT_EQ(men->AddMan(99999), -1);
    EXPECT_EQ(men->AddMan(99998), -1);
    EXPECT_EQ(men->Count, Tqo_ManManager::kCapacity);
    EXPECT_EQ(men->AddMan(5), 4);  // held ids still answer
}

TEST_F(ManManagerTest, ARemovedCharacterIsNotReachedThroughItsId) {
    MakeOwn(1, 7, 400, 300);
    MakeMan(2, 7, 420, 300);
    camera->ClearDrawList();
    men->AddVisibleToDrawList(0, 0);
    ASSERT_EQ(camera->DrawCount, 2);
    men->RemoveMan(2);
    EXPECT_EQ(men->Find(2), nullptr);
    uint8_t count = 0;
    std::array<int32_t, Tqo_ManManager::kNearbyPlaces> ids{};
    men->CollectNearbyIds(count, ids);  // the stale entry is skipped
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(men->CanReach(2));
}

TEST_F(ManManagerTest, AMapChangeKeepsFollowersAuraAndSpeedAndTheHorseOnlyWhenCarried) {
    Tqo_Man& own = MakeOwn(1, 7, 100, 100);
    own.StepTime = 500;
    own.AuraKind = 3;
    own.AuraLength = 9000;
    own.AttachEscortCart(43001);
    own.AttachBodyguard(77, "guard");
    own.AttachPet(12, "pet");
    own.MountHorse(5);
    MakeMan(2, 7, 120, 100);
    men->ClearForMapChange();
    EXPECT_EQ(men->Count, 0);
    EXPECT_EQ(men->Top, 0);
    EXPECT_EQ(men->OwnAvatar(), nullptr);
    men->RecreateOwnAvatar(640, 480);
    Tqo_Man* again = men->GetMan(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(men->OwnAvatar(), again);
    EXPECT_EQ(again->X, 640);
    EXPECT_EQ(again->Y, 480);
    EXPECT_EQ(again->StepTime, 500);
    EXPECT_EQ(again->AuraKind, 3);
    EXPECT_EQ(again->AuraLength, 9000);
    ASSERT_TRUE(again->EscortCart);
    EXPECT_EQ(again->EscortCart->Kind, 43001);
    ASSERT_TRUE(again->Bodyguard);
    EXPECT_EQ(again->Bodyguard->Kind, 77);
    ASSERT_TRUE(again->Pet);
    EXPECT_EQ(again->Pet->Kind, 12);
    EXPECT_FALSE(again->Horse);
    EXPECT_EQ(men->Find(2), nullptr);

    men->HorseCarry = {1, 9, "horse", 0, 0, 0, 1};
    men->ClearForMapChange();
    men->RecreateOwnAvatar(10, 10);
    ASSERT_TRUE(men->GetMan(0)->Horse);
    EXPECT_EQ(men->GetMan(0)->Horse->Kind, 9);
    EXPECT_EQ(men->GetMan(0)->Riding, 1);
    // The carried horse goes on ridden; its rider stands.
    EXPECT_EQ(men->GetMan(0)->Horse->Motion, 3);
    EXPECT_EQ(men->GetMan(0)->Motion, 0);
    EXPECT_EQ(men->HorseCarry.Carry, 0);
}

TEST_F(ManManagerTest, OnlyCharactersOfTheOwnMapInsideTheViewAreHandedToTheDrawList) {
    MakeOwn(1, 7, 500, 400);
    const struct {
        int32_t id;
        uint16_t map;
        int32_t x, y;
        uint8_t shown;
        bool listed;
    } cases[] = {
        {2, 7, 55, 100, 1, true},     // left edge: camera x - 45
        {3, 7, 54, 100, 1, false},
        {4, 7, 944, 100, 1, true},    // right: camera x + 845 exclusive
        {5, 7, 945, 100, 1, false},
        {6, 7, 300, 729, 1, true},    // bottom: camera y + 630 exclusive
        {7, 7, 300, 730, 1, false},
        {8, 7, 300, 99, 1, false},    // above the view
        {9, 8, 300, 300, 1, false},   // another map
        {10, 7, 300, 300, 0, false},  // not shown
    };
    for (const auto& c : cases) MakeMan(c.id, c.map, c.x, c.y).Shown = c.shown;
    camera->ClearDrawList();
    men->AddVisibleToDrawList(100, 100);
    std::set<int32_t> listed;
    for (int32_t i = 0; i < camera->DrawCount; ++i) listed.insert(camera->DrawEntries[i].Id);
    for (const auto& c : cases) EXPECT_EQ(listed.count(c.id) != 0, c.listed) << c.id;
    EXPECT_EQ(listed.count(1), 1u);
}

TEST_F(ManManagerTest, NearbyIdsNeverListTheOwnAvatarAndStopAtTheirLimits) {
    MakeOwn(1, 7, 1000, 1000);
    for (int32_t id = 2; id < 400; ++id) MakeMan(id, 7, 1000 + id % 50, 1000 + id % 40);
    uint8_t count = 0;
    std::array<int32_t, Tqo_ManManager::kNearbyPlaces> ids{};
    camera->ClearDrawList();
    men->AddVisibleToDrawList(600, 700);
    men->CollectNearbyIds(count, ids);
    EXPECT_EQ(count, 251);
    for (int32_t i = 0; i < count; ++i) EXPECT_NE(ids[i], 1);
    scene.mode = 2;
    men->CollectNearbyIds(count, ids);
    EXPECT_EQ(count, 250);
    for (int32_t i = 0; i < count; ++i) EXPECT_NE(ids[i], 1);
    EXPECT_EQ(ids[0], 2);  // table order
}

TEST_F(ManManagerTest, CanReachCases) {
    // Cells of 16 pixels on the tile map; the own avatar in cell (50, 50).
    const struct {
        const char* what;
        int32_t mode;
        int32_t col, row;  // the target's cell
        bool wall;         // a ring of blocked cells around the target
        bool reachable;
    } cases[] = {
        {"same cell", 0, 50, 50, false, true},
        {"open field", 0, 60, 45, false, true},
        {"41 columns", 0, 91, 50, false, true},
        {"42 columns: end on the window's ring", 0, 92, 50, false, false},
        {"44 columns: too far", 0, 94, 50, false, false},
        {"33 rows: too far", 0, 50, 83, false, false},
        {"walled in", 0, 55, 52, true, false},
        {"scene map, 20-pixel cells", 1, 60, 45, false, true},
        {"mode 2", 2, 51, 50, false, false},
        {"mode 3", 3, 51, 50, false, false},
    };
    for (const auto& c : cases) {
        scene.mode = c.mode;
        scene.blocked.clear();
        const int32_t cell = c.mode == 1 ? 20 : 16;
        MakeOwn(1, 7, 50 * cell + 3, 50 * cell + 3);
        MakeMan(2, 7, c.col * cell + 5, c.row * cell + 5);
        if (c.wall) {
            for (int32_t dc = -1; dc <= 1; ++dc) {
                for (int32_t dr = -1; dr <= 1; ++dr) {
                    if (dc || dr) scene.blocked.insert({c.col + dc, c.row + dr});
                }
            }
        }
        EXPECT_EQ(men->CanReach(2), c.reachable) << c.what;
        men->RemoveMan(2);
        men->RemoveMan(1);
    }
}

TEST_F(ManManagerTest, CanReachGoesAroundAWallAndNotThroughIt) {
    MakeOwn(1, 7, 10 * 16, 20 * 16);
    MakeMan(2, 7, 20 * 16, 20 * 16);
    // A wall at column 15 from row 5 to 35: the window (rows 4 to 37 here) leaves no gap
    // below or above it except on the blocked ring.
    for (int32_t r = 0; r < 60; ++r) scene.blocked.insert({15, r});
    EXPECT_FALSE(men->CanReach(2));
    scene.blocked.erase({15, 30});  // one gap
    EXPECT_TRUE(men->CanReach(2));
    EXPECT_FALSE(men->CanReach(3));  // not held
    men->Find(2)->MapId = 8;
    EXPECT_FALSE(men->CanReach(2));  // another map
}

TEST_F(ManManagerTest, CanReachManShiftsTheWindowOneCell) {
    // 42 columns apart: CanReach puts an end on the ring, CanReachMan does not.
    MakeOwn(1, 7, 50 * 16, 50 * 16);
    Tqo_Man& t = MakeMan(2, 7, 92 * 16, 50 * 16);
    EXPECT_FALSE(men->CanReach(2));
    EXPECT_TRUE(men->CanReachMan(t));
    t.X = 93 * 16;  // 43 columns: the far end is on the ring for both
    EXPECT_FALSE(men->CanReachMan(t));
}

}  // namespace
}  // namespace qc::test
