// A message log for tests: keeps the notes and the second window's lines added to it in
// order and drops chat lines.
#pragma once

#include <vector>

#include "core/services/message_log_service.h"
#include "base/bytestring.h"

namespace qc::test {

class NoteRecorder : public MessageLogService {
public:
    void AddNote(const ByteString& text, uint8_t) override { notes.push_back(text); }
    void AddSecondChatLine(const ByteString& text, uint8_t) override { secondLines.push_back(text); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<ByteString> notes;
    std::vector<ByteString> secondLines;
};

}  // namespace qc::test
