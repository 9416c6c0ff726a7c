// The state of the two dice games that the server runs: the house dice game of one player
// and the dice table of a party. The server's messages open them and write what it
// decides; their windows, drawing and own rules belong to the games themselves. While one
// exists the scene stays in its dice mode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace qc {

// The house dice game.
struct TVy_DiceHandle {
    static constexpr uint8_t kThrown = 2;
    uint8_t State = 0;
    int32_t SavedSceneMode = 0;
    std::array<uint8_t, 3> Dice{};
    int32_t Stake = 0;  // placed by the game's window
    int64_t Won = 0;
    int32_t MoneyAfter = 0;
};

// One place at the party's dice table (place 0 is the captain's).
struct DiceMember {
    int32_t Id = 0;
    uint8_t Level = 0;
    bool Confirmed = false;
    int32_t Value = 0;
};

// The party's dice table.
struct TVy_MultiDiceHandle {
    static constexpr int kPlaces = 7;
    uint8_t State = 0;
    int32_t SavedSceneMode = 0;
    int32_t Stake = 0;
    std::array<DiceMember, kPlaces> Members{};
    int32_t MoneyAfter = 0;
    uint8_t Die1 = 0, Die2 = 0;  // the last throw
    int64_t Pot = 0;
    uint32_t IntervalStart = 0;  // the table's timer, started by the server
    // The first place holding `id` (from `from` on); -1 when none does.
    int PlaceOf(int32_t id, int from = 0) const;
    // Takes the member of `place` (1..6) off: the places behind move one forward and the
    // last place is cleared.
    void RemovePlace(int place);
};

// The open games; null while closed.
std::unique_ptr<TVy_DiceHandle>& DiceHandle();
std::unique_ptr<TVy_MultiDiceHandle>& MultiDiceHandle();

}  // namespace qc
