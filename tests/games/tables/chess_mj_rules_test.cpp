// Chess-mahjong's win test against the plain definition over every hand the 32 pieces can
// make, the rules' example hands, and the pile that never writes past its 16 places.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "games/tables/chess_mj_rules.h"

namespace qc::test {
namespace {

// One trio and one pair, tried every way.
bool PlainChessMjWin(std::array<int, 15> n) {
    // Two sequences per colour and three of 7 or of 14 are the complete list, so 2-3-4 is no trio
    // although its numbers follow one another.
    const std::array<std::array<uint8_t, 3>, 6> trios{{{1, 2, 3}, {8, 9, 10}, {4, 5, 6}, {11, 12, 13}, {7, 7, 7}, {14, 14, 14}}};
    for (const auto& t : trios) {
        std::array<int, 15> rest = n;
        bool ok = true;
        // For 7-7-7 the same counter drops three times: with two sevens it goes 1, 0, -1 and the
        // trio fails. The counts are a copy, so a failed try leaves nothing behind.
        for (uint8_t m : t) ok = ok && --rest[m] >= 0;
        if (!ok) continue;
        // Of five pieces two remain after the trio. Pieces 1 and 8 exist once each, so together
        // they count as a pair.
        if (rest[1] == 1 && rest[8] == 1) return true;
        for (int v = 1; v <= 14; ++v)
            if (rest[v] == 2) return true;
    }
    return false;
}

// The stock adds up to the 32 pieces: 2 x 1, 2 x 5 and ten kinds of 2.
int ChessMjStock(int piece) { return piece == 1 || piece == 8 ? 1 : piece == 7 || piece == 14 ? 5 : 2; }

TEST(ChessMjRules, WinTestAgreesWithThePlainDefinitionOnEveryHand) {
    int hands = 0, wins = 0;
    std::array<int, 15> n{};
    // Every multiset of five pieces the 32 pieces allow, each piece of it as the new one.
    const auto visit = [&](auto&& self, int from, int left) -> void {
        if (left == 0) {
            ++hands;
            const bool plain = PlainChessMjWin(n);
            wins += plain ? 1 : 0;
            std::vector<uint8_t> pieces;
            for (int v = 1; v <= 14; ++v)
                for (int k = 0; k < n[v]; ++k) pieces.push_back(static_cast<uint8_t>(v));
            // The win must not depend on which piece came last, so each of the five takes its turn
            // as the new one while the other four form the hand.
            for (size_t p = 0; p < pieces.size(); ++p) {
                ChessMjHand hand{};
                size_t h = 0;
                for (size_t i = 0; i < pieces.size(); ++i)
                    if (i != p) hand[h++] = pieces[i];
                ASSERT_EQ(IsWinningHand(hand, pieces[p]), plain)
                    << int(pieces[0]) << int(pieces[1]) << int(pieces[2]) << int(pieces[3]) << int(pieces[4]) << " new "
                    << int(pieces[p]);
            }
            return;
        }
        // Starting at the last value keeps the pieces ascending, so each multiset is visited once.
        // The count is taken back after the call because all levels share the same array.
        for (int v = from; v <= 14; ++v) {
            if (n[v] == ChessMjStock(v)) continue;
            ++n[v];
            self(self, v, left - 1);
            --n[v];
        }
    };
    visit(visit, 1, 5);
    // Guards against an enumeration that visits too little and would agree without testing
    // anything.
    EXPECT_GT(hands, 1000);
    EXPECT_GT(wins, 0);
}

TEST(ChessMjRules, ExampleHands) {
    struct Case {
        ChessMjHand hand;
        uint8_t piece;
        bool wins;
    };
    // In 7-7-7-7 with 3 the trio leaves 7 and 3, which is no pair; five 14s split into trio and
    // pair.
    const Case cases[] = {
        {{1, 2, 3, 5}, 5, true},    {{1, 2, 3, 7}, 7, true},   {{1, 2, 3, 8}, 4, false},
        {{4, 5, 6, 1}, 8, true},    {{7, 7, 7, 1}, 8, true},   {{7, 7, 7, 7}, 3, false},
        {{14, 14, 14, 14}, 14, true}, {{7, 7, 7, 9}, 9, true}, {{2, 3, 4, 5}, 6, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWinningHand(c.hand, c.piece), c.wins) << int(c.hand[0]) << int(c.hand[1]) << int(c.hand[2])
                                                          << int(c.hand[3]) << "+" << int(c.piece);
    ChessMjHand hand{13, 2, 9, 2};
    SortChessMjHand(hand);
    EXPECT_EQ(hand, (ChessMjHand{2, 2, 9, 13}));
}

TEST(ChessMjRules, PileKeepsSixteenAndFollowsTheCountPastThem) {
    ChessMjPile pile;
    // The values run from 1 to 14, so a 0 in a place can only mean that it is empty. The 16th
    // piece is 3; the 17th and 18th would be 4 and 5 if they overwrote it.
    for (int i = 1; i <= 18; ++i) pile.Add(i % 14 + 1);
    EXPECT_EQ(pile.count, 18);
    EXPECT_EQ(pile.pieces[15], 16 % 14 + 1);
    pile.TakeNewest();  // the 18th, never stored
    EXPECT_EQ(pile.count, 17);
    EXPECT_EQ(pile.pieces[15], 16 % 14 + 1);
    pile.TakeNewest();
    pile.TakeNewest();  // the 16th
    EXPECT_EQ(pile.count, 15);
    EXPECT_EQ(pile.pieces[15], 0);
    pile.Clear();
    // Taking from an empty pile leaves the count at 0 instead of going negative.
    pile.TakeNewest();
    EXPECT_EQ(pile.count, 0);
}

}  // namespace
}  // namespace qc::test
