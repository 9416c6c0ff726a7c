// The attribute-weapon messages of the server's event group (code 50): a weapon gained
// (74, 105), the weapons of two players (75, 106), the own weapon's values (77, 107), the
// result of an attribute setting (78) and a weapon gone (83, 108). The first numbers of
// each pair write the special-weapon records, the second the attribute-weapon records
// (the client context's StageWeaponRecords).
#pragma once

#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

// True for the sub-codes handled here.
bool IsAttributeWeaponEvent(uint8_t subCode);
// `r` stands after the sub-code byte. A field the payload does not hold, or a result
// number without a note, raises a range error (what was stored before it stays).
void HandleAttributeWeaponEvent(uint8_t subCode, PayloadReader& r);

}  // namespace qc
