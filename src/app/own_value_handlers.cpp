#include "app/own_value_handlers.h"

#include <cstdint>

#include "core/client_context.h"
#include "base/packers.h"
#include "base/payload_reader.h"
#include "net/msg_registry.h"

namespace qc {
namespace {

// The 5-byte value: a selector byte (0 signed, else unsigned) and 32 bits.
int64_t ReadValue5(PayloadReader& r) { return UnpackFlaggedInt(r.Bytes(5)); }

// Records run to the end of the message; a record cut short, or one the own character
// refuses, ends the message and the records before it stay applied.
void HandleOwnAttributes(ClientContext& c, PayloadReader& r) {
    while (r.Remaining() > 0) {
        const uint8_t number = r.Byte();
        c.OwnCharacter().SetAttribute(number, ReadValue5(r));
    }
}

void HandleOwnIndexedValues(ClientContext& c, PayloadReader& r) {
    while (r.Remaining() > 0) {
        const uint8_t kind = r.Byte();
        const uint8_t index = r.Byte();
        c.OwnCharacter().ApplyIndexedValue(kind, index, ReadValue5(r));
    }
}

void HandleOwnTableValues(ClientContext& c, PayloadReader& r) {
    while (r.Remaining() > 0) {
        const uint8_t table = r.Byte();
        const uint8_t index = r.Byte();
        const uint8_t field = r.Byte();
        c.OwnCharacter().ApplyTableValue(table, index, field, ReadValue5(r));
    }
}

}  // namespace

void RegisterOwnValueHandlers(MessageRegistry& m) {
    m.Register(114, "Tqo_StageCtrl.HandleOwnIndexedValues", HandleOwnIndexedValues, RecordShape{0, 7});
    m.Register(118, "Tqo_StageCtrl.HandleOwnTableValues", HandleOwnTableValues, RecordShape{0, 8});
    m.Register(123, "Tqo_StageCtrl.HandleOwnAttributes", HandleOwnAttributes, RecordShape{0, 6});
}

}  // namespace qc
