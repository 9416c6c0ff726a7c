// The mahjong rules on their own: the patterns a winning hand reports (worked out by hand
// in the order they are looked for), the offers a situation raises, the kong and chow
// tests, and the decomposition against a brute force over every one-suit hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "games/board/mj_rules.h"

namespace qc::test {
namespace {

using Tiles = std::vector<uint8_t>;

// Puts the tile into the first free pile slot, where rank 0 means free, and does nothing if the
// pile is full. Tile 36 is stored as {6, 3} and tile 9 as {9, 0}. A multiple of ten from 20 up
// would be stored with a 0 remainder; the tables here use none.
void Discard(MjHandState& s, uint8_t t) {
    for (MjPileSlot& p : s.pile) {
        if (p.rank != 0) continue;
        p = t < 11 ? MjPileSlot{t, 0} : MjPileSlot{t % 10, t / 10};
        return;
    }
}

// One row of the win table. The hand leaves out the tile that completes it, which is given as
// drawn or discard, with 0 for none; only the heavenly win holds all 14 itself. A declared meld is
// entered in melds and again by its tiles in exposed, while a concealed kong is one entry in
// concealedKongs.
struct WinCase {
    const char* name;
    Tiles hand;
    uint8_t drawn = 0;
    uint8_t discard = 0;  // another seat's discard under evaluation
    std::vector<MjMeld> melds;
    Tiles exposed;
    Tiles concealedKongs;
    bool dealer = false;
    int32_t draws = 5;    // draws at the table (0: the first turn)
    uint8_t wind = 0;
    MjWinTest result;
    std::vector<uint8_t> codes;
    int32_t tai = 0;
};

TEST(MjRulesTest, WinTestReportsThePatternsInOrder) {
    // The codes are compared in order and with repeats, so a pattern met twice is listed twice, as
    // 2 is in the prevailing wind row. The declared pung and concealed kong rows hold the same
    // hand and differ just in how the fives are declared, which moves the result from 7 to 19.
    const std::vector<WinCase> cases = {
        {"eight flowers", {1, 2, 3, 5, 9, 12, 15, 19, 22, 25, 31, 33, 35}, 36, 0, {}, {41, 42, 43, 44, 45, 46, 47, 48},
         {}, false, 5, 0, MjWinTest::Win, {26}, 13},
        {"nine gates self-drawn", {1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}, 5, 0, {}, {}, {}, false, 5, 0, MjWinTest::Win,
         {1, 23, 31, 38}, 23},
        {"seven pairs with four equal", {1, 1, 1, 1, 3, 3, 5, 5, 7, 7, 12, 12, 15}, 15, 0, {}, {}, {}, false, 5, 0,
         MjWinTest::Win, {1, 13, 38}, 4},
        {"pairs of 22-28", {22, 22, 22, 22, 24, 24, 25, 25, 26, 26, 27, 27, 28}, 28, 0, {}, {}, {}, false, 5, 0,
         MjWinTest::Win, {1, 33, 38}, 15},
        {"green with dots", {12, 13, 14, 16, 16, 16, 18, 18, 18, 22, 23, 24, 36}, 0, 36, {}, {}, {}, false, 5, 0,
         MjWinTest::Win, {30, 38}, 14},
        {"complete without pattern", {5, 6, 7, 9, 13, 14, 15, 21, 22, 23}, 0, 9, {{3, 2}}, {3, 2, 4}, {}, false, 5, 0,
         MjWinTest::NoTai, {}, 0},
        {"one tile equal to the drawn", {5}, 5, 0, {{2, 11}, {2, 12}, {2, 13}, {2, 14}},
         {11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}, {}, false, 5, 0, MjWinTest::Win, {16}, 2},
        {"one tile not equal", {5}, 6, 0, {{2, 11}, {2, 12}, {2, 13}, {2, 14}},
         {11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}, {}, false, 5, 0, MjWinTest::NoWin, {}, 0},
        {"prevailing wind exposed and concealed", {2, 3, 4, 5, 6, 7, 9, 31, 31, 31}, 9, 0, {{2, 31}}, {31, 31, 31}, {},
         false, 5, 1, MjWinTest::Win, {1, 20, 2, 2}, 7},
        {"declared pung never counts as concealed", {9, 11, 11, 11, 22, 22, 22, 33, 33, 33}, 9, 0, {{2, 5}}, {5, 5, 5},
         {}, false, 5, 0, MjWinTest::Win, {12, 1, 18}, 7},
        {"concealed kong always counts", {9, 11, 11, 11, 22, 22, 22, 33, 33, 33}, 9, 0, {{5, 5}}, {}, {5}, false, 5, 0,
         MjWinTest::Win, {27, 1, 18, 38}, 19},
        {"thirteen orphans", {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37}, 37, 0, {}, {}, {}, false, 5, 0,
         MjWinTest::Win, {1, 29, 38}, 15},
        {"heavenly win of the dealer", {2, 3, 4, 5, 6, 7, 12, 13, 14, 22, 23, 24, 26, 26}, 0, 0, {}, {}, {}, true, 0, 0,
         MjWinTest::Win, {0, 1, 7, 9, 10, 38, 35}, 20},
        {"thirteen tiles and no draw", {2, 3, 4, 5, 6, 7, 12, 13, 14, 22, 23, 24, 26}, 0, 0, {}, {}, {}, false, 5, 0,
         MjWinTest::NoWin, {}, 0},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckWin writes its findings into the state, so each row starts from a new one.
        MjHandState s;
        s.hand = c.hand;
        s.drawn = c.drawn;
        s.melds = c.melds;
        s.exposed = c.exposed;
        s.concealedKongs = c.concealedKongs;
        s.dealer = c.dealer;
        s.drawsAtTable = c.draws;
        s.turnPlayerIsOwn = c.dealer;
        s.prevailingWind = c.wind;
        // The discard goes both into the pile and into the evaluation fields. Position 2 stands
        // for another seat; the offers test below uses 1 for the own one.
        if (c.discard != 0) {
            Discard(s, c.discard);
            s.evaluatingDiscard = true;
            s.discardUnderEvaluation = c.discard;
            s.lastDiscarderPosition = 2;
        }
        EXPECT_EQ(CheckWin(s), c.result);
        if (c.result == MjWinTest::Win) {
            EXPECT_EQ(s.patterns, c.codes);
            EXPECT_EQ(s.winTai, c.tai);
        }
        // A complete hand without a pattern gives NoTai, and then neither the win offer nor the
        // pending win may be set.
        EXPECT_EQ(s.offers[1], c.result == MjWinTest::Win);
        EXPECT_EQ(s.winPending, c.result == MjWinTest::Win);
    }
}

TEST(MjRulesTest, OffersFollowTheSituation) {
    struct Case {
        const char* name;
        Tiles hand;
        uint8_t drawn, discard;
        int32_t mode;
        bool ownTurn;
        uint8_t ownLastDiscard;
        Tiles exposed;
        std::array<bool, 9> offers;  // by offer number
    };
    // Offer 2 is the kong from the hand, 3 the pong, 4 the chow, and 8 the kong on a discard or
    // added to an exposed pung. An empty last list means that no offer is expected.
    const std::vector<Case> cases = {
        {"chow on the own turn", {3, 4, 9, 9, 9, 12, 13, 15, 17, 21, 25, 28, 33}, 0, 5, 2, true, 0, {}, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"no chow out of turn", {3, 4, 9, 9, 9, 12, 13, 15, 17, 21, 25, 28, 33}, 0, 5, 2, false, 0, {}, {}},
        {"no chow of honours", {31, 32, 9, 9, 9, 12, 13, 15, 17, 21, 25, 28, 34}, 0, 33, 2, true, 0, {}, {}},
        {"pong and kong on the discard", {3, 9, 9, 9, 12, 13, 15, 17, 21, 25, 28, 33, 34}, 0, 9, 2, false, 0, {}, {0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"no pong of the own last discard", {3, 9, 9, 12, 13, 15, 17, 21, 25, 28, 33, 34, 35}, 0, 9, 2, false, 9, {}, {}},
        {"kong from the hand with the drawn tile", {3, 9, 9, 9, 12, 13, 15, 17, 21, 25, 28, 33, 34}, 9, 0, 3, true, 0, {}, {0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"four equal after the deal", {3, 9, 9, 9, 9, 13, 15, 17, 21, 25, 28, 33, 34, 35}, 0, 0, 1, true, 0, {}, {0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"added kong", {3, 9, 12, 13, 15, 17, 21, 25, 28, 33}, 25, 0, 3, true, 0, {25, 25, 25}, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MjHandState s;
        s.hand = c.hand;
        std::sort(s.hand.begin(), s.hand.end());
        s.drawn = c.drawn;
        s.ownTurn = c.ownTurn;
        s.ownLastDiscard = c.ownLastDiscard;
        s.exposed = c.exposed;
        if (c.discard != 0) Discard(s, c.discard);
        // Every button starts pressed, so the check below proves that ComputeOffers releases those
        // of the tested offers, raised or not.
        s.pressed.fill(true);
        ComputeOffers(s, c.mode);
        for (size_t i : {1, 2, 3, 4, 8}) {
            EXPECT_EQ(s.offers[i], c.offers[i]) << "offer " << i;
            EXPECT_FALSE(s.pressed[i]);
        }
    }
    // A discard from the own position withdraws the win and the discard kong.
    MjHandState s;
    s.hand = {3, 9, 9, 9, 12, 13, 15, 17, 21, 25, 28, 33, 34};
    Discard(s, 9);
    // The table's pong and kong row has this hand and discard and does raise offer 8; here the
    // discard comes from the own position.
    s.lastDiscarderPosition = 1;
    ComputeOffers(s, 2);
    EXPECT_FALSE(s.offers[8]);
}

TEST(MjRulesTest, KongCandidatesAndChowPicks) {
    MjHandState s;
    s.hand = {1, 1, 1, 1, 5, 7, 7, 7, 7, 9};
    using R = std::vector<std::pair<int32_t, int32_t>>;
    // Each result is the first and last index of equal tiles in the hand: the sevens lie at 5 to
    // 8.
    EXPECT_EQ(FindConcealedKongs(s), (R{{0, 3}, {5, 8}}));
    s.hand = {1, 1, 1, 1, 5, 9, 9, 9};
    s.drawn = 9;
    // Three nines in the hand and a fourth drawn also count, but the range covers just the three
    // in the hand, 5 to 7.
    EXPECT_EQ(FindConcealedKongs(s), (R{{0, 3}, {5, 7}}));

    struct Pick {
        int32_t e, f, d;
        bool chow;
    };
    // The two picked tiles may come in either order, and the discard may be the low, middle or
    // high end of the run. A gap (3, 4, 6) or a pair (3, 3, 4) is refused.
    for (const Pick& p : std::vector<Pick>{{3, 4, 5, true}, {4, 3, 5, true}, {3, 5, 4, true}, {5, 3, 4, true},
                                           {4, 5, 3, true}, {5, 4, 3, true}, {3, 4, 6, false}, {3, 3, 4, false}}) {
        EXPECT_EQ(IsChowWithLatestDiscard(p.e, p.f, p.d), p.chow) << p.e << " " << p.f << " " << p.d;
    }
}

// Whether counts of ranks 1-9 split into melds (with exactly one pair when `pair`).
bool BruteComplete(std::array<int32_t, 10>& c, bool pair) {
    // The lowest rank left can only belong to a triplet, a run starting at it or the pair, so
    // trying these three covers every split.
    int32_t r = 1;
    while (r <= 9 && c[static_cast<size_t>(r)] == 0) ++r;
    // With no tiles left the hand is complete unless the pair is still owed.
    if (r > 9) return !pair;
    auto& x = c;
    const size_t i = static_cast<size_t>(r);
    bool ok = false;
    // Each attempt puts its tiles back, since a later one may be needed and the caller goes on
    // using the counts. For 1 1 1 2 3 the triplet strands 2 3; after the undo, the run 1 2 3
    // leaves 1 1 as the pair.
    if (x[i] >= 3) {
        x[i] -= 3;
        ok = BruteComplete(c, pair);
        x[i] += 3;
    }
    // A run can start at 7 at the latest, which also keeps i + 2 within the ranks.
    if (!ok && r <= 7 && x[i + 1] > 0 && x[i + 2] > 0) {
        --x[i], --x[i + 1], --x[i + 2];
        ok = BruteComplete(c, pair);
        ++x[i], ++x[i + 1], ++x[i + 2];
    }
    if (!ok && pair && x[i] >= 2) {
        x[i] -= 2;
        ok = BruteComplete(c, false);
        x[i] += 2;
    }
    return ok;
}

TEST(MjRulesTest, DecompositionAgreesWithABruteForceOnEveryOneSuitHand) {
    std::array<int32_t, 10> counts{};
    int32_t hands = 0, complete = 0;
    // Chooses how many copies of each rank the hand holds, from rank 1 up, with left counting the
    // tiles still to place. Past rank 9 the hand is tested if exactly 14 were placed.
    std::function<void(int32_t, int32_t)> walk = [&](int32_t rank, int32_t left) {
        if (rank > 9) {
            if (left != 0) return;
            ++hands;
            std::vector<int32_t> tiles;
            // Ranks are appended in ascending order, so SplitIntoMelds receives a sorted hand.
            for (int32_t r = 1; r <= 9; ++r) tiles.insert(tiles.end(), static_cast<size_t>(counts[static_cast<size_t>(r)]), r);
            // Five slots hold four melds and the pair: 4 * 3 + 2 = 14 tiles.
            std::array<MjMeld, 5> slots{};
            const bool split = SplitIntoMelds(tiles, 0, slots);
            const bool brute = BruteComplete(counts, true);
            complete += brute;
            // A failed assertion returns from this call of the lambda alone, so the walk goes on
            // and reports further mismatches too.
            ASSERT_EQ(split, brute) << "hand " << hands;
            return;
        }
        for (int32_t k = 0; k <= std::min(4, left); ++k) {
            counts[static_cast<size_t>(rank)] = k;
            walk(rank + 1, left - k);
        }
        counts[static_cast<size_t>(rank)] = 0;
    };
    walk(1, 14);
    // The totals guard the comparison itself: a walk that skipped hands, or two splitters wrong in
    // the same way, could otherwise still agree.
    EXPECT_EQ(hands, 118800);
    EXPECT_EQ(complete, 13259);
}

}  // namespace
}  // namespace qc::test
