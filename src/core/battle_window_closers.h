// The windows a battle may not keep: each owner sets a closer for its windows at install;
// the battle start runs them in the order their owners first set them, after its own
// windows, and a closer's failure does not stop the others or the battle.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qc {

using BattleWindowCloser = std::function<void()>;
using NamedBattleWindowCloser = std::pair<std::string, BattleWindowCloser>;

// Sets the closer of `owner`, replacing the one it set before (a context installed again
// keeps one closer per owner).
void SetBattleWindowCloser(const std::string& owner, BattleWindowCloser closer);
std::vector<NamedBattleWindowCloser>& BattleWindowClosers();

// What a battle's first step resets (a practice under way, a window of the map's own
// that the fight replaces): each owner sets one at install, as above; they run in the
// order their owners first set them, before anything else of the battle start.
void SetBattleStartReset(const std::string& owner, BattleWindowCloser reset);
std::vector<NamedBattleWindowCloser>& BattleStartResets();

}  // namespace qc
