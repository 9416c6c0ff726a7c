// The guardian-spirit lists that items open in the shared list pop-up: the piety list
// (item 37284) and the level list (item 37338). Each lists the spirits of the two guardian
// slots and sends the item and the chosen slot; the server raises the spirit.
#pragma once

#include <cstdint>

namespace qc {

void ShowSpiritPietyList();
void ShowSpiritLevelList();
// The choose procedures: `line` is the 1-based line; the slot is the line's first value.
void ChooseSpiritForPiety(int32_t line);
void ChooseSpiritForLevel(int32_t line);

}  // namespace qc
