// The battle's side of the character marks that reach fighters.
#pragma once

namespace qc {

// Installs the battle's fighter-flag links (the battle module's Install).
void InstallFighterFlagLink();

}  // namespace qc
