// What every part of the client uses to tell the player something: the notice line and
// the history of the message log window.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/not_built.h"

namespace qc {

class MessageLogService {
public:
    virtual ~MessageLogService() = default;
    // Queues a short notice on the scrolling notice line (kind: colour kind, 0 plain).
    virtual void AddNote(const ByteString& text, uint8_t kind) = 0;
    // Adds a line to the history (kind: channel / colour kind).
    virtual void AddChatLine(const ByteString& text, uint8_t kind) = 0;
};

class NullMessageLogService final : public MessageLogService {
public:
    void AddNote(const ByteString&, uint8_t) override { LogNotBuilt("message log: AddNote"); }
    void AddChatLine(const ByteString&, uint8_t) override { LogNotBuilt("message log: AddChatLine"); }
};

}  // namespace qc
