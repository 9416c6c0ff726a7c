/*
 * Keeps a scrolled list in step with its thumb, and runs a queue of notices moving across one
 * line. The scroll functions treat the first visible line and the thumb position as two views of
 * one value, each computed from the other. For the ticker, NoticeAdd queues a text with a blank
 * lead, NoticeAdvance moves the position by time, and NoticePieces cuts out what is visible now.
 * The state arguments are const, but the functions still change the position and queue reached
 * through them.
 */
#include "windows/note_scroll.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/diag.h"

#include "ui/qo_scroll.h"
#include "windows/qo_noteform.h"

namespace qc {

void NoteScrollUp(const NoteScrollState& s) {
    if (s.firstVisible >= 1) s.firstVisible -= 1;
    NoteUpdateThumb(s);
}

void NoteScrollDown(const NoteScrollState& s) {
    // The last allowed first line is lineCount - visibleRows, which leaves the final page full.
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
        // More lines than rows is already established, so the divisor is at least 1.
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

// ---- the notice-line ticker ----------------------------------------------------------------

namespace {

constexpr uint32_t kNoticeDropLogMs = 10000;

void LogNoticeDrops(NoticeDrops& d) {
    if (d.count == 0) return;
    LogWarning("notice line: " + std::to_string(d.count) + " notices dropped (the queue holds at most " +
               std::to_string(kNoticeQueueLimit) + ")");
    d.count = 0;
}

}  // namespace

void NoticeAdd(const NoticeTicker& t, const ByteString& text, uint8_t kind, uint32_t now) {
    // A full queue drops its second notice; the new one takes over that text's memory, so a
    // flood of notices (thousands in one record) costs no memory made and freed per notice.
    ByteString kept;
    if (t.notes.size() >= kNoticeQueueLimit && t.notes.size() >= 2) {
        kept = std::move(t.notes[1].text);
        // The front notice moves into the second slot before the pop, so the notice now running
        // stays first and t.position remains valid for it.
        t.notes[1] = std::move(t.notes.front());
        t.notes.pop_front();
        // The time is taken at the first drop of a batch, so a flood yields one summary per
        // interval, not a warning per notice.
        if (t.drops.count++ == 0) t.drops.since = now;
    }
    if (t.drops.count != 0 && now - t.drops.since >= kNoticeDropLogMs) LogNoticeDrops(t.drops);
    if (t.notes.empty()) {
        t.position = 0;
        t.stamp = now;
    }
    // Only whether the queued notices end within the line matters: once they reach past
    // its end the lead is the least one, so the sum stops there (each notice adds at
    // least its lead of 6).
    int64_t remaining = -int64_t{t.position};
    for (const NoticeNote& n : t.notes) {
        remaining += static_cast<int64_t>(n.text.size()) + n.lead;
        if (remaining >= t.charsPerLine) break;
    }
    int64_t lead = remaining < t.charsPerLine ? t.charsPerLine - remaining : 6;
    lead = std::clamp<int64_t>(lead, 6, 255);  // the lead is kept in one byte
    kept.assign(text);
    t.notes.push_back(NoticeNote{std::move(kept), kind, static_cast<uint8_t>(lead)});
}

void NoticeAdvance(const NoticeTicker& t, uint32_t now) {
    if (t.notes.empty()) return;
    const NoticeNote& first = t.notes.front();
    const std::size_t length = first.lead + first.text.size();
    const std::size_t pos = static_cast<std::size_t>(std::max(0, t.position));
    const uint8_t b = pos < first.lead ? ' ' : pos < length ? static_cast<uint8_t>(first.text[pos - first.lead]) : 0;
    const uint32_t elapsed = now - t.stamp;
    // A byte from 0x80 up is taken as the start of a two-byte character: it waits twice as long
    // and moves two columns, which keeps the speed even and the character whole.
    if (elapsed > t.step && b < 0x80) {
        t.position += 1;
        t.stamp = now;
    } else if (elapsed > 2u * t.step && b >= 0x80) {
        t.position += 2;
        t.stamp = now;
    }
    if (static_cast<std::size_t>(t.position) >= length) {
        t.notes.erase(t.notes.begin());
        t.position = 0;
        const std::size_t left = t.notes.size();
        // A longer backlog runs faster: 12 waiting notices give a step of 20, and more than 20
        // give 0, which moves as soon as the clock changes.
        t.step = left < 5 ? 100 : left < 10 ? 50 : left < 15 ? 20 : left <= 20 ? 10 : 0;
        if (left == 0) LogNoticeDrops(t.drops);
    }
}

std::vector<NoticePiece> NoticePieces(const NoticeTicker& t) {
    std::vector<NoticePiece> out;
    const int64_t lineWidth = int64_t{t.charsPerLine} * 8;
    int64_t x = 0;
    for (std::size_t i = 0; i < t.notes.size() && x < lineWidth; ++i) {
        const NoticeNote& n = t.notes[i];
        const int64_t lead = n.lead;
        ByteString piece;
        if (i == 0) {
            // Cuts at the right edge first, then removes what has left on the left: with 80
            // columns, lead 6 and position 10, at most 84 bytes are kept and the first 4 erased.
            piece = TruncateToBytes(n.text, int64_t{t.charsPerLine} + t.position - lead);
            if (lead <= t.position) {
                piece.erase(0, std::min<std::size_t>(piece.size(), static_cast<std::size_t>(t.position - lead)));
                x = 0;
            } else {
                x = (lead - t.position) * 8;
            }
        } else {
            x += lead * 8;
            // x is in pixels at 8 a column, so x / 8 columns are used and the text gets the rest.
            piece = TruncateToBytes(n.text, int64_t{t.charsPerLine} - x / 8);
        }
        out.push_back(NoticePiece{piece, x, n.kind});
        x += static_cast<int64_t>(piece.size()) * 8;
    }
    return out;
}

}  // namespace qc
