// A message log for tests: keeps the notes, the chat lines and the second window's lines
// added to it in order.
#pragma once

#include <vector>

#include "core/services/message_log_service.h"
#include "base/bytestring.h"

namespace qc::test {

class NoteRecorder : public MessageLogService {
public:
    void AddNote(const ByteString& text, uint8_t) override { notes.push_back(text); }
    void AddSecondChatLine(const ByteString& text, uint8_t) override { secondLines.push_back(text); }
    void AddChatLine(const ByteString& text, uint8_t) override { chatLines.push_back(text); }
    std::vector<ByteString> notes;
    std::vector<ByteString> chatLines;
    std::vector<ByteString> secondLines;
};

}  // namespace qc::test
