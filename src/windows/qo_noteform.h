// Tqo_NoteForm: the message log window. Until the window itself is built it only keeps
// the system notes queued for its notice line, in order, so callers and tests can see them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_NoteForm {
public:
    struct Note {
        ByteString text;
        uint8_t kind = 0;  // colour kind; 0 is the plain note colour
    };

    // Queues a system note on the notice line.
    void AddNote(const ByteString& text, uint8_t kind = 0);

    std::vector<Note> Notes;
};

// The one message log; exists during the game stage only (null otherwise).
extern Tqo_NoteForm* NoteForm;

}  // namespace qc
