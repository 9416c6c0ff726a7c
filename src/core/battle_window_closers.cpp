#include "core/battle_window_closers.h"

#include "base/single_state.h"

namespace qc {

struct CoreBattleWindowCloserInstances {
    std::vector<BattleWindowCloser> Closers;
};

std::vector<BattleWindowCloser>& BattleWindowClosers() { return Instance<CoreBattleWindowCloserInstances>().Closers; }

}  // namespace qc
