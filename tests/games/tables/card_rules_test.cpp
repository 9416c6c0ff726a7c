// The card game's own rules: every five-card hand through the classification, the order
// of the straights, the beat test on the rules' own cases, the selection checks and the
// timeout card.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "games/tables/card_rules.h"

namespace qc::test {
namespace {

// Rank 1-13 (ace .. king), suit 1-4 (clubs .. spades).
constexpr uint8_t Cd(int rank, int suit) { return static_cast<uint8_t>(rank + 13 * (suit - 1)); }

// The five loops hand over each of the 2,598,960 combinations once, and the expected counts come
// from plain counting, so a rule change that moves even one hand to another kind breaks a total. A
// flush without a sequence has no kind of its own and falls into the rest under kind 0.
TEST(CardRules, EveryFiveCardHandClassifiesToTheKnownCounts) {
    std::map<uint8_t, int> kinds;
    std::array<uint8_t, 5> h{};
    // Each inner loop starts one past the outer card, so no card repeats and no hand returns in
    // another order. The cards therefore arrive in ascending number; hands in mixed order are left
    // to the straights' test.
    for (int a = 1; a <= 52; ++a)
        for (int b = a + 1; b <= 52; ++b)
            for (int c = b + 1; c <= 52; ++c)
                for (int d = c + 1; d <= 52; ++d)
                    for (int e = d + 1; e <= 52; ++e) {
                        h = {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d), uint8_t(e)};
                        ++kinds[ClassifyPlay(h).kind];
                    }
    // The counts by hand: 10 sequences in 4 suits give 40; 13 ranks with 48 odd cards give 624; 13
    // x 4 trios with 12 x 6 pairs give 3744; 10 sequences with 4^5 - 4 mixed suits give 10200.
    EXPECT_EQ(kinds[6], 40);
    EXPECT_EQ(kinds[5], 624);
    EXPECT_EQ(kinds[4], 3744);
    EXPECT_EQ(kinds[3], 10200);
    EXPECT_EQ(kinds[0], 2598960 - 40 - 624 - 3744 - 10200);
    // The lookups above would themselves insert a missing key with 0, so a size of five proves
    // that no further kind turned up.
    EXPECT_EQ(kinds.size(), 5u) << "five cards never make a single or a pair";

    int pairs = 0;
    for (int x = 1; x <= 52; ++x)
        for (int y = x + 1; y <= 52; ++y) {
            const std::array<uint8_t, 2> p{uint8_t(x), uint8_t(y)};
            pairs += ClassifyPlay(p).kind == 2 ? 1 : 0;
        }
    // Thirteen ranks with six suit pairs each make 78.
    EXPECT_EQ(pairs, 78);
    // All cards here are the five of clubs, so the refusal can come only from the number of cards:
    // three or four of one rank are no play without the cards that complete a full house or a
    // four.
    for (size_t n : {size_t{0}, size_t{3}, size_t{4}, size_t{6}}) {
        const std::vector<uint8_t> same(n, Cd(5, 1));
        EXPECT_EQ(ClassifyPlay(same).kind, 0) << n << " cards";
    }
}

TEST(CardRules, StraightsRankFromAceToFiveUpToTwoToSix) {
    struct Case {
        std::array<uint8_t, 5> cards;
        uint8_t kind, keyRank, keySuit, order;
    };
    // The cards are deliberately out of order. The last column is the key's order rank, which runs
    // from three (1) through king (11) and ace (12) to two (13). Hence A-2-3-4-5 with key five has
    // order 3 and is the lowest straight, while 2-6 with key two has 13 and is the highest.
    const Case cases[] = {
        {{Cd(3, 2), Cd(1, 1), Cd(5, 4), Cd(2, 3), Cd(4, 1)}, 3, 5, 4, 3},      // A-2-3-4-5: key five
        {{Cd(7, 1), Cd(3, 1), Cd(6, 2), Cd(4, 3), Cd(5, 4)}, 3, 7, 1, 5},      // 3-7
        {{Cd(13, 2), Cd(9, 1), Cd(10, 1), Cd(11, 1), Cd(12, 1)}, 3, 13, 2, 11},  // 9-K: key king
        {{Cd(1, 3), Cd(10, 1), Cd(11, 2), Cd(12, 1), Cd(13, 4)}, 3, 1, 3, 12},  // 10-A: key ace
        {{Cd(6, 1), Cd(2, 3), Cd(3, 1), Cd(4, 1), Cd(5, 1)}, 3, 2, 3, 13},      // 2-6: key two
        {{Cd(2, 4), Cd(3, 4), Cd(4, 4), Cd(5, 4), Cd(6, 4)}, 6, 2, 4, 13},      // flush 2-6
        {{Cd(12, 1), Cd(13, 1), Cd(1, 1), Cd(2, 2), Cd(3, 1)}, 0, 0, 0, 0},    // Q-K-A-2-3 wraps: none
        {{Cd(9, 1), Cd(9, 2), Cd(9, 3), Cd(4, 1), Cd(4, 2)}, 4, 9, 0, 7},       // full house, key the trio
        {{Cd(2, 1), Cd(2, 2), Cd(12, 3), Cd(12, 4), Cd(12, 1)}, 4, 12, 0, 10},
        {{Cd(1, 1), Cd(1, 2), Cd(1, 3), Cd(1, 4), Cd(8, 2)}, 5, 1, 0, 12},      // four aces
        {{Cd(8, 2), Cd(13, 1), Cd(13, 2), Cd(13, 3), Cd(13, 4)}, 5, 13, 0, 11},
        {{Cd(4, 1), Cd(4, 2), Cd(5, 1), Cd(5, 2), Cd(6, 1)}, 0, 0, 0, 0},      // two pairs
    };
    for (const Case& c : cases) {
        const CardPlay play = ClassifyPlay(c.cards);
        EXPECT_EQ(play.kind, c.kind) << int(c.cards[0]);
        EXPECT_EQ(play.rank, c.keyRank) << int(c.cards[0]);
        // A zero suit in a row that has a kind means the suit is not checked, as for full houses
        // and fours. Without a kind the suit itself must be 0.
        if (c.keySuit != 0 || c.kind == 0) {
            EXPECT_EQ(play.suit, c.keySuit) << int(c.cards[0]);
        }
        if (c.kind != 0) {
            EXPECT_EQ(CardOrderRank(play.rank), c.order) << int(c.cards[0]);
        }
    }
    // A pair's key is its higher suit.
    const std::array<uint8_t, 2> sevens{Cd(7, 4), Cd(7, 2)};
    EXPECT_EQ(ClassifyPlay(sevens).suit, 4);
}

TEST(CardRules, BeatTestFollowsKindOrderRankAndSuit) {
    struct Case {
        const char* name;
        uint8_t kind, o, s, tKind, tO, tS;
        bool beats;
    };
    // The first three numbers are the play, the next three the table, where kind 0 means an empty
    // table. A full house at an equal key passes, unlike an equal straight flush of lower suit.
    // The last row shows that an empty table does not let a play without a kind through.
    const Case cases[] = {
        {"nothing on the table", 1, 1, 1, 0, 0, 0, true},
        {"pair of sevens spades over clubs-hearts", 2, 5, 4, 2, 5, 3, true},
        {"pair of sevens diamonds under clubs-hearts", 2, 5, 2, 2, 5, 3, false},
        {"four beats a single two", 5, 1, 0, 1, 13, 4, true},
        {"four beats a pair of twos", 5, 1, 0, 2, 13, 4, true},
        {"four under a higher four", 5, 3, 0, 5, 4, 0, false},
        {"four under any straight flush", 5, 12, 0, 6, 1, 1, false},
        {"straight flush over four aces", 6, 1, 1, 5, 12, 0, true},
        {"straight flush, same order, higher suit on the table", 6, 5, 2, 6, 5, 3, false},
        {"straight flush, same order, own suit higher", 6, 5, 4, 6, 5, 3, true},
        {"full house kings over queens", 4, 11, 0, 4, 10, 0, true},
        {"full house at equal key", 4, 10, 0, 4, 10, 0, true},
        {"single under a two", 1, 12, 4, 1, 13, 1, false},
        {"two of spades over two of clubs", 1, 13, 4, 1, 13, 1, true},
        {"two of clubs under two of spades", 1, 13, 1, 1, 13, 4, false},
        {"other kind refused", 3, 8, 1, 2, 1, 1, false},
        {"table without key", 3, 1, 1, 3, 0, 0, true},
        {"no combination never", 0, 13, 4, 0, 0, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayBeatsTable(c.kind, c.o, c.s, c.tKind, c.tO, c.tS), c.beats) << c.name;
}

// The same three fives give two answers: with the clubs three in hand its rule comes before the
// group check, without it the group is refused.
TEST(CardRules, SelectionChecksComeInTheirOrder) {
    const std::vector<uint8_t> withThree{Cd(3, 1), Cd(5, 1), Cd(5, 2), Cd(5, 3), Cd(9, 1), Cd(9, 2)};
    const std::vector<uint8_t> withoutThree{Cd(4, 1), Cd(5, 1), Cd(5, 2), Cd(5, 3), Cd(9, 1), Cd(9, 2)};
    struct Case {
        std::vector<uint8_t> selected;
        const std::vector<uint8_t>* hand;
        CardSelection result;
    };
    const Case cases[] = {
        {withThree, &withThree, CardSelection::WrongGroup},  // six cards, before the three's rule
        {{}, &withThree, CardSelection::Empty},
        {{Cd(5, 1), Cd(5, 2), Cd(5, 3)}, &withThree, CardSelection::ClubsThreeFirst},
        {{Cd(5, 1), Cd(5, 2), Cd(5, 3)}, &withoutThree, CardSelection::WrongGroup},
        {{Cd(3, 1), Cd(5, 1), Cd(5, 2), Cd(5, 3)}, &withThree, CardSelection::WrongGroup},
        {{Cd(3, 1)}, &withThree, CardSelection::Accepted},
        {{Cd(9, 1), Cd(9, 2)}, &withoutThree, CardSelection::Accepted},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckSelection(c.selected, *c.hand), c.result) << c.selected.size();
    EXPECT_STREQ(CardSelectionText(CardSelection::WrongGroup), "错误牌组");
    EXPECT_STREQ(CardSelectionText(CardSelection::ClubsThreeFirst), "要先出梅花3");
    // An empty selection has no text at all, so a caller has to expect a null pointer here.
    EXPECT_EQ(CardSelectionText(CardSelection::Empty), nullptr);
}

TEST(CardRules, HandSortsByPlainRankAndTimeoutTakesTheLowestOrderRank) {
    std::vector<uint8_t> hand{Cd(2, 1), Cd(13, 4), Cd(1, 2), Cd(4, 3), Cd(4, 1), Cd(1, 1), Cd(3, 4)};
    SortHandCards(hand);
    EXPECT_EQ(hand, (std::vector<uint8_t>{Cd(1, 1), Cd(1, 2), Cd(2, 1), Cd(3, 4), Cd(4, 1), Cd(4, 3), Cd(13, 4)}));
    // The result is a zero-based place in the hand, not a card. After sorting, the three lies at
    // place 3; 99 stands in for a missing result and can match no place.
    EXPECT_EQ(ChooseTimeoutCard(hand).value_or(99), 3u) << "the three of spades, the only three";
    const std::vector<uint8_t> twos{Cd(2, 3), Cd(1, 4), Cd(2, 2)};
    EXPECT_EQ(ChooseTimeoutCard(twos).value_or(99), 1u) << "the ace is below the twos";
    const std::vector<uint8_t> fours{Cd(4, 3), Cd(4, 2), Cd(2, 1)};
    // This hand is not sorted, so the choice has to compare suits itself: place 1 holds suit 2
    // against suit 3 at place 0.
    EXPECT_EQ(ChooseTimeoutCard(fours).value_or(99), 1u) << "equal order rank: the lower suit";
    EXPECT_FALSE(ChooseTimeoutCard(std::vector<uint8_t>{}).has_value());
    EXPECT_STREQ(CardSuitName(1), "梅花");
    EXPECT_STREQ(CardPlayKindName(6), "同花顺");
}

}  // namespace
}  // namespace qc::test
