// The game tick's start reference and stored tick as a test found them, put back when the
// scope ends: a test that takes the start from its own clock (SetElapsedStart) or stores
// a tick (SetTickNow) leaves neither to the tests after it, whose clocks would read
// against them.
#pragma once

#include "base/game_tick.h"

namespace qc::test {

class GameTickScope {
public:
    GameTickScope() = default;
    ~GameTickScope() { RestoreGameTickState(saved_); }
    GameTickScope(const GameTickScope&) = delete;
    GameTickScope& operator=(const GameTickScope&) = delete;

private:
    GameTickState saved_ = SaveGameTickState();
};

}  // namespace qc::test
