// The battle's side of the companion messages: the mercenary's new setting and the gain
// label above a fighter.
#pragma once

namespace qc {

// Installs the battle's companion links (the battle module's Install).
void InstallCompanionBattleLink();

}  // namespace qc
