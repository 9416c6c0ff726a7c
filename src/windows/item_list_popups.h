// The items that let the player choose from the shared list pop-up before anything is
// sent: the list is set up and filled from fixed texts or from the own character's bags,
// and the choose procedure sends the request of the picked line.
#pragma once

#include <cstdint>

namespace qc {

struct IdFamilyUse;

// Whether this unit builds the list of the item.
bool IsListPopupItem(uint16_t id);
// Uses it; true when the use ended here (false: the kind path goes on).
bool UseListPopupItem(const IdFamilyUse& u);

// The choose procedure of the owl list (line 1-3 sends the owl out, 4 calls it back).
void ChooseOwlErrand(int32_t line);

}  // namespace qc
