/*
 * Routes message-log calls to the note forms. The form is looked up anew on each call and no
 * pointer is kept, so forms can appear and vanish between calls. Most calls fall back to the null
 * log when their form is absent; the queries for item links and queued notes answer false, and
 * friend announcements are dropped.
 */
#include "windows/note_log_service.h"

#include "windows/qo_noteform.h"
#include "windows/qo_noteform2.h"

namespace qc {

void NoteFormLogService::AddNote(const ByteString& text, uint8_t kind) {
    if (NoteForm() != nullptr) NoteForm()->AddNote(text, kind);
    else null_.AddNote(text, kind);
}

void NoteFormLogService::AddNoteAt(const ByteString& text, uint8_t kind, uint32_t now) {
    if (NoteForm() != nullptr) NoteForm()->AddNote(text, kind, now);
    else null_.AddNoteAt(text, kind, now);
}

void NoteFormLogService::AddChatLine(const ByteString& text, uint8_t kind) {
    // Lines added by the client itself carry no speaker; like received ones, their links
    // show only when declared (the one caller that needs otherwise uses AddChatLineFrom).
    AddChatLineFrom(text, kind, true, -1);
}

void NoteFormLogService::AddChatLineFrom(const ByteString& text, uint8_t kind, bool checkLinks, int32_t speakerId) {
    if (NoteForm() != nullptr) NoteForm()->AddChatLine(text, kind, checkLinks, speakerId);
    else null_.AddChatLineFrom(text, kind, checkLinks, speakerId);
}

// The text is passed on by mutable reference, so the log that handles it may alter the caller's
// string.
bool NoteFormLogService::SetAllowedLinks(ByteString& text) {
    if (NoteForm() != nullptr) return NoteForm()->SetAllowedLinks(text);
    return null_.SetAllowedLinks(text);
}

bool NoteFormLogService::HasItemLink(const ByteString& reference) {
    // The length is checked before ReadItemRef, so a reference too short to hold an item counts as
    // not found.
    if (NoteForm() == nullptr || reference.size() < kItemRefBytes) return false;
    return NoteForm()->HasItemLink(ReadItemRef(reference));
}

void NoteFormLogService::AddSecondChatLine(const ByteString& text, uint8_t kind) {
    // Depends on the second form alone, whether or not the first exists; -1 stands for no speaker.
    if (NoteForm2() != nullptr) NoteForm2()->AddChatLine(text, kind, -1);
    else null_.AddSecondChatLine(text, kind);
}

void NoteFormLogService::ClearScreenLines() {
    if (NoteForm() != nullptr) NoteForm()->ClearClick();
    else null_.ClearScreenLines();
}

bool NoteFormLogService::NoteQueued(const ByteString& text) {
    if (NoteForm() == nullptr) return false;
    // Compares whole texts and ignores the kind, so the same text queued under another kind also
    // counts.
    for (const NoticeNote& n : NoteForm()->Notes)
        if (n.text == text) return true;
    return false;
}

void NoteFormLogService::AnnounceFriendOnline(int32_t playerId, uint8_t kind) {
    // Without the log there is nobody to tell.
    if (NoteForm() != nullptr) NoteForm()->AnnounceFriendOnline(playerId, kind);
}

}  // namespace qc
