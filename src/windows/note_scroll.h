// What both message windows share: the history scrolling (which line is shown first, and
// where the scroll thumb stands for it, between the thumb's two ends) and the notice-line
// ticker (the queue of notices that run through the line from right to left).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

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

// A queued notice; the text is shown behind `lead` blanks in the colours of `kind`.
struct NoticeNote {
    ByteString text;
    uint8_t kind = 0;
    uint8_t lead = 0;
};

// The notice queue. A notice runs through the line in a second or more, so a queue longer
// than this only delays what the player reads next; a server that sends notices faster
// than they can run would otherwise grow it without end.
using NoticeQueue = std::deque<NoticeNote>;
constexpr std::size_t kNoticeQueueLimit = 100;

// Notices dropped from a full queue and not logged yet, and the tick of the first of them.
struct NoticeDrops {
    uint32_t count = 0;
    uint32_t since = 0;
};

// The ticker of a notice line: its queue, the position in the first notice (lead
// included), the tick of the last step, the time of one step, the line's width in
// characters and the drops not logged yet.
struct NoticeTicker {
    NoticeQueue& notes;
    int32_t& position;
    uint32_t& stamp;
    uint8_t& step;
    int32_t charsPerLine;
    NoticeDrops& drops;
};

// Queues a notice: its lead fills the line when the notices before it end within the
// line, otherwise it is 6 blanks (at most 255). The first notice starts the clock. A full
// queue first drops its oldest waiting notice (the one running through the line stays);
// the drops are logged as one line with their count (at most one line per 10 s).
// Constant time whatever the queue holds.
void NoticeAdd(const NoticeTicker& t, const ByteString& text, uint8_t kind, uint32_t now);
// Moves the first notice on by one character (two for a double-byte one, which takes two
// steps' time); a notice that has run through leaves the queue and the step time follows
// how many are left. An emptied queue logs the drops not logged yet.
void NoticeAdvance(const NoticeTicker& t, uint32_t now);
// What the line shows: each visible piece of text with its x (pixels from the line's
// left) and its notice's kind.
struct NoticePiece {
    ByteString text;
    int64_t x = 0;
    uint8_t kind = 0;
};
std::vector<NoticePiece> NoticePieces(const NoticeTicker& t);

// What the clear button puts on the notice line.
inline const ByteString kHistoryClearedNote = "荧幕对话清除";

}  // namespace qc
