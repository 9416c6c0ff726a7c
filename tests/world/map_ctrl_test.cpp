// The map camera: centring, following, the sorted draw list and its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "world/world_fixture.h"

namespace qc::test {
namespace {

// The expected corners follow from an 800 x 600 view: the point less (400, 300), held between 0
// and the map size less the view. So x 1900 gives 1500, cut to 2000 - 800 = 1200. A map smaller
// than the view gets a negative corner that centres it: (700 - 800) / 2 = -50.
TEST(MapCtrl, CenteringCases) {
    const struct {
        int32_t width, height, x, y, left, top;
    } cases[] = {
        {2000, 1500, 100, 100, 0, 0},
        {2000, 1500, 1900, 1400, 1200, 900},
        {2000, 1500, 1000, 700, 600, 400},
        {800, 600, 300, 200, 0, 0},
        {700, 500, 300, 200, -50, -50},
    };
    for (const auto& c : cases) {
        Tqo_MapCtrl m;
        m.SetMapSize(c.width, c.height);
        m.CenterOn(c.x, c.y);
        EXPECT_EQ(m.CameraLeft, c.left) << c.width << " " << c.x;
        EXPECT_EQ(m.CameraTop, c.top) << c.height << " " << c.y;
    }
}

class MapFollowTest : public WorldTest {};

// Each case makes a single FollowPoint call, so the lead rows show one step of the view: 10 px
// while the figure stands (500 to 490), 70 px while it walks (500 to 430, or 300 to 370).
TEST_F(MapFollowTest, FollowingCases) {
    const struct {
        const char* what;
        bool lead;
        int32_t width, height;
        int32_t startLeft, startTop;
        int32_t x, y;
        // 2 sends the figure 500 px west, 4 sends it 500 px south; any other value leaves it
        // standing.
        int32_t walkTo;  // -1 standing, else a walk direction's target point offset kind
        int32_t left, top;
    } cases[] = {
        {"centred without the lead option", false, 2000, 1500, 0, 0, 1000, 700, -1, 600, 400},
        {"clamped at the border", false, 2000, 1500, 0, 0, 1950, 1450, -1, 1200, 900},
        {"narrow map never scrolls", false, 700, 500, -50, -50, 600, 400, -1, -50, -50},
        {"exactly 800 wide never scrolls", true, 800, 1500, 0, 0, 790, 300, -1, 0, 0},
        {"lead: standing 30 px from the left edge", true, 2000, 1500, 500, 300, 530, 500, -1, 490, 300},
        {"lead: walking west near the left edge", true, 2000, 1500, 500, 300, 530, 500, 2, 430, 300},
        {"lead: inside the band the view stands", true, 2000, 1500, 500, 300, 900, 600, -1, 500, 300},
        {"lead: walking south near the bottom", true, 2000, 1500, 500, 300, 900, 750, 4, 500, 370},
    };
    for (const auto& c : cases) {
        // A new manager for each case keeps the last case's figure and its walk out of this one.
        // The old manager dies here, so the global pointer must be set again before it is used.
        men = std::make_unique<Tqo_ManManager>();
        ManManager() = men.get();
        Tqo_Man& own = MakeOwn(1, 7, c.x, c.y);
        if (c.walkTo == 2) own.WalkTo(c.x - 500, c.y);
        if (c.walkTo == 4) own.WalkTo(c.x, c.y + 500);
        camera->SetMapSize(c.width, c.height);
        camera->CenterOn(c.x, c.y);
        // Must come after CenterOn, which sets the corner itself and would overwrite the case's
        // start.
        camera->CameraLeft = c.startLeft;
        camera->CameraTop = c.startTop;
        camera->LeadOption = c.lead;
        camera->FollowPoint(c.x, c.y);
        EXPECT_EQ(camera->CameraLeft, c.left) << c.what;
        EXPECT_EQ(camera->CameraTop, c.top) << c.what;
        EXPECT_GE(camera->CameraLeft, camera->MinLeft) << c.what;
        // Where MaxLeft lies below MinLeft, the two checks together accept MinLeft alone.
        EXPECT_LE(camera->CameraLeft, std::max(camera->MinLeft, camera->MaxLeft)) << c.what;
    }
}

TEST(MapCtrl, DrawListIsSortedByYThenX) {
    Tqo_MapCtrl m;
    std::mt19937 rng(7);
    for (int i = 0; i < 1500; ++i) {
        // 1500 entries over 300 x 200 points give about 19 pairs with equal keys on average, so
        // the tie rule is exercised too.
        m.AddToDrawList(DrawObjectKind::Man, i, 0, static_cast<int32_t>(rng() % 300), static_cast<int32_t>(rng() % 200));
    }
    ASSERT_EQ(m.DrawCount, 1500);
    m.SortDrawList();
    // With 1500 entries, ids in range and none repeated, the sort has neither lost nor doubled an
    // entry.
    std::vector<bool> seen(1500, false);
    for (int32_t i = 0; i < m.DrawCount; ++i) {
        ASSERT_TRUE(m.DrawEntries[i].Id >= 0 && m.DrawEntries[i].Id < 1500);
        EXPECT_FALSE(seen[m.DrawEntries[i].Id]) << i;
        seen[m.DrawEntries[i].Id] = true;
        if (i == 0) continue;
        const DrawEntry& a = m.DrawEntries[i - 1];
        const DrawEntry& b = m.DrawEntries[i];
        // By y, then x; equal keys in the order they were added.
        EXPECT_TRUE(a.Y < b.Y || (a.Y == b.Y && (a.X < b.X || (a.X == b.X && a.Id < b.Id)))) << i;
    }
}

TEST(MapCtrl, EqualKeysAndElementsAfterFigures) {
    Tqo_MapCtrl m;
    m.AddToDrawList(DrawObjectKind::Man, 1, 0, 100, 50);
    m.AddToDrawList(DrawObjectKind::Man, 2, 0, 100, 50);  // same key: after the earlier one
    m.SortDrawList();
    EXPECT_EQ(m.DrawEntries[0].Id, 1);
    EXPECT_EQ(m.DrawEntries[1].Id, 2);
    m.ClearDrawList();
    // kElementX has to sort behind a figure at x 700 in the same row, while y still decides first:
    // the figure at y 81 follows the element despite its x of 5.
    m.AddToDrawList(DrawObjectKind::Element, 0, 17, Tqo_MapCtrl::kElementX, 80);
    m.AddToDrawList(DrawObjectKind::Man, 3, 0, 700, 80);
    m.AddToDrawList(DrawObjectKind::Man, 4, 0, 10, 79);
    m.AddToDrawList(DrawObjectKind::Man, 5, 0, 5, 81);
    m.SortDrawList();
    EXPECT_EQ(m.DrawEntries[0].Id, 4);
    EXPECT_EQ(m.DrawEntries[1].Id, 3);
    EXPECT_EQ(m.DrawEntries[2].Value, 17);
    EXPECT_EQ(m.DrawEntries[3].Id, 5);
}

TEST(MapCtrl, PastTwoThousandEntriesTheRestIsDropped) {
    Tqo_MapCtrl m;
    // Rising y makes the adding order the sorted order, so a dropped entry that got in after all
    // would displace an id checked at either end.
    for (int i = 0; i < Tqo_MapCtrl::kDrawCapacity; ++i) m.AddToDrawList(DrawObjectKind::Man, i, 0, 0, 10 + i);
    m.AddToDrawList(DrawObjectKind::Man, 99999, 0, 0, 0);  // would sort first: dropped
    m.AddToDrawList(DrawObjectKind::Man, 99998, 0, 0, 5000);
    EXPECT_EQ(m.DrawCount, Tqo_MapCtrl::kDrawCapacity);
    m.SortDrawList();
    EXPECT_EQ(m.DrawEntries[0].Id, 0);
    EXPECT_EQ(m.DrawEntries[Tqo_MapCtrl::kDrawCapacity - 1].Id, Tqo_MapCtrl::kDrawCapacity - 1);
    m.ClearDrawList();
    m.AddToDrawList(DrawObjectKind::Man, 1, 0, 0, 0);  // a new frame starts empty
    EXPECT_EQ(m.DrawCount, 1);
}

}  // namespace
}  // namespace qc::test
