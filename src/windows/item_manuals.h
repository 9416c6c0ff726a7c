// Manuals, secret books, memory books and practice items: whether the item may be read
// or started now. The study rules themselves are the inventory window's checks; a manual
// that passes is used and remembered by the command panel for the server's answer.
#pragma once

#include <cstdint>

#include "windows/item_id_families.h"

namespace qc {

// Whether the id is one of the manuals, books and practice items handled here (the sect
// manual copies and the two memory books are handled beside the other families).
bool IsManualItem(uint16_t id);
// Uses a manual, book or practice item; true when the use ends here, false when it goes
// on to the use by kind (a master manual whose violet-oil question was asked).
bool UseManualItem(const IdFamilyUse& use);
// The time of day of a date-time value (days) lies between 20:00 and 22:00, both included
// (the evening event, during which some manuals may not be read).
bool InEveningEvent(double dateTime);
// The special-art name of a secret book; empty for the books without a name.
const char* SecretBookArtName(uint16_t id);

}  // namespace qc
