// The attribute lines of a weapon record: what the item tooltip shows under an attribute
// weapon or a special weapon ("属性:" + attribute name + " +" + value; the burst attribute
// names its martial art), and "尚未设定武器属性" for an attribute not set.
#pragma once

#include <cstdint>

#include "core/stage_weapon_records.h"
#include "base/bytestring.h"

namespace qc {

// The short name of a weapon attribute kind (1-4, 11-17); empty for any other kind.
ByteString WeaponAttributeName(int32_t kind);
// Attribute 1 (A) or any other number (B) of a record as its line.
ByteString WeaponRecordText(const TWeaponRecord& record, int32_t attribute);
// The lines of attribute-weapon record 1-40 and of special-weapon record 1-4 of the
// client context's records (a number outside the table reads as an empty record).
ByteString AttributeWeaponText(int32_t record, int32_t attribute);
ByteString SpecialWeaponText(int32_t record, int32_t attribute);

}  // namespace qc
