// Code 181, the miscellaneous group: joint practice of a scripture with another player,
// resting and its results, quizzes, lantern riddles, the auction search service, renaming,
// the server's fixed probe and the headquarters ranking board. The siege days (9-12) are
// the transport windows' and the ranking-title record (35) the feature handlers'.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

class MessageRegistry;

void RegisterPracticeRestHandlers(MessageRegistry& m);

// The lantern riddles while they run: which lanterns show, which riddle each carries and
// the lantern the player opened last.
struct RiddleLanterns {
    bool Running = false;
    int32_t Current = 0;
    std::array<bool, 21> Hidden{};      // [1..20]
    std::array<uint16_t, 21> Riddle{};  // [1..20]
};
RiddleLanterns& Riddles();

// 1 after a passed quiz; read when the mini-game ends.
uint8_t& QuizPassed();

}  // namespace qc
