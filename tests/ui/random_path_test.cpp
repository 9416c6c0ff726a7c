// The figure that strolls along the fixed network of a window.
#include <gtest/gtest.h>

#include <set>

#include "base/random.h"
#include "ui/random_path.h"

namespace qc::test {
namespace {

// Steps a leg through to its end; returns the node chosen next.
int32_t Arrive(Tqo_RandomPath& path, int32_t from, int32_t to) {
    path.StartLeg(from, to, 1000);
    path.Step(1000 + 1000000);
    EXPECT_EQ(path.FromNode, to);
    return path.TargetNode;
}

TEST(RandomPath, NeverTurnsBackAtACrossingAndAlwaysAtADeadEnd) {
    ScopedRandom seeded(7);
    Tqo_RandomPath path;
    path.Speed = 0.004f;
    struct Case {
        int32_t from, to;
        std::set<int32_t> next;
    } cases[] = {
        {1, 0, {1}},           // dead end: back
        {3, 5, {6}},           // two ways: through
        {6, 5, {3}},
        {0, 1, {2, 3, 4}},     // four ways: one of the three others
        {2, 6, {5, 9}},        // three ways: one of the two others
        {8, 13, {14, 15}},
    };
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int i = 0; i < 60; ++i) seen.insert(Arrive(path, c.from, c.to));
        EXPECT_EQ(seen, c.next) << c.from << " -> " << c.to;
    }
}

TEST(RandomPath, WalksTheLegAtItsSpeedAndFlipsItsFrame) {
    ScopedRandom seeded(3);
    Tqo_RandomPath path;
    path.Speed = 0.004f;
    path.StartLeg(0, 1, 1000);  // 18 pixels down: 4,500 ms
    path.Step(1000 + 250);
    EXPECT_EQ(path.AnimFrame, 0);
    EXPECT_EQ(path.GetX(), 43);
    EXPECT_EQ(path.GetY(), 16);  // 15 + 1.0
    path.Step(1000 + 251);
    EXPECT_EQ(path.AnimFrame, 1);
    path.Step(1000 + 501);
    EXPECT_EQ(path.AnimFrame, 1);  // 250 ms after the flip
    path.Step(1000 + 2250);
    EXPECT_EQ(path.GetY(), 24);
    EXPECT_EQ(path.AnimFrame, 0);
    path.Step(1000 + 4499);
    EXPECT_EQ(path.FromNode, 0);
    EXPECT_EQ(path.GetY(), 33);  // 32.996 to the nearest pixel, still on the leg
    path.Step(1000 + 4500);
    EXPECT_EQ(path.FromNode, 1);
    EXPECT_EQ(path.MoveStart, 1000u + 4500u);
    EXPECT_NE(path.TargetNode, 0);
}

TEST(RandomPath, StartsOnARandomNodeTowardOneOfItsNeighbours) {
    ScopedRandom seeded(11);
    Tqo_RandomPath path;
    for (int i = 0; i < 50; ++i) {
        path.Start(500);
        const auto& n = path.Nodes[static_cast<size_t>(path.FromNode)];
        bool neighbour = false;
        for (int k = 0; k < n.NeighbourCount; ++k) neighbour = neighbour || n.Neighbours[static_cast<size_t>(k)] == path.TargetNode;
        EXPECT_TRUE(neighbour);
        EXPECT_EQ(path.GetX(), n.X);
        EXPECT_EQ(path.GetY(), n.Y);
    }
}

}  // namespace
}  // namespace qc::test
