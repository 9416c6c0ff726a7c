// The server's event group: code 50 from sub-code 12 on. HandleServerEvent reads the
// sub-code and runs one branch; a branch reads its fields from the front of the payload
// and raises a range error on a field the payload does not hold (what it stored before
// stays). The families of sub-codes that other units keep (campaigns, map-event NPCs,
// the sect war, quizzes, attribute weapons, the casino, battle records) go to their
// handlers; every other sub-code is accepted and ignored.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class ClientContext;
class MessageRegistry;

// `payload`: the code-50 message after the code byte, its first byte the sub-code.
void HandleServerEvent(const ByteString& payload);
// The same on a reader that stands at the sub-code byte.
void HandleServerEvent(ClientContext& context, PayloadReader& r);

// Code 50 from sub-code 12 on (the stage controller keeps 0 to 11).
void RegisterEventHandlers(MessageRegistry& messages);

}  // namespace qc
