/*
 * Decides chess-mahjong wins and keeps the hand order and the discard pile. IsWinningHand first
 * looks for a complete trio, then tests whether the two remaining pieces pair up, using the set of
 * values present and the number of distinct ones.
 */
#include "games/tables/chess_mj_rules.h"

#include <utility>

namespace qc {
namespace {

constexpr std::array<std::array<uint8_t, 3>, 4> kChessMjTrios{{{1, 2, 3}, {8, 9, 10}, {4, 5, 6}, {11, 12, 13}}};

// Trio numbers are 1-based rows of the table; 0 means none was found.
bool TrioHolds(int trio, uint8_t value) {
    if (trio < 1) return false;
    for (uint8_t m : kChessMjTrios[static_cast<size_t>(trio - 1)])
        if (m == value) return true;
    return false;
}

}  // namespace

bool IsWinningHand(const ChessMjHand& hand, uint8_t piece) {
    const std::array<uint8_t, 5> all{piece, hand[0], hand[1], hand[2], hand[3]};
    std::array<bool, 16> inSet{};
    for (uint8_t v : all)
        if (v < 16) inSet[v] = true;
    int distinct = 0;
    for (uint8_t v = 1; v <= 14; ++v) distinct += inSet[v] ? 1 : 0;

    int trio = 0;
    bool complete = false;
    for (size_t k = 0; k < kChessMjTrios.size(); ++k) {
        int held = 0;
        for (uint8_t m : kChessMjTrios[k]) held += inSet[m] ? 1 : 0;
        if (held == 3) {
            trio = static_cast<int>(k) + 1;
            complete = true;
            break;
        }
        if (held == 2) trio = static_cast<int>(k) + 1;
    }

    // A soldier pair may be met before the other colour's three soldiers, as in 7 7 14 14 14, so
    // it is remembered until both colours are counted.
    bool soldierPair = false;
    for (uint8_t soldier : {uint8_t{7}, uint8_t{14}}) {
        int n = 0;
        for (uint8_t v : all) n += v == soldier ? 1 : 0;
        if (n == 2) {
            if (complete) return true;
            soldierPair = true;
        } else if (n == 3) {
            complete = true;
        } else if (n == 4) {
            return false;
        } else if (n == 5) {
            return true;
        }
    }
    if (soldierPair && complete) return true;
    if (!complete) return false;

    // The two generals pair up only if neither is used in the trio: 1 8 4 5 6 wins, 1 2 3 8 9 does
    // not.
    if (inSet[1] && inSet[8]) return !(TrioHolds(trio, 1) || TrioHolds(trio, 8));
    // A trio plus a pair of another value has four distinct values: 4 5 6 2 2 wins, but in 4 5 6 6
    // 2 the doubled 6 belongs to the trio.
    if (distinct == 4) {
        int pair = -1;
        for (uint8_t v : hand)
            if (v == piece) {
                pair = v;
                break;
            }
        for (size_t i = 0; pair < 0 && i < 4; ++i)
            for (size_t j = i + 1; pair < 0 && j < 4; ++j)
                if (hand[i] == hand[j]) pair = hand[i];
        return pair >= 0 && trio != 0 && !TrioHolds(trio, static_cast<uint8_t>(pair));
    }
    // Three soldiers and a pair leave two distinct values, as in 7 7 7 3 3.
    return distinct == 2;
}

void SortChessMjHand(ChessMjHand& hand) {
    for (size_t b = 0; b < hand.size(); ++b) {
        size_t low = b;
        for (size_t j = b + 1; j < hand.size(); ++j)
            if (hand[j] < hand[low]) low = j;
        std::swap(hand[b], hand[low]);
    }
}

void ChessMjPile::Add(int32_t piece) {
    if (count < kShown) pieces[count] = piece;
    // Stopping at 255 keeps the count from wrapping to 0 and overwriting the shown pieces.
    if (count < 255) ++count;
}

void ChessMjPile::TakeNewest() {
    if (count == 0) return;
    --count;
    // Going from 17 to 16 clears nothing, as the 17th piece was not stored; going from 16 to 15
    // clears the last shown one.
    if (count < kShown) pieces[count] = 0;
}

void ChessMjPile::Clear() {
    pieces.fill(0);
    count = 0;
}

}  // namespace qc
