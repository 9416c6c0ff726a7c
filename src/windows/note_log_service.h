// The message log as the client context's service: while the game stage's log exists
// (NoteForm) every call reaches it; before and after, the null form logs what was lost.
#pragma once

#include "core/services/message_log_service.h"

namespace qc {

class NoteFormLogService final : public MessageLogService {
public:
    void AddNote(const ByteString& text, uint8_t kind) override;
    void AddNoteAt(const ByteString& text, uint8_t kind, uint32_t now) override;
    void AddChatLine(const ByteString& text, uint8_t kind) override;
    void AddChatLineFrom(const ByteString& text, uint8_t kind, bool checkLinks, int32_t speakerId) override;
    bool SetAllowedLinks(ByteString& text) override;
    bool HasItemLink(const ByteString& reference) override;
    void AddSecondChatLine(const ByteString& text, uint8_t kind) override;
    void ClearScreenLines() override;
    bool NoteQueued(const ByteString& text) override;
    void AnnounceFriendOnline(int32_t playerId, uint8_t kind) override;

private:
    NullMessageLogService null_;
};

}  // namespace qc
