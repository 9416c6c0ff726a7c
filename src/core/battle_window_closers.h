// The windows a battle may not keep: each owner adds a closer for its windows at install;
// the battle start runs them in the order added after its own windows, and a closer's
// failure does not stop the others or the battle.
#pragma once

#include <functional>
#include <vector>

namespace qc {

using BattleWindowCloser = std::function<void()>;

std::vector<BattleWindowCloser>& BattleWindowClosers();

}  // namespace qc
