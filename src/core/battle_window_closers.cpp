/*
 * Keeps two separate lists of named callbacks, which share one add-or-replace routine. The
 * accessors return the live lists, so a caller sees later changes.
 */
#include "core/battle_window_closers.h"

#include "base/single_state.h"

namespace qc {

struct CoreBattleWindowCloserInstances {
    std::vector<NamedBattleWindowCloser> Closers;
    std::vector<NamedBattleWindowCloser> Resets;
};

namespace {

void SetNamed(std::vector<NamedBattleWindowCloser>& list, const std::string& owner, BattleWindowCloser fn) {
    for (NamedBattleWindowCloser& c : list)
        if (c.first == owner) {
            // Replacing in place keeps the owner's turn: after A and B, setting A again leaves A
            // first.
            c.second = std::move(fn);
            return;
        }
    // Adding may move the vector's storage, so a callback must not add an owner while its list is
    // being iterated.
    list.emplace_back(owner, std::move(fn));
}

}  // namespace

std::vector<NamedBattleWindowCloser>& BattleWindowClosers() {
    return Instance<CoreBattleWindowCloserInstances>().Closers;
}

void SetBattleWindowCloser(const std::string& owner, BattleWindowCloser closer) {
    SetNamed(BattleWindowClosers(), owner, std::move(closer));
}

std::vector<NamedBattleWindowCloser>& BattleStartResets() { return Instance<CoreBattleWindowCloserInstances>().Resets; }

void SetBattleStartReset(const std::string& owner, BattleWindowCloser reset) {
    SetNamed(BattleStartResets(), owner, std::move(reset));
}

}  // namespace qc
