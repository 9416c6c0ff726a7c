// The receiver of server code 252: the payload's first byte is a sub-code 0 to 54, the
// rest its fields. Each sub-code is one row of a table: its entry size, whether its
// entries repeat until the payload is used up, and its handler. An entry cut short, a
// negative id or an index outside its table is the range error, which ends the message
// and keeps what its earlier entries stored (the first two, and what a handler refuses,
// end it without raising when it comes through the registry).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/payload_reader.h"

namespace qc {

class MessageRegistry;

struct WarSubCode {
    uint8_t code = 0;
    const char* name = "";
    uint16_t entrySize = 0;   // 0: the handler reads the whole rest itself
    bool repeated = false;
    void (*handler)(PayloadReader& entry) = nullptr;
};

// The row of a sub-code, or null for sub-codes that do nothing (0, 1, above 54).
const WarSubCode* FindWarSubCode(uint8_t code);

// Runs one message; a bad one raises the range error (or what its handler raises).
void HandleWarModePacket(std::string_view payload);
// The same, but a message that a check can tell is bad (an entry cut short or with a
// negative id, or one its handler refuses) is refused on `record` without raising
// (ByteReader::Refuse); other failures still raise.
void RunWarModePacket(std::string_view payload, PayloadReader& record);
void RegisterWarModeHandlers(MessageRegistry& registry);

// The fields of war messages: a player or unit id that must not be negative.
int32_t ReadWarId(PayloadReader& r);

}  // namespace qc
