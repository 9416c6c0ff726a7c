/*
 * Turns battle messages into calls on the battle unit links. Sub-codes 79, 85 and 87 carry lists
 * of records, the others a single set of values, and each field is read in payload order.
 */
#include "features/events/battle_record_events.h"

#include "core/battle_unit_link.h"

namespace qc {

namespace {

// A list message holds whole records, read to its end: a cut-off last record raises once
// the records before it are applied.
template <typename Read>
void ForEachBattleUnitRecord(PayloadReader& r, Read read) {
    while (!r.AtEnd()) read();
}

}  // namespace

bool IsBattleRecordEvent(uint8_t sub) {
    return sub == 79 || sub == 81 || sub == 84 || sub == 85 || sub == 87 || sub == 88;
}

void HandleBattleRecordEvent(uint8_t sub, PayloadReader& r) {
    BattleUnitLinks& units = BattleUnitSlot().Get();
    // Outside a recorded battle the message is dropped with its payload unread, so even a
    // malformed one raises nothing.
    if (!units.HasBattleRecord()) return;
    switch (sub) {
        case 79:
            ForEachBattleUnitRecord(r, [&] {
                BattleUnitStatus s;
                // One record takes 4 + 1 + 2 + 4 + 2 = 13 bytes, so 26 bytes set two statuses;
                // with 20, the first is applied before the second raises.
                s.OwnerId = r.Int32();
                s.Status = r.Byte();
                s.A = r.UInt16();
                s.B = r.UInt32();
                s.C = r.UInt16();
                units.SetUnitStatus(s);
            });
            break;
        case 81: {
            const int32_t id = r.Int32();
            units.SetUnitValueB(id, r.UInt32());
            break;
        }
        case 84: {
            // Both ids are read in their own statements, since reads placed together in one
            // argument list could run in any order.
            const int32_t first = r.Int32();
            const int32_t second = r.Int32();
            units.PairUnits(first, second, r.UInt32());
            break;
        }
        case 85:
            ForEachBattleUnitRecord(r, [&] {
                const int32_t owner = r.Int32();
                const uint8_t status = r.Byte();
                units.ClearUnitStatus(owner, status, r.Byte());
            });
            break;
        case 87:
            ForEachBattleUnitRecord(r, [&] {
                const int32_t id = r.Int32();
                units.SetUnitDisplayByte(id, r.Byte());
            });
            break;
        case 88: units.SetBattleByte(r.Byte()); break;
        default: break;
    }
}

}  // namespace qc
