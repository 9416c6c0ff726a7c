#include "windows/qo_noteform.h"

#include "engine/tables/timed_effect.h"

namespace qc {

Tqo_NoteForm* NoteForm = nullptr;

namespace {

// The effect managers' condition messages go on the note line while the log exists.
// Installed whenever this unit is part of the program, which it is whenever NoteForm
// can be set.
void NoteEffectMessage(const ByteString& text) {
    if (NoteForm != nullptr) NoteForm->AddNote(text, 0);
}
[[maybe_unused]] const bool kNoteSinkInstalled = (EffectNoteSink = &NoteEffectMessage, true);

}  // namespace

void Tqo_NoteForm::AddNote(const ByteString& text, uint8_t kind) {
    // The log keeps a bounded history; the oldest notes go first.
    constexpr size_t kMaxNotes = 200;
    if (Notes.size() >= kMaxNotes) Notes.erase(Notes.begin());
    Notes.push_back(Note{text, kind});
}

}  // namespace qc
