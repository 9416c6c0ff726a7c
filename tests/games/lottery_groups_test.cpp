// The lottery's group arithmetic against a plain reference: binomials from Pascal's
// triangle, combinations from choosing positions by bit masks in increasing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "games/lottery_groups.h"

namespace qc {
namespace {

// All j-combinations of positions 0..n-1 in lexicographic order, the reference way:
// sorted bit masks turned into position lists.
std::vector<std::vector<int>> LotteryRefCombinations(int n, int j) {
    std::vector<std::vector<int>> out;
    // Choosing nothing gives one empty combination, not none, so the nested loops of
    // LotteryRefGroups still run once when the second list is unused.
    if (j == 0) return {{}};
    // The cost doubles with each position, so this only suits short lists; the longest one in this
    // test has 12 entries, which makes 4096 masks. n must stay below 64 for the shift to be
    // defined.
    for (uint64_t m = 0; m < (uint64_t{1} << n); ++m) {
        if (__builtin_popcountll(m) != j) continue;
        std::vector<int> pos;
        for (int i = 0; i < n; ++i)
            if (m >> i & 1) pos.push_back(i);
        out.push_back(pos);
    }
    // Increasing masks are not in lexicographic order: for n = 4 and j = 2, mask 6 (positions 1,
    // 2) comes before mask 9 (positions 0, 3), while the walker's order wants 0, 3 first.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<LotteryGroup> LotteryRefGroups(const std::vector<uint8_t>& outer, int j1, const std::vector<uint8_t>& inner,
                                           int j2) {
    std::vector<LotteryGroup> out;
    // The first list's choice changes slowest. Positions are combined, not values, so an unsorted
    // list keeps its own order inside the groups.
    for (const auto& a : LotteryRefCombinations(static_cast<int>(outer.size()), j1))
        for (const auto& b : LotteryRefCombinations(static_cast<int>(inner.size()), j2)) {
            LotteryGroup g{};
            // w runs on from the first choice into the second, so j1 + j2 must be 6 to fill a
            // group exactly.
            std::size_t w = 0;
            for (int p : a) g[w++] = outer[static_cast<std::size_t>(p)];
            for (int p : b) g[w++] = inner[static_cast<std::size_t>(p)];
            out.push_back(g);
        }
    return out;
}

std::vector<LotteryGroup> LotteryWalk(const LotteryBundle& b) {
    std::vector<LotteryGroup> out;
    LotteryGroupWalker w(b);
    // Next overwrites this one buffer at each call, hence the copy into out; a bundle without
    // groups returns false at the first call.
    LotteryGroup g{};
    while (w.Next(g.data())) out.push_back(g);
    return out;
}

std::vector<uint8_t> LotteryRange(int first, int count) {
    std::vector<uint8_t> v;
    for (int i = 0; i < count; ++i) v.push_back(static_cast<uint8_t>(first + i));
    return v;
}

TEST(LotteryCount, MatchesPascalsTriangleWithTheConventionsAndRaisesPast32Bits) {
    std::vector<std::vector<uint64_t>> c(50, std::vector<uint64_t>(50, 0));
    // Row 0 has no inner step, so c[n - 1] is never read before the table. 64 bits hold the
    // largest entries of row 49, which pass 32 bits by far.
    for (int n = 0; n < 50; ++n) {
        c[n][0] = 1;
        for (int k = 1; k <= n; ++k) c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
    }
    for (int n = 0; n < 50; ++n)
        for (int k = 0; k < 50; ++k) {
            // The conventions differ from the triangle: k = 0 counts as 0 although c[n][0] is 1.
            const uint64_t want = (n == 0 || k == 0 || k > n) ? 0 : c[n][k];
            // The limit falls between C(34,17) = 2,333,606,220, which is still returned, and
            // C(35,17) = 4,537,567,650, which must throw.
            if (want > UINT32_MAX) {
                EXPECT_THROW(CountCombinations(static_cast<uint8_t>(n), static_cast<uint8_t>(k)), RangeError) << n << "," << k;
            } else {
                EXPECT_EQ(CountCombinations(static_cast<uint8_t>(n), static_cast<uint8_t>(k)), want) << n << "," << k;
            }
        }
    EXPECT_EQ(CountCombinations(49, 6), 13983816u);
    EXPECT_EQ(CountCombinations(48, 5), 1712304u);
    EXPECT_EQ(CountCombinations(13, 6), 1716u);
    EXPECT_EQ(CountCombinations(8, 0), 0u);
    // Far beyond 64-bit numerators: an error, never a wrapped value.
    EXPECT_THROW(CountCombinations(255, 127), RangeError);
    // A large k alone is no reason to throw: the result is small even though multiplying out 254
    // factors would overflow on the way.
    EXPECT_EQ(CountCombinations(255, 254), 255u);
}

TEST(LotteryWalker, SmallBundlesMatchTheReferenceGroupByGroup) {
    // Each case pairs a bundle with its expected reading: j1 numbers from outer, followed by j2
    // from inner.
    struct Case {
        LotteryBundle b;
        std::vector<uint8_t> outer;
        int j1;
        std::vector<uint8_t> inner;
        int j2;
    };
    // Deliberately unsorted: the first group has to be 5, 1, 9, 33, 2, 48, in list order.
    const std::vector<uint8_t> eight = {5, 1, 9, 33, 2, 48, 17, 40};
    // The leading number selects the rule: 2 takes six from the first list, 3 takes the whole
    // first list and fills up from the second, 4 takes k from the first and 6 - k from the second.
    // With 3 and {7, 3}, four of the nine others follow, so 126 groups.
    const std::vector<Case> cases = {
        {{2, 0, {1, 2, 3, 4, 5, 6}, {}}, {1, 2, 3, 4, 5, 6}, 6, {}, 0},
        {{2, 0, eight, {}}, eight, 6, {}, 0},
        {{3, 0, {7, 3}, LotteryRange(10, 9)}, {7, 3}, 2, LotteryRange(10, 9), 4},
        {{3, 0, {1, 2, 3, 4, 5}, LotteryRange(20, 12)}, {1, 2, 3, 4, 5}, 5, LotteryRange(20, 12), 1},
        {{4, 2, {3, 9, 14}, {20, 21, 22, 23, 24}}, {3, 9, 14}, 2, {20, 21, 22, 23, 24}, 4},
        {{4, 1, LotteryRange(1, 4), LotteryRange(30, 7)}, LotteryRange(1, 4), 1, LotteryRange(30, 7), 5},
        // k = 6: the second list is not used.
        {{4, 6, LotteryRange(1, 8), LotteryRange(30, 7)}, LotteryRange(1, 8), 6, {}, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const auto want = LotteryRefGroups(c.outer, c.j1, c.inner, c.j2);
        EXPECT_EQ(LotteryWalk(c.b), want) << i;
        // The count has to agree without walking. For k = 6 a bare product would fail, since
        // CountCombinations(7, 0) is 0 while 28 groups exist.
        EXPECT_EQ(BundleGroupCount(c.b), want.size()) << i;
    }
    // The worked example: 15 groups, the first ones as listed.
    const auto ex = LotteryWalk({4, 2, {3, 9, 14}, {20, 21, 22, 23, 24}});
    ASSERT_EQ(ex.size(), 15u);
    // With 3, 9 fixed, the five ways to take four of the second list fill indexes 0 to 4; index 5
    // is the first with 3, 14.
    EXPECT_EQ(ex[0], (LotteryGroup{3, 9, 20, 21, 22, 23}));
    EXPECT_EQ(ex[4], (LotteryGroup{3, 9, 21, 22, 23, 24}));
    EXPECT_EQ(ex[5], (LotteryGroup{3, 14, 20, 21, 22, 23}));
}

TEST(LotteryWalker, BundlesThatGiveNoGroup) {
    // In order: five numbers for six places; an empty first list; a first list of six that leaves
    // no place for the second; k = 0; k = 7; k above the first list's size; three wanted from a
    // second list of two; an unknown leading number; a list of 50 entries.
    const std::vector<LotteryBundle> none = {
        {2, 0, {1, 2, 3, 4, 5}, {}},           {3, 0, {}, LotteryRange(1, 20)},
        {3, 0, LotteryRange(1, 6), LotteryRange(10, 20)}, {4, 0, LotteryRange(1, 5), LotteryRange(10, 20)},
        {4, 7, LotteryRange(1, 9), LotteryRange(10, 20)}, {4, 3, {1, 2}, LotteryRange(10, 20)},
        {4, 3, LotteryRange(1, 5), {10, 11}},  {9, 3, LotteryRange(1, 5), LotteryRange(10, 20)},
        {2, 0, std::vector<uint8_t>(50, 1), {}},
    };
    for (std::size_t i = 0; i < none.size(); ++i) {
        EXPECT_TRUE(LotteryWalk(none[i]).empty()) << i;
        EXPECT_EQ(BundleGroupCount(none[i]), 0u) << i;
    }
}

TEST(LotteryWalker, LargeBundlesCountWhatTheFormulaSays) {
    LotteryBundle smart{3, 0, {7}, {}};
    for (uint8_t v = 1; v <= 49; ++v)
        if (v != 7) smart.B.push_back(v);
    EXPECT_EQ(BundleGroupCount(smart), 1712304u);
    LotteryGroupWalker w(smart);
    LotteryGroup g{}, last{};
    uint64_t n = 0;
    while (w.Next(g.data())) {
        ++n;
        // The last group is kept apart, so the check does not depend on what the failing call
        // leaves in g.
        last = g;
    }
    EXPECT_EQ(n, 1712304u);
    EXPECT_EQ(last, (LotteryGroup{7, 45, 46, 47, 48, 49}));
    EXPECT_EQ(BundleGroupCount({2, 0, LotteryRange(1, 49), {}}), 13983816u);
    // C(21,3) is 1330 for either list, and 1330 x 1330 = 1,768,900.
    EXPECT_EQ(BundleGroupCount({4, 3, LotteryRange(1, 21), LotteryRange(22, 21)}), 1768900u);
}

TEST(LotteryGroupLine, TwoDigitsJoinedBySpaceComma) {
    const uint8_t g[6] = {1, 2, 3, 4, 5, 10};
    EXPECT_EQ(FormatGroupLine(g), "01 ,02 ,03 ,04 ,05 ,10");
    // Six numbers of two digits and five separators of two characters: 12 + 10 = 22.
    EXPECT_EQ(FormatGroupLine(g).size(), 22u);
    const uint8_t h[6] = {44, 45, 46, 47, 48, 49};
    EXPECT_EQ(FormatGroupLine(h), "44 ,45 ,46 ,47 ,48 ,49");
}

TEST(LotteryStore, BlocksGroupsAndTextsKeepTheirOrder) {
    LotteryGroupStore s;
    const uint8_t a[6] = {1, 2, 3, 4, 5, 6};
    s.AppendGroup(a);
    LotteryGroupStore::Block block;
    for (uint8_t i = 0; i < 3; ++i)
        for (uint8_t v = 0; v < 6; ++v) block.push_back(static_cast<uint8_t>(10 + i + v));
    block.push_back(99);  // a ragged tail is no group
    s.AppendBlock(std::move(block));
    s.AppendText("1, 2, 3, 4, 5, 6");
    s.AppendGroup(a);
    // One group, three from the block, one text and one group again; the ragged byte adds no line.
    ASSERT_EQ(s.Count(), 6);
    EXPECT_EQ(s.LineText(0), "01 ,02 ,03 ,04 ,05 ,06");
    EXPECT_EQ(s.LineText(1), "10 ,11 ,12 ,13 ,14 ,15");
    EXPECT_EQ(s.LineText(3), "12 ,13 ,14 ,15 ,16 ,17");
    EXPECT_EQ(s.LineText(4), "1, 2, 3, 4, 5, 6");
    EXPECT_EQ(s.LineText(5), "01 ,02 ,03 ,04 ,05 ,06");
    LotteryGroup g{};
    // A text takes up a line index but holds no group, even if it reads like one.
    EXPECT_FALSE(s.GroupAt(4, g));
    EXPECT_FALSE(s.GroupAt(6, g));
    EXPECT_FALSE(s.GroupAt(-1, g));
    EXPECT_EQ(s.LineText(6), "");
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.LineText(0), "");
}

// Runs a generator to its end through the hand-over, as the main loop does.
std::vector<LotteryGroup> LotteryRunGenerator(TB_AddComposeNums& gen, bool& done) {
    LotteryGroupStore store;
    std::vector<LotteryGroupStore::Block> blocks;
    done = false;
    // The bound ends the polling of a generator that never reports its end; done then stays false
    // for the caller to check.
    for (int spins = 0; spins < 10000000 && !done; ++spins) {
        // The moved-from blocks are still in the vector and would be appended a second time
        // without this.
        blocks.clear();
        done = gen.TakeGroups(blocks);
        for (auto& b : blocks) store.AppendBlock(std::move(b));
        if (!done) std::this_thread::yield();
    }
    gen.Join();
    blocks.clear();
    // Picks up what was handed over between the last take and the end of the thread, as can happen
    // when the bound was reached.
    gen.TakeGroups(blocks);
    for (auto& b : blocks) store.AppendBlock(std::move(b));
    std::vector<LotteryGroup> out;
    for (int64_t i = 0; i < store.Count(); ++i) {
        LotteryGroup g{};
        EXPECT_TRUE(store.GroupAt(i, g));
        out.push_back(g);
    }
    return out;
}

TEST(LotteryGenerator, HandsOverEveryGroupInOrderAndReportsTheEnd) {
    TB_AddComposeNums gen;
    gen.Bundle = {4, 2, LotteryRange(1, 10), LotteryRange(20, 14)};  // 45 x 1001 = 45,045 groups
    gen.Start();
    bool done = false;
    const auto got = LotteryRunGenerator(gen, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(got, LotteryWalk(gen.Bundle));
    EXPECT_EQ(got.size(), 45045u);
}

TEST(LotteryGenerator, AStopLeavesAPrefixAndNoEnd) {
    {
        // Stopped before it starts: not one group, and no end reported.
        TB_AddComposeNums gen;
        gen.Bundle = {2, 0, LotteryRange(1, 49), {}};
        // The request has to survive Start, which must not reset it.
        gen.RequestStop();
        gen.Start();
        gen.Join();
        std::vector<LotteryGroupStore::Block> blocks;
        EXPECT_FALSE(gen.TakeGroups(blocks));
        EXPECT_TRUE(blocks.empty());
    }
    {
        TB_AddComposeNums gen;
        gen.Bundle = {2, 0, LotteryRange(1, 49), {}};
        gen.Start();
        std::vector<LotteryGroupStore::Block> blocks;
        // Waiting for a first block guarantees a prefix that is not empty.
        while (blocks.empty()) {
            gen.TakeGroups(blocks);
            std::this_thread::yield();
        }
        gen.RequestStop();
        gen.Join();
        // blocks is not cleared here: the take must add behind the blocks already held, or the
        // comparison from the first group on would fail. False tells a stopped run from a complete
        // one.
        EXPECT_FALSE(gen.TakeGroups(blocks));
        LotteryGroupStore store;
        for (auto& b : blocks) store.AppendBlock(std::move(b));
        ASSERT_GT(store.Count(), 0);
        EXPECT_LT(store.Count(), 13983816);
        // A fresh walker gives the expected order, so a lost, doubled or swapped group shows at
        // its index.
        LotteryGroupWalker ref(gen.Bundle);
        LotteryGroup want{}, got{};
        for (int64_t i = 0; i < store.Count(); ++i) {
            ASSERT_TRUE(ref.Next(want.data()));
            ASSERT_TRUE(store.GroupAt(i, got));
            ASSERT_EQ(got, want) << i;
        }
    }
    {
        // Freed while running: the destructor stops and joins.
        auto gen = std::make_unique<TB_AddComposeNums>();
        gen->Bundle = {2, 0, LotteryRange(1, 49), {}};
        gen->Start();
        gen.reset();
        // Nothing is compared: the test passes if reset returns without a hang or a crash.
        SUCCEED();
    }
}

TEST(LotteryGenerator, TheWholeSixOutOf49) {
    TB_AddComposeNums gen;
    gen.Bundle = {2, 0, LotteryRange(1, 49), {}};
    gen.Start();
    uint64_t n = 0;
    bool done = false;
    std::vector<LotteryGroupStore::Block> blocks;
    LotteryGroupStore::Block lastBlock;
    while (!done) {
        blocks.clear();
        // No take follows the Join here, so true must mean that the last blocks came with this
        // very call.
        done = gen.TakeGroups(blocks);
        for (auto& b : blocks) {
            // Counted before the move, which leaves b's size unspecified. Only the count and the
            // newest block are kept, not the roughly 84 MB of all groups.
            n += b.size() / 6;
            lastBlock = std::move(b);
        }
        if (!done) std::this_thread::yield();
    }
    gen.Join();
    EXPECT_EQ(n, 13983816u);
    // Guards the step back by six bytes from the end below.
    ASSERT_GE(lastBlock.size(), 6u);
    EXPECT_EQ(LotteryGroupStore::Block(lastBlock.end() - 6, lastBlock.end()),
              (LotteryGroupStore::Block{44, 45, 46, 47, 48, 49}));
}

}  // namespace
}  // namespace qc
