// The four-player card game's own rules: the client refuses a play before it is sent,
// keeps the hand in order and picks a card when the own turn runs out. The server decides
// every play; these are plain functions over card bytes and draw or send nothing.
//
// A card is one byte 1-52 (0 an empty place): rank r = (card - 1) mod 13 + 1 (1 ace ..
// 13 king), suit s = (card - 1) div 13 + 1 (1 clubs .. 4 spades, higher beats lower).
// Plays are compared by the order rank (three lowest, two highest).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qc {

// Combination kinds: 0 nothing (no valid play, or nothing on the table), 1 single, 2 pair,
// 3 straight, 4 full house, 5 four of a kind with one odd card, 6 straight flush.
struct CardPlay {
    uint8_t kind = 0;
    uint8_t rank = 0;  // the key card's plain rank (1-13)
    uint8_t suit = 0;  // the key card's suit (1-4)
};

constexpr uint8_t kClubsThree = 3;

inline uint8_t CardRank(uint8_t card) { return static_cast<uint8_t>((card - 1) % 13 + 1); }
inline uint8_t CardSuit(uint8_t card) { return static_cast<uint8_t>((card - 1) / 13 + 1); }
// Three -> 1 .. king -> 11, ace -> 12, two -> 13.
inline uint8_t CardOrderRank(uint8_t rank) { return static_cast<uint8_t>((rank + 10) % 13 + 1); }

// Ascending by plain rank (aces first), equal ranks by suit.
void SortHandCards(std::span<uint8_t> hand);
// Kind 0 when the cards form no combination.
CardPlay ClassifyPlay(std::span<const uint8_t> cards);
// Whether a play (kind, key order rank, key suit) may be laid on the table's combination.
bool PlayBeatsTable(uint8_t kind, uint8_t orderRank, uint8_t suit, uint8_t tableKind, uint8_t tableOrderRank,
                    uint8_t tableSuit);

enum class CardSelection : uint8_t {
    Accepted,
    Empty,         // nothing selected: no play, no text
    WrongGroup,    // "错误牌组"
    ClubsThreeFirst  // "要先出梅花3"
};
// The local checks on the selected cards (in hand order) before classification.
CardSelection CheckSelection(std::span<const uint8_t> selected, std::span<const uint8_t> hand);
// The note of a refusal; null for Accepted and Empty.
const char* CardSelectionText(CardSelection result);

// The slot (0-based) of the card to play when the turn runs out: the lowest order rank,
// among equals the lowest suit; none for an empty hand.
std::optional<size_t> ChooseTimeoutCard(std::span<const uint8_t> hand);

// The names the table's debug lines show.
const char* CardSuitName(uint8_t suit);
const char* CardPlayKindName(uint8_t kind);

}  // namespace qc
