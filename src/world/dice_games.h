// The state of the two dice games that the server runs: the house dice game of one player
// and the dice table of a party. The server's messages open them and write what it
// decides; their windows, drawing and own rules belong to the games themselves. While one
// exists the scene stays in its dice mode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace qc {

// One betting field of the house table: its rectangle (right and bottom outside), odds
// shown to the player, and the stake on it (0 none).
struct DiceBetField {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Hovered = false;
    int32_t Odds = 0;
    int32_t Stake = 0;
};

// The house dice game. States: 0 cup shaking, 1 betting, 2 cup lifting and result, 3 the
// play-again question open.
struct TVy_DiceHandle {
    static constexpr uint8_t kThrown = 2;
    static constexpr int kFields = 26;
    uint8_t State = 0;
    int32_t SavedSceneMode = 0;
    std::array<uint8_t, 3> Dice{};
    int32_t Stake = 0;  // the stake total on the table
    int64_t Won = 0;    // the round's net result
    uint32_t MoneyAfter = 0;

    // What the table's own rules keep (the games' dice table reads and writes them).
    std::array<DiceBetField, kFields> Fields{};
    std::array<int32_t, kFields> LastStakes{};
    int32_t MouseX = 0, MouseY = 0;
    int32_t Selected = 0;
    bool PromptOpen = false;
    bool BetsTouched = false;
    bool CupClosed = true;
    int32_t Step = 0, Cycle = 0;  // the shaking frame and cycle, then the cup's lift offset
    uint32_t StepTick = 0;        // the last shake step
    uint32_t OpenedTick = 0;      // the end of the cup's lift
    uint32_t BlinkTick = 0;       // the start of the prompt text's blink cycle
    std::array<bool, 3> Pressed{};  // bet, repeat, leave
    uint32_t Serial = 0;            // tells a question's answer which table asked it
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

    // What the table's own rules keep (the games' dice table reads and writes them).
    int64_t StartMoney = 0;   // the own money when the round began
    bool ThrowShown = false;  // the own throw's end was reported this round
    int32_t AnimFrame = 1;
    uint32_t AnimTick = 0;
    int32_t Seconds = 1;      // the throw countdown's whole seconds, 1-15
    uint32_t ResultTick = 0;  // when the result arrived
    uint32_t BlinkTick = 0;
    std::array<bool, 3> Pressed{};  // stake, throw, leave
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
