#include "windows/note_scroll.h"

#include <algorithm>

#include "ui/qo_scroll.h"

namespace qc {

void NoteScrollUp(const NoteScrollState& s) {
    if (s.firstVisible >= 1) s.firstVisible -= 1;
    NoteUpdateThumb(s);
}

void NoteScrollDown(const NoteScrollState& s) {
    if (s.firstVisible < s.lineCount - s.visibleRows) s.firstVisible += 1;
    NoteUpdateThumb(s);
}

void NoteThumbMoved(const NoteScrollState& s) {
    if (s.thumb == nullptr) return;
    const Tqo_ScrollButton& t = *s.thumb;
    const int64_t span = int64_t{t.MaxPos} - t.MinPos;
    if (s.visibleRows < s.lineCount && span > 0)
        s.firstVisible = static_cast<int32_t>(
            std::clamp<int64_t>((int64_t{t.Top} - t.MinPos) * (s.lineCount - s.visibleRows) / span, 0,
                                s.lineCount - s.visibleRows));
    else
        s.firstVisible = 0;
}

void NoteUpdateThumb(const NoteScrollState& s) {
    if (s.thumb == nullptr) return;
    Tqo_ScrollButton& t = *s.thumb;
    const int64_t span = int64_t{t.MaxPos} - t.MinPos;
    if (s.visibleRows < s.lineCount) {
        t.Top = static_cast<int32_t>(t.MinPos + span * s.firstVisible / (s.lineCount - s.visibleRows));
    } else {
        t.Top = t.MinPos;
        s.firstVisible = 0;
    }
    if (t.Top > t.MaxPos) t.Top = t.MaxPos;
}

void NoteScrollToEnd(const NoteScrollState& s) {
    s.firstVisible = std::max(0, s.lineCount - s.visibleRows);
    NoteUpdateThumb(s);
}

void NoteScrollReset(const NoteScrollState& s) {
    s.firstVisible = 0;
    if (s.thumb != nullptr) s.thumb->Top = s.thumb->MinPos;
}

}  // namespace qc
