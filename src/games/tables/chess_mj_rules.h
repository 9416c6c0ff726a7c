// Chess-mahjong's own rules: the 32 Chinese chess pieces played as mahjong tiles, five in
// a hand. Pieces 1-7 are the first colour (1 general, 2 advisor, 3 elephant, 4 chariot,
// 5 horse, 6 cannon, 7 soldier), 8-14 the same kinds of the second colour; 0 is no piece.
// A winning hand is one trio and one pair. Plain functions; nothing is drawn or sent.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

using ChessMjHand = std::array<uint8_t, 4>;

// Whether the four hand pieces plus `piece` win: a trio (general-advisor-elephant or
// chariot-horse-cannon of one colour, or three soldiers of one colour) and a pair (two
// equal pieces, or the two generals).
bool IsWinningHand(const ChessMjHand& hand, uint8_t piece);

// Ascending by piece value.
void SortChessMjHand(ChessMjHand& hand);

// The discard pile shows 16 pieces. The server may announce more discards than that; the
// count follows the server (a taken discard lowers it again) while only the first 16 are
// kept, so a discard past the pile never writes outside it.
struct ChessMjPile {
    static constexpr uint8_t kShown = 16;
    std::array<int32_t, kShown> pieces{};
    uint8_t count = 0;

    void Add(int32_t piece);
    // The newest discard was taken by a player.
    void TakeNewest();
    void Clear();
};

}  // namespace qc
