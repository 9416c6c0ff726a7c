// The history scrolling that both message windows share: which line is shown first, and
// where the scroll thumb stands for it, between the thumb's two ends.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class Tqo_ScrollButton;

// The scroll state of a history: its first shown line (written back), its line count,
// how many rows it shows and its thumb (null: none).
struct NoteScrollState {
    int32_t& firstVisible;
    int32_t lineCount;
    int32_t visibleRows;
    Tqo_ScrollButton* thumb;
};

void NoteScrollUp(const NoteScrollState& s);
void NoteScrollDown(const NoteScrollState& s);
// The last page.
void NoteScrollToEnd(const NoteScrollState& s);
// The first line from where the thumb was dragged.
void NoteThumbMoved(const NoteScrollState& s);
// The thumb to where the first line stands.
void NoteUpdateThumb(const NoteScrollState& s);
// An emptied history: the first line and the thumb at the top.
void NoteScrollReset(const NoteScrollState& s);

// What the clear button puts on the notice line.
inline const ByteString kHistoryClearedNote = "荧幕对话清除";

}  // namespace qc
