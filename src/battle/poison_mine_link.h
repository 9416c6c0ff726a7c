// The battle's side of the poison mines: the links that lay them on the running battle.
#pragma once

#include "battle/record/poison_mines.h"

namespace qc {

// Installs the battle's poison-mine links (the battle module's Install).
void InstallPoisonMineLink();
// The mines of the running battle; null without one.
PoisonMines* RunningBattleMines();

}  // namespace qc
