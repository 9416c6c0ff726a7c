#include "core/battle_window_closers.h"

#include "base/single_state.h"

namespace qc {

struct CoreBattleWindowCloserInstances {
    std::vector<NamedBattleWindowCloser> Closers;
};

std::vector<NamedBattleWindowCloser>& BattleWindowClosers() {
    return Instance<CoreBattleWindowCloserInstances>().Closers;
}

void SetBattleWindowCloser(const std::string& owner, BattleWindowCloser closer) {
    for (NamedBattleWindowCloser& c : BattleWindowClosers())
        if (c.first == owner) {
            c.second = std::move(closer);
            return;
        }
    BattleWindowClosers().emplace_back(owner, std::move(closer));
}

}  // namespace qc
