/*
 * Applies weapon messages to the context's weapon records. The sub-code first selects the record
 * kind and with it the record size, then the switch reads the payload and hands the values to the
 * records; two cases also add a note to the message log.
 */
#include "features/events/attribute_weapon_events.h"

#include <array>

#include "core/client_context.h"
#include "base/errors.h"
#include "engine/texts/game_texts.h"
#include "world/qo_role.h"

namespace qc {

namespace {

using WeaponKind = StageWeaponRecords::Kind;

// So 83 clears a special record and 108 an attribute record through the same case.
WeaponKind WeaponEventKind(uint8_t sub) { return sub < 100 ? StageWeaponRecords::kSpecial : StageWeaponRecords::kAttribute; }

// The key of the weapon the own character wears (equipment place 6's value word).
uint16_t WornWeaponKey() {
    // Without an own character the key is 0.
    return OwnRole() != nullptr ? static_cast<uint16_t>(OwnRole()->EquipSlots[6].Variant) : 0;
}

}  // namespace

bool IsAttributeWeaponEvent(uint8_t s) {
    return s == 74 || s == 75 || s == 77 || s == 78 || s == 83 || (s >= 105 && s <= 108);
}

void HandleAttributeWeaponEvent(uint8_t sub, PayloadReader& r) {
    StageWeaponRecords& records = Context().WeaponRecords();
    const WeaponKind kind = WeaponEventKind(sub);
    const auto size = static_cast<size_t>(StageWeaponRecords::Size(kind));
    switch (sub) {
        case 74:
        case 105:
            // The note shows even when every own place is taken and nothing is stored.
            records.AddOwn(kind, r.Bytes(size));
            Context().MessageLog().AddNote("获得属性武器", 0);
            break;
        case 75:
        case 106: {
            (void)r.UInt16();
            // The leading 16-bit value is skipped, then records follow to the end of the payload.
            // An own id of 0 stands in when there is no character.
            const int32_t own = OwnRole() != nullptr ? OwnRole()->CharacterId : 0;
            while (r.Remaining() > 0) records.Merge(kind, r.Bytes(size), own);
            break;
        }
        case 77:
        case 107: {
            // Read into locals because C++ does not fix the order in which call arguments are
            // evaluated.
            const uint16_t first = r.UInt16();
            const uint16_t second = r.UInt16();
            const uint8_t byte = r.Byte();
            records.UpdateValues(kind, WornWeaponKey(), first, second, byte);
            break;
        }
        case 78: {
            static const auto notes = TextPointers(AttributeSetNotes);
            const uint8_t result = r.Byte();
            // Results count from 1: result 1 shows notes[0], while 0 gives index -1 and raises.
            Context().MessageLog().AddNote(notes[CheckIndex(int{result} - 1, notes.size())], 0);
            break;
        }
        case 83:
        case 108: records.Clear(kind, r.UInt16()); break;
        default: break;
    }
}

}  // namespace qc
