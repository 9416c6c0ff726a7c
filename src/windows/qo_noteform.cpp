#include "windows/qo_noteform.h"

namespace qc {

Tqo_NoteForm* NoteForm = nullptr;

void Tqo_NoteForm::AddNote(const ByteString& text, uint8_t kind) {
    // The log keeps a bounded history; the oldest notes go first.
    constexpr size_t kMaxNotes = 200;
    if (Notes.size() >= kMaxNotes) Notes.erase(Notes.begin());
    Notes.push_back(Note{text, kind});
}

}  // namespace qc
