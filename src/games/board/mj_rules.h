// Mahjong tiles, claims and hand scoring: which actions the own hand may take on a table,
// the win test with its decomposition, and the scoring patterns the client reports with a
// win. Plain logic on tile codes; it draws and sends nothing.
//
// Tile codes: 1-9 characters, 11-19 bamboo, 21-29 dots, 31-34 winds, 35-37 dragons, 41-49
// flowers; 51-54 mark a face-down tile (50 + screen position) inside exposed rows.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace qc {

constexpr int32_t kMjPileSlots = 70;

// A declared or decomposed meld: kind 1 pair, 2 pung, 3 chow (tile = its lowest), 4 exposed
// kong, 5 concealed kong.
struct MjMeld {
    uint8_t kind = 0;
    uint8_t tile = 0;
};

// One discard-pile slot; rank 0 is an empty slot.
struct MjPileSlot {
    int32_t rank = 0, suit = 0;
};

// What the rules read and write of the own hand and the table.
struct MjHandState {
    // Own hand, sorted ascending; the drawn tile is kept apart (0 = none).
    std::vector<uint8_t> hand;
    uint8_t drawn = 0;
    std::vector<uint8_t> exposed;         // own exposed row, in laying order
    std::vector<uint8_t> concealedKongs;  // own concealed kongs, one tile each
    std::vector<MjMeld> melds;            // declared melds (at most 8)
    uint8_t ownLastDiscard = 0;
    int32_t discardUnderEvaluation = 0;
    bool evaluatingDiscard = false;
    std::array<MjPileSlot, kMjPileSlots> pile{};

    // The table around the hand.
    bool ownTurn = false;         // the current turn seat is the own seat
    bool turnPlayerIsOwn = false; // the current turn seat's player is the own character
    bool dealer = false;          // the own character is the dealer
    uint8_t prevailingWind = 0;   // 1-4
    int32_t drawsAtTable = 0, pongsAtTable = 0;
    uint8_t lastDiscarderPosition = 0;  // screen position, 1 = own

    // Offers 1 win, 2 kong from the hand, 3 pong, 4 chow, 8 kong on the discard or added kong
    // (index 5 is cleared with 2-4 and 8 and never raised).
    std::array<bool, 9> offers{};
    std::array<bool, 9> pressed{};  // the buttons' pressed flags, by offer number
    bool addedKongPending = false;
    uint8_t addedKongTile = 0;
    int32_t latestDiscard = 0;
    std::vector<uint8_t> patterns;  // pattern codes of the last win test, in the order found
    uint8_t winTai = 0;
    bool winPending = false;
};

// The newest non-empty pile slot's code (rank + 10 x suit), 0 for an empty pile.
int32_t LatestDiscard(const MjHandState& s);
int32_t PileCount(const MjHandState& s);
// Entries of the own exposed row that are no flowers (codes below 40 or above 50).
int32_t ExposedCount(const MjHandState& s);
// Whether the adjacent sorted pair (b, d) runs with the discard l.
bool MjPairRunsWith(int32_t b, int32_t d, int32_t l);
// Mode 1 own turn after the deal, 2 another seat discarded, 3 own draw or flower replaced.
void ComputeOffers(MjHandState& s, int32_t mode);

enum class MjWinTest { NoWin, NoTai, Win };
// Runs the win test for the situation; a win worth at least one tai raises offer 1.
MjWinTest CheckWin(MjHandState& s);

// The pattern evaluator: appends codes to `patterns` and adds their tai to `tai`; answers
// the hand's completeness. flags bit 0 = dealer, bit 1 = self-drawn.
bool EvaluateHand(const std::vector<int32_t>& tiles, int32_t count, int32_t flags,
                  const std::vector<MjMeld>& declared, std::vector<uint8_t>& patterns, int32_t& tai);
// Splits the ascending tiles into pungs, chows and one pair from `slot` on.
bool SplitIntoMelds(const std::vector<int32_t>& tiles, int32_t slot, std::array<MjMeld, 5>& slots);
// Up to four (first, last) index ranges of concealed-kong candidates in the hand.
std::vector<std::pair<int32_t, int32_t>> FindConcealedKongs(const MjHandState& s);
// Whether the two chosen tiles (in the order chosen) run with the discard d.
bool IsChowWithLatestDiscard(int32_t e, int32_t f, int32_t d);

}  // namespace qc
