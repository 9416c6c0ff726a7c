// Code 189: the life skills', services' and small events' messages behind a sub-code
// byte. The table below routes every sub-code: handled here (the small messages and the
// resource areas, advanced skills, repair and stove), handled by another unit (the work
// and find results, the personal stalls), waiting for its window (pending) or ignored.
#pragma once

#include <cstdint>
#include <span>

#include "base/payload_reader.h"
#include "net/msg_registry.h"

namespace qc {

class ClientContext;
class MessageRegistry;

enum class LifeRoute : uint8_t { Handled, Ignored, Elsewhere, Pending };

using LifeHandler = void (*)(ClientContext&, PayloadReader&);

struct LifeSubCode {
    uint8_t first, last;
    LifeRoute route;
    const char* name;     // the registered name (Handled, Ignored, Pending)
    LifeHandler handler;  // reads the payload after the sub-code byte (Handled)
    RecordShape shape{};  // what the handler reads first, the sub-code byte counted (Handled)
};

// The whole sub-code table of code 189, every byte 0..255 in exactly one row.
std::span<const LifeSubCode> LifeSubCodeTable();

// Registers the Handled, Ignored and Pending rows of code 189, the code-188 service
// states (54-60, 62-66, 96) and the code-169 holy-beast messages (47, 51-54).
void RegisterLifeMessages(MessageRegistry& messages);

// Gives the statues the top-three records (the title holders' names and states).
void InstallStatueTitleLink();

// The 15-byte reply to 189/38: code 61, sub-code 7, the protocol's 7-byte token
// ("token_189_38_hex" in the settings), two zero words and two zero bytes.
ByteString FixedReplyMessage();

}  // namespace qc
