// What every part of the client uses to tell the player something: the notice line and
// the history of the message log window.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class MessageLogService {
public:
    virtual ~MessageLogService() = default;
    // Queues a short notice on the scrolling notice line (kind: colour kind, 0 plain).
    virtual void AddNote(const ByteString& text, uint8_t kind) = 0;
    // The same for notices that arrive together (the notes of one record): each takes the
    // tick `now` (UiTick, read once by the caller) in place of reading the clock itself.
    virtual void AddNoteAt(const ByteString& text, uint8_t kind, uint32_t now) {
        (void)now;
        AddNote(text, kind);
    }
    // Adds a line to the history (kind: channel / colour kind).
    virtual void AddChatLine(const ByteString& text, uint8_t kind) = 0;
    // For a player on the friend list: the online (kind 1) or offline (kind 2) note.
    virtual void AnnounceFriendOnline(int32_t playerId, uint8_t kind) {
    }
    // Whether the log recorded the item link (the 5-byte item reference after a 0x00).
    virtual bool HasItemLink(const ByteString& reference) {
        return false;
    }
    // Adds a line with its speaker (-1 none); checkLinks: only item links that the last
    // SetAllowedLinks declared are shown, the others disappear.
    virtual void AddChatLineFrom(const ByteString& text, uint8_t kind, bool checkLinks, int32_t speakerId) {
        (void)checkLinks;
        (void)speakerId;
        AddChatLine(text, kind);
    }
    // Takes a received chat text's link declaration (a count byte of at most 5, then
    // 5-byte item references) from its front; false, and the text unchanged, when the
    // declaration is malformed.
    virtual bool SetAllowedLinks(ByteString& text) {
        (void)text;
        return true;
    }
    // Whether a notice with this text waits in the notice line's queue.
    virtual bool NoteQueued(const ByteString& text) {
        (void)text;
        return false;
    }
    // Clears the log's screen lines and says so ("荧幕对话清除"), as the Delete key does.
    virtual void ClearScreenLines() {}
    // Adds a line to the second chat window (no speaker).
    virtual void AddSecondChatLine(const ByteString& text, uint8_t kind) {
        (void)text, (void)kind;
    }
};

class NullMessageLogService final : public MessageLogService {
public:
    void AddNote(const ByteString&, uint8_t) override {}
    void AddChatLine(const ByteString&, uint8_t) override {}
    void AddChatLineFrom(const ByteString&, uint8_t, bool, int32_t) override {
    }
    bool SetAllowedLinks(ByteString&) override {
        return true;
    }
};

}  // namespace qc
