// The list kinds whose lines come from what the client already knows rather than from the
// payload: the worn weapon's attribute records, the learned martial arts, the crystals in
// the bags, the guardian spirits and the life skills. Each kind fills and shows the
// shared list pop-up and installs the choose procedure that asks and sends.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

// Builds kind `kind` (6, 7, 10, 23, 24, 27-29, 32-43, 45). True when the kind is one of
// these (built, or logged as not built where what it lists is not kept); false for any
// other kind. A payload that is not a decimal number raises a conversion error where the
// kind reads it (6, 7, 23, 27-29, 37-43).
bool BuildOwnCharacterList(uint8_t kind, std::string_view payload);

// The code of attribute line 1-11: lines 1-4 are codes 1-4, lines 5-11 codes 11-17.
int32_t AttributeCodeOfLine(int32_t line);

}  // namespace qc
