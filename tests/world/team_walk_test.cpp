// A team led by the own avatar: the formation behind the leader, the members' places sent
// when it walks, stops and changes the scene.
#include "world/team_walk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/bytes.h"
#include "support/sent_capture.h"
#include "world/followers.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

class TeamWalkTest : public WorldTest {
protected:
    SentCapture capture;
};

TEST(TeamFormation, OffsetsBehindTheLeaderByMapKindSizeAndDirection) {
    const struct {
        bool tile;
        int32_t n, k, d, dx, dy;
    } cases[] = {
        {false, 1, 1, 0, 0, 60},  {true, 1, 1, 0, 0, 45},   // one member north: below the target
        {true, 3, 1, 2, 44, 24},  {true, 3, 2, 2, 38, -3},  {true, 3, 3, 2, 33, -19},  // three, west
        {false, 6, 6, 7, -50, 100}, {true, 6, 5, 4, 0, -78}, {false, 4, 3, 1, 58, 80},
    };
    for (const auto& c : cases) {
        int32_t dx = 1, dy = 1;
        EXPECT_TRUE(FormationOffset(c.tile, c.n, c.k, c.d, dx, dy)) << c.n << "/" << c.k << "/" << c.d;
        EXPECT_EQ(dx, c.dx) << c.n << "/" << c.k << "/" << c.d;
        EXPECT_EQ(dy, c.dy) << c.n << "/" << c.k << "/" << c.d;
    }
    int32_t dx = 1, dy = 1;
    EXPECT_FALSE(FormationOffset(true, 7, 1, 0, dx, dy));
    EXPECT_FALSE(FormationOffset(true, 3, 4, 0, dx, dy));
    EXPECT_FALSE(FormationOffset(true, 3, 1, 8, dx, dy));
    EXPECT_EQ(dx, 0);
}

TEST_F(TeamWalkTest, StoppingScattersTheMembersAndEdgesStayInsideTheRecord) {
    Tqo_Group team;
    team.MemberIds = {11, 12};
    PlaceMembersAround(team, 1000, 800, 3);
    ASSERT_EQ(capture.Normal().size(), 1u);
    EXPECT_EQ(capture.Normal()[0],
              ByteString("\x07\x02", 2) + U16(1000) + U16(800) + B(3) + I32(11) + U16(1008) + U16(800) + I32(12) + U16(992) + U16(800));
    capture.Clear();
    // Within 8 pixels of the left edge the scattered place is kept at 0, not wrapped.
    PlaceMembersAround(team, 4, 3, 0);
    ASSERT_EQ(capture.Normal().size(), 1u);
    EXPECT_EQ(capture.Normal()[0].substr(7), I32(11) + U16(12) + U16(3) + I32(12) + U16(0) + U16(3));
    capture.Clear();
    Tqo_Group empty;
    PlaceMembersAround(empty, 10, 10, 0);
    SendChangeSceneMove(empty, 5, 10, 10, 1);
    EXPECT_TRUE(capture.Normal().empty());
}

TEST_F(TeamWalkTest, AWalkSendsOnePlacePerMemberNearItsFormationPlace) {
    scene.mode = 0;
    Tqo_Man& own = MakeOwn(1, 7, 800, 800);
    Tqo_Group team;
    team.MemberIds = {21, 22, 23};
    GroupWalkTo(team, own, 400, 800);  // west
    EXPECT_EQ(own.TargetX, 400);
    ASSERT_EQ(capture.Normal().size(), 1u);
    const ByteString m = capture.Normal()[0];
    ASSERT_EQ(m.size(), 1u + 3 * 8);
    EXPECT_EQ(m[0], 46);
    const int32_t want[3][2] = {{444, 824}, {438, 797}, {433, 781}};
    std::set<std::pair<int32_t, int32_t>> places;
    for (int k = 0; k < 3; ++k) {
        const auto* p = reinterpret_cast<const uint8_t*>(m.data()) + 1 + 8 * k;
        EXPECT_EQ(p[0], 21 + k);
        const int32_t x = p[4] | (p[5] << 8), y = p[6] | (p[7] << 8);
        // The free-cell step moves a place at most a few cells.
        EXPECT_LE(std::abs(x - want[k][0]), 3 * 16) << k;
        EXPECT_LE(std::abs(y - want[k][1]), 3 * 16) << k;
        places.insert({x / 16, y / 16});
    }
    EXPECT_EQ(places.size(), 3u);  // reserved cells: no two members share one
}

}  // namespace
}  // namespace qc::test
