/*
 * Judges a play in two stages: ClassifyPlay reduces the cards to a kind and one key card, and
 * PlayBeatsTable compares such keys without seeing the cards again. The key carries a plain rank
 * while the comparison takes order ranks, so CardOrderRank has to be applied in between.
 * CheckSelection looks only at the number of cards and the clubs three, so an accepted selection
 * can still classify as kind 0.
 */
#include "games/tables/card_rules.h"

#include "engine/texts/game_texts.h"

#include <array>
#include <utility>

namespace qc {
namespace {

struct RankSuit {
    uint8_t r = 0, s = 0;
};

// An empty place needs its own branch: CardSuit(0) would yield 1, because -1 / 13 truncates to 0.
RankSuit SplitCard(uint8_t card) { return card == 0 ? RankSuit{} : RankSuit{CardRank(card), CardSuit(card)}; }

CardPlay KeyOf(uint8_t kind, RankSuit c) { return CardPlay{kind, c.r, c.s}; }

CardPlay ClassifyFive(std::span<const uint8_t> cards) {
    std::array<RankSuit, 5> c{};
    for (size_t i = 0; i < 5; ++i) c[i] = SplitCard(cards[i]);
    // Ascending by rank alone; the order of equal ranks does not matter to the result.
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = i + 1; j < 5; ++j)
            if (c[j].r < c[i].r) std::swap(c[i], c[j]);
    // Once sorted, a group of four touches one end, so counting the ranks equal to the first and
    // to the last card is enough: 4 4 4 4 9 gives a = 4 and b = 1.
    int a = 1, b = 1;
    for (size_t i = 1; i < 5; ++i) a += c[i].r == c[0].r ? 1 : 0;
    for (size_t i = 0; i < 4; ++i) b += c[i].r == c[4].r ? 1 : 0;
    // Whichever of the equal cards becomes the key does not matter, as PlayBeatsTable ignores the
    // suit for kinds 4 and 5.
    if (a == 4) return KeyOf(5, c[0]);
    if (b == 4) return KeyOf(5, c[4]);
    if (a == 3 && b == 2) return KeyOf(4, c[0]);
    if (a == 2 && b == 3) return KeyOf(4, c[4]);
    RankSuit key{};
    // The ace-high straight sorts as 1 10 11 12 13, so the run is checked from the second card on
    // and the ace becomes the key with order rank 12.
    if (c[0].r == 1 && c[1].r == 10) {
        for (size_t i = 2; i < 5; ++i)
            if (c[i].r != c[i - 1].r + 1) return {};
        key = c[0];
    } else {
        for (size_t i = 1; i < 5; ++i)
            if (c[i].r != c[i - 1].r + 1) return {};
        // 2-3-4-5-6 is keyed by its two (order rank 13) and so tops the other straights, while
        // 1-2-3-4-5 is keyed by its five (order rank 3) and is the lowest.
        key = c[0].r == 2 ? c[0] : c[4];
    }
    bool flush = true;
    for (size_t i = 1; i < 5; ++i) flush = flush && c[i].s == c[0].s;
    return KeyOf(flush ? 6 : 3, key);
}

}  // namespace

void SortHandCards(std::span<uint8_t> hand) {
    const auto less = [](uint8_t x, uint8_t y) {
        const RankSuit a = SplitCard(x), b = SplitCard(y);
        return a.r != b.r ? a.r < b.r : a.s < b.s;
    };
    for (size_t i = 0; i < hand.size(); ++i) {
        size_t low = i;
        for (size_t j = i + 1; j < hand.size(); ++j)
            if (less(hand[j], hand[low])) low = j;
        std::swap(hand[i], hand[low]);
    }
}

CardPlay ClassifyPlay(std::span<const uint8_t> cards) {
    // One empty place or a byte above 52 voids the whole play before a rank is computed.
    for (uint8_t card : cards)
        if (card < 1 || card > 52) return {};
    switch (cards.size()) {
        case 1: return KeyOf(1, SplitCard(cards[0]));
        case 2: {
            const RankSuit a = SplitCard(cards[0]), b = SplitCard(cards[1]);
            if (a.r != b.r) return {};
            return KeyOf(2, a.s > b.s ? a : b);
        }
        case 5: return ClassifyFive(cards);
        default: return {};
    }
}

bool PlayBeatsTable(uint8_t kind, uint8_t o, uint8_t s, uint8_t tableKind, uint8_t tableO, uint8_t tableS) {
    switch (kind) {
        case 0: return false;
        // Four of a kind goes over singles, pairs, straights and full houses alike; only a
        // straight flush or a higher four stops it.
        case 5: return !(tableKind == 6 || (tableKind == 5 && tableO > o));
        case 6: return !(tableKind == 6 && (tableO > o || (tableO == o && tableS > s)));
        default:
            if (tableKind == 0) return true;
            if (tableKind != kind) return false;
            if (tableO == 0) return true;
            if (tableO > o) return false;
            // On equal ranks the suit decides, and an equal suit still passes; a full house
            // ignores the suit.
            if (tableO == o) return kind == 4 || tableS <= s;
            return true;
    }
}

CardSelection CheckSelection(std::span<const uint8_t> selected, std::span<const uint8_t> hand) {
    if (selected.size() > 5) return CardSelection::WrongGroup;
    if (selected.empty()) return CardSelection::Empty;
    const auto holds = [](std::span<const uint8_t> cards) {
        for (uint8_t c : cards)
            if (c == kClubsThree) return true;
        return false;
    };
    // This test precedes the one for three or four cards, so such a group without the clubs three
    // gets the clubs-three note.
    if (holds(hand) && !holds(selected)) return CardSelection::ClubsThreeFirst;
    if (selected.size() == 3 || selected.size() == 4) return CardSelection::WrongGroup;
    return CardSelection::Accepted;
}

const char* CardSelectionText(CardSelection result) {
    switch (result) {
        case CardSelection::WrongGroup: return "错误牌组";
        case CardSelection::ClubsThreeFirst: return "要先出梅花3";
        default: return nullptr;
    }
}

// Compares order ranks instead of taking the first card, since a sorted hand starts with aces: for
// bytes 1 and 3 the ranks are 12 and 1, so slot 1 is chosen. A hand of nothing but empty places
// gives no slot.
std::optional<size_t> ChooseTimeoutCard(std::span<const uint8_t> hand) {
    std::optional<size_t> best;
    for (size_t i = 0; i < hand.size(); ++i) {
        if (hand[i] < 1 || hand[i] > 52) continue;
        if (!best) {
            best = i;
            continue;
        }
        const uint8_t o = CardOrderRank(CardRank(hand[i])), bestO = CardOrderRank(CardRank(hand[*best]));
        if (o < bestO || (o == bestO && CardSuit(hand[i]) < CardSuit(hand[*best]))) best = i;
    }
    return best;
}

const char* CardSuitName(uint8_t suit) {
    static const auto kNames = TextPointers(CardSuitNames);
    return suit < kNames.size() ? kNames[suit] : "";
}

const char* CardPlayKindName(uint8_t kind) {
    static const auto kNames = TextPointers(PokerHandNames);
    return kind < kNames.size() ? kNames[kind] : "";
}

}  // namespace qc
