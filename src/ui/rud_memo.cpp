/*
 * Edits, wraps and draws a block of byte lines with a caret. SetBounds works out how many bytes
 * fit a line and how many rows show, and empties the lines, so it comes before SetText. KeyDown
 * and InputChar bring the caret's row back into view before they edit, then change CurrentLine,
 * store it in Lines and refresh the totals through Recount. Whatever moves the caret to another
 * line must refill CurrentLine, as the next edit writes it over the line the caret stands on.
 * Columns, widths and limits count bytes, so a two-byte character counts as two.
 */
#include "ui/rud_memo.h"

#include <algorithm>

#include "base/errors.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_form.h"

namespace qc {

// For the bytes B0, A1 the first call returns false and sets pendingLead, the second returns true
// with both bytes in typed. The second byte is taken whatever its value, as it may lie below 0x80.
// Conversion waits for it because it needs the whole pair.
bool TakeTypedByte(uint8_t b, ByteString& typed, bool& pendingLead) {
    if (pendingLead) {
        typed.push_back(static_cast<char>(b));
        if (!IsSimplifiedChinese(true)) typed = ConvertBig5ToGb(typed);
        pendingLead = false;
        return true;
    }
    // Replaces what the previous character left behind, so callers need not empty typed between
    // characters.
    typed.assign(1, static_cast<char>(b));
    if (b < 0x80) return true;
    pendingLead = true;
    return false;
}

namespace {

constexpr uint32_t kMemoBlinkMs = 250;

bool Lead(char c) { return static_cast<uint8_t>(c) >= 0x80; }

// An unknown code leaves w and h untouched, so SetFontSize then keeps the old cell and the old
// FontSize.
bool MemoCell(int32_t code, int32_t& w, int32_t& h) {
    switch (code) {
        case 0: w = 8; h = 18; return true;
        case 1: w = 10; h = 22; return true;
        case 2: w = 12; h = 27; return true;
        default: return false;
    }
}

}  // namespace

// Walks whole characters from byte 1, because a second byte may also be 0x80 or above and so a
// byte alone does not tell its role. For a two-byte character followed by "a", n = 1 gives false,
// n = 2 and n = 3 give true.
bool GbkCharEndsAt(const ByteString& s, int32_t n) {
    if (n < 1 || static_cast<std::size_t>(n) > s.size()) return false;
    int64_t pos = 1;
    while (pos <= n) {
        const int64_t end = Lead(s[static_cast<std::size_t>(pos - 1)]) ? pos + 1 : pos;
        if (end == n) return true;
        pos = end + 1;
    }
    return false;
}

// The same walk for first bytes: for a two-byte character followed by "a", n = 2 gives false and n
// = 3 true. Positions outside the string count as a start.
bool GbkCharStartsAt(const ByteString& s, int32_t n) {
    if (s.size() < 2 || n < 2 || static_cast<std::size_t>(n) > s.size()) return true;
    int64_t pos = 1;
    while (pos < n) pos += Lead(s[static_cast<std::size_t>(pos - 1)]) ? 2 : 1;
    return pos == n;
}

TRud_Memo::TRud_Memo(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    FontColor = 0xFFFF;
    BackColor = 0;
    CaptionColor = 0x07E0;
    CaretPicture = MenuPictureIndex("crt002");
    Lines.assign(1, "\r");
}

// Changes the cell size alone; LineCapacity and VisibleRows follow at the next SetBounds.
void TRud_Memo::SetFontSize(uint8_t code) {
    if (MemoCell(code, CharWidth, LineHeight)) FontSize = code;
}

void TRud_Memo::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    Tqo_GrBasic::SetBounds(left, top, width, height);
    Reset();
    // With the 8 by 18 cell, a memo of 200 by 100 holds (200 - 8) / 8 = 24 bytes a line and (100 -
    // 8) / (18 + 2) = 4 whole rows.
    LineCapacity = CheckedDiv(CheckedSub(Width, 8), CharWidth);
    VisibleRows = CheckedDiv(CheckedSub(Height, 8), CheckedAdd(LineHeight, 2));
    WrapLines = true;
}

void TRud_Memo::Reset() {
    FirstLine = 0;
    TextX = CheckedAdd(Left, 4);
    TextY = CheckedAdd(Top, 8);
    CaretColumn = 0;
    CaretRow = 0;
    Lines.assign(1, "\r");
    TotalLength = 1;
    LineCount = 1;
}

// Empties the working copy together with the lines, so that both agree on one empty line with the
// caret at its start.
void TRud_Memo::Clear() {
    CurrentLine.clear();
    LineLength = 0;
    Reset();
}

void TRud_Memo::FinishLoad() {
    // An empty text leaves no line; the memo keeps its one empty line to type into.
    if (Lines.empty()) Lines.assign(1, "\r");
    CurrentLine = Lines[0].substr(0, Lines[0].size() - 1);
    LineLength = Narrow<int32_t>(CurrentLine.size());
    Recount();
}

void TRud_Memo::SetText(const ByteString& text) {
    Clear();
    Lines.clear();
    ByteString rest = text;
    while (!rest.empty()) {
        // Steps over whole characters until 24 bytes are passed. A two-byte character on bytes 24
        // and 25 stays whole, which makes walked 25 instead of 24. The min keeps the read inside a
        // text shorter than that.
        std::size_t pos = 1;
        while (pos < 25) pos += Lead(rest[std::min(pos, rest.size()) - 1]) ? 2 : 1;
        const std::size_t walked = pos - 1;
        // The last piece gets no mark added: its own last byte takes the mark's place and is not
        // shown. Callers therefore end the text with a spare byte, as the widget gallery does with
        // a space.
        if (rest.size() <= walked) {
            Lines.push_back(rest);
            break;
        }
        Lines.push_back(rest.substr(0, walked) + " ");
        rest.erase(0, walked);
    }
    FinishLoad();
}

void Tzv_GeneralMemo::SetText(const ByteString& text) {
    Clear();
    Lines.clear();
    ByteString rest = text;
    // One byte more than a line holds, for the end mark. It is at least 1, so each round below
    // removes something and the loop ends.
    const std::size_t most = static_cast<std::size_t>(std::max(0, LineCapacity)) + 1;
    while (!rest.empty()) {
        const std::size_t cr = rest.find('\r');
        if (cr == ByteString::npos) break;
        // Takes the "\r" along, as it serves as the stored line's end mark.
        const std::size_t take = std::min(cr + 1, most);
        Lines.push_back(rest.substr(0, take));
        rest.erase(0, take);
    }
    if (!rest.empty()) Lines.push_back(rest);
    FinishLoad();
}

void TRud_Memo::Recount() {
    // The total includes the end marks, so an empty memo counts 1 and MaxTotal limits text and
    // marks together.
    TotalLength = TotalLengthOfLines();
    LineCount = Narrow<int32_t>(Lines.size());
}

ByteString TRud_Memo::JoinedText() const {
    ByteString out;
    for (const ByteString& l : Lines)
        if (!l.empty()) out.append(l, 0, l.size() - 1);
    return out;
}

// ---- character operations ----------------------------------------------------------------------

bool TRud_Memo::EndsCharAt(int32_t n) const {
    if (n > LineLength) return false;
    return GbkCharEndsAt(CurrentLine, n);
}

bool TRud_Memo::StartsCharAt(int32_t n) const {
    if (n > LineLength) return true;
    return GbkCharStartsAt(CurrentLine, n);
}

// Column c lies before byte c + 1. If a character ends on that byte it is one byte wide, otherwise
// it is the first of two. Returns 0 at the line's end, which stops the caret there.
int32_t TRud_Memo::WidthAtCaret(int32_t c) const {
    if (c < 0 || c >= LineLength) return 0;
    // A lead byte cut off at the line's end moves the caret only to the end.
    return std::min(EndsCharAt(c + 1) ? 1 : 2, LineLength - c);
}

// Byte c is the last one before the caret: if a character starts there it is one byte wide,
// otherwise two. Returns 0 at column 0.
int32_t TRud_Memo::WidthBeforeCaret(int32_t c) const {
    if (c <= 0 || c > LineLength) return 0;
    return std::min(StartsCharAt(c) ? 1 : 2, c);
}

int32_t TRud_Memo::SnapColumn(int32_t c, const ByteString& line) {
    if (c <= 0) return 0;
    if (static_cast<std::size_t>(c) >= line.size()) return Narrow<int32_t>(line.size());
    return Lead(line[static_cast<std::size_t>(c) - 1]) ? c - 1 : c;
}

bool TRud_Memo::IsCaretAtLineEnd() const {
    const int32_t i = CaretLine();
    if (i < 0 || static_cast<std::size_t>(i) >= Lines.size()) return true;
    // The stored line is one byte longer than its text: "abc" takes 4 bytes, so the caret is at
    // the end in column 3.
    return static_cast<int64_t>(Lines[static_cast<std::size_t>(i)].size()) == int64_t{CaretColumn} + 1;
}

int32_t TRud_Memo::TotalLengthOfLines() const {
    int64_t n = 0;
    for (const ByteString& l : Lines) n += static_cast<int64_t>(l.size());
    return Narrow<int32_t>(n);
}

// Works on a stored line and keeps its end mark. Returns the column where the removed character
// stood: "ab" plus mark becomes "a" plus mark and gives 1. A line with nothing but its mark is
// emptied and gives -1, which tells Backspace to drop it.
int32_t TRud_Memo::RemoveLastChar(ByteString& line) {
    const int32_t len = Narrow<int32_t>(line.size());
    if (len <= 1) {
        line.clear();
        return -1;
    }
    if (len == 2) {
        line.erase(0, 1);
        return 0;
    }
    if (Lead(line[static_cast<std::size_t>(len - 3)])) {
        line.erase(static_cast<std::size_t>(len - 3), 2);
        return len - 3;
    }
    line.erase(static_cast<std::size_t>(len - 2), 1);
    return len - 2;
}

void TRud_Memo::SplitAtCapacity(ByteString& text, ByteString& first) const {
    if (LineCapacity > 0 && static_cast<int64_t>(text.size()) > LineCapacity) {
        // With a capacity of 24, a two-byte character on bytes 24 and 25 moves the cut to 23, so
        // it goes whole to the next line.
        const int32_t n = GbkCharEndsAt(text, LineCapacity) ? LineCapacity : LineCapacity - 1;
        first = text.substr(0, static_cast<std::size_t>(n));
        text.erase(0, static_cast<std::size_t>(n));
    } else {
        first = text;
        text.clear();
    }
}

// ---- editing ------------------------------------------------------------------------------------

int32_t TRud_Memo::CaretLine() const { return Narrow<int32_t>(int64_t{FirstLine} + CaretRow); }

ByteString& TRud_Memo::StoredLine(int32_t index) { return At(Lines, index); }

// An edited line ends in "\r" from here on, even if SetText had loaded it with a space.
void TRud_Memo::StoreCurrentLine() { StoredLine(CaretLine()) = CurrentLine + "\r"; }

void TRud_Memo::LoadCaretLine() {
    const ByteString& l = StoredLine(CaretLine());
    CurrentLine = l.empty() ? ByteString() : l.substr(0, l.size() - 1);
    LineLength = Narrow<int32_t>(CurrentLine.size());
}

void TRud_Memo::ScrollBy(int32_t delta) {
    FirstLine = CheckedAdd(FirstLine, delta);
    if (auto* form = dynamic_cast<Tqo_Form*>(Parent)) form->ChildScrolled();
}

// Brings a caret row outside the view back to its edge and scrolls by the difference, so CaretLine
// stays the same. With 4 rows, row 6 becomes row 3 and FirstLine grows by 3.
void TRud_Memo::NormaliseRow() {
    if (CaretRow < 0) {
        const int32_t d = CaretRow;
        CaretRow = 0;
        ScrollBy(d);
    } else if (CaretRow >= VisibleRows && VisibleRows > 0) {
        const int32_t d = CaretRow - VisibleRows + 1;
        CaretRow = VisibleRows - 1;
        ScrollBy(d);
    }
}

// In column 0 it deletes the last character of the line above and moves the caret there, without
// joining the two lines. If the line above was empty, that line is removed instead.
void TRud_Memo::Backspace() {
    const int32_t line = CaretLine();
    if (CaretColumn == 0) {
        if (line <= 0) return;
        ByteString prev = StoredLine(line - 1);
        const int32_t column = RemoveLastChar(prev);
        if (!prev.empty()) {
            StoredLine(line - 1) = prev;
        } else {
            Lines.erase(Lines.begin() + (line - 1));
        }
        if (CaretRow == 0)
            ScrollBy(-1);
        else
            --CaretRow;
        if (!prev.empty()) {
            CaretColumn = column < 0 ? 0 : column;
            LoadCaretLine();
        } else {
            // The removed line was the one above: the current line moved up into its place.
            LoadCaretLine();
            CaretColumn = 0;
        }
        Recount();
        return;
    }
    if (LineLength < 1) return;
    const int32_t w = WidthBeforeCaret(CaretColumn);
    if (w <= 0) return;
    CurrentLine.erase(static_cast<std::size_t>(CaretColumn - w), static_cast<std::size_t>(w));
    LineLength -= w;
    CaretColumn -= w;
    StoreCurrentLine();
    Recount();
}

// Cuts the line at the caret; the part behind it becomes a new line of its own and the current
// one.
void TRud_Memo::Enter() {
    const std::size_t c = static_cast<std::size_t>(std::min(CaretColumn, LineLength));
    const ByteString before = CurrentLine.substr(0, c);
    const ByteString after = CurrentLine.substr(c);
    const int32_t line = CaretLine();
    StoredLine(line) = before + "\r";
    Lines.insert(Lines.begin() + line + 1, after + "\r");
    CaretColumn = 0;
    if (CaretRow + 1 >= VisibleRows)
        ScrollBy(1);
    else
        ++CaretRow;
    CurrentLine = after;
    LineLength = Narrow<int32_t>(after.size());
    Recount();
}

void TRud_Memo::KeyDown(uint16_t& key, uint32_t shift) {
    // The row may lie outside the view after a scroll; the cases below compare it with the view's
    // edges.
    NormaliseRow();
    switch (key) {
        case 8:
            if (!ReadOnly) Backspace();
            break;
        case 13:
            // A new line adds one end mark: at a total of 224 out of 225 Enter still works, at 225
            // it does nothing.
            if (!ReadOnly && TotalLength < MaxTotal) Enter();
            break;
        case 35: CaretColumn = LineLength; break;
        case 36: CaretColumn = 0; break;
        case 37: CaretColumn -= WidthBeforeCaret(CaretColumn); break;
        case 39: CaretColumn += WidthAtCaret(CaretColumn); break;
        case 38:
        case 40: {
            if (key == 38) {
                if (CaretLine() <= 0) break;
                if (--CaretRow < 0) {
                    CaretRow = 0;
                    ScrollBy(-1);
                }
            } else {
                if (static_cast<std::size_t>(CaretLine()) + 1 >= Lines.size()) break;
                if (++CaretRow >= VisibleRows) {
                    --CaretRow;
                    ScrollBy(1);
                }
            }
            // The caret is on another line now; without the reload the next edit would store the
            // old line's text over it.
            LoadCaretLine();
            CaretColumn = SnapColumn(CaretColumn, CurrentLine);
            break;
        }
        case 45: InsertMode = !InsertMode; break;
        case 46: {
            // At the line's end Delete does nothing; the next line is not pulled up.
            if (ReadOnly || IsCaretAtLineEnd() || LineLength < 1) break;
            const int32_t w = WidthAtCaret(CaretColumn);
            if (w <= 0) break;
            CurrentLine.erase(static_cast<std::size_t>(CaretColumn), static_cast<std::size_t>(w));
            LineLength -= w;
            StoreCurrentLine();
            Recount();
            break;
        }
        default: break;
    }
}

void TRud_Memo::InputChar(uint8_t b) {
    if (ReadOnly) return;
    // These values are control keys only as a first byte. While a lead byte waits, the next byte
    // must get through to complete the pair.
    if (!PendingLead && (b == 8 || b == 9 || b == 13 || b == 27)) return;
    NormaliseRow();
    // Stands before the byte is gathered, so a refused lead byte is not left waiting for its
    // partner.
    if (Numeric == 1 && (b < '0' || b > '9')) return;
    if (!TakeTypedByte(b, TypedChar, PendingLead)) return;
    const int32_t n = Narrow<int32_t>(TypedChar.size());
    // In overwrite mode the whole character under the caret gives way, so one typed byte can
    // replace two.
    const bool inside = !InsertMode && CaretColumn < LineLength;
    const int32_t w = inside ? WidthAtCaret(CaretColumn) : 0;
    const int64_t grown = int64_t{LineLength} + n - w;
    // Wrapping costs one more byte for the new line's end mark: a letter added to a full line
    // raises the total by 2. A character that would exceed the limit is dropped before anything
    // changes.
    const int64_t total = int64_t{TotalLength} + n - w + (grown > LineCapacity ? 1 : 0);
    if (total > MaxTotal) return;
    const std::size_t c = static_cast<std::size_t>(std::min(CaretColumn, LineLength));
    CurrentLine.erase(c, static_cast<std::size_t>(w));
    CurrentLine.insert(c, TypedChar);
    if (WrapLines && grown > LineCapacity) {
        ByteString rest = CurrentLine;
        ByteString first;
        SplitAtCapacity(rest, first);
        const int32_t line = CaretLine();
        StoredLine(line) = first + "\r";
        // The overflow gets a line of its own and does not flow into the line that followed.
        Lines.insert(Lines.begin() + line + 1, rest + "\r");
        const int64_t caret = int64_t{CaretColumn} + n;
        if (caret > static_cast<int64_t>(first.size())) {
            // The caret passes the cut: it goes to the new line, which stays the current
            // line whole (also when the typed character was not its only content).
            CaretColumn = Narrow<int32_t>(caret - static_cast<int64_t>(first.size()));
            ++CaretRow;
            CurrentLine = rest;
        } else {
            // A caret exactly at the cut stays at the end of the first part.
            CaretColumn = Narrow<int32_t>(caret);
            CurrentLine = first;
        }
        LineLength = Narrow<int32_t>(CurrentLine.size());
        // The caret went below the last row: it stays on that row and the text moves up by one.
        if (CaretRow >= VisibleRows && VisibleRows > 0) {
            --CaretRow;
            ScrollBy(1);
        }
        Recount();
        return;
    }
    CaretColumn += n;
    LineLength = Narrow<int32_t>(CurrentLine.size());
    StoreCurrentLine();
    Recount();
}

// ---- drawing ------------------------------------------------------------------------------------

void TRud_Memo::Paint() {
    const TPoint o = ParentOrigin();
    const int32_t pitch = CheckedAdd(LineHeight, 2);
    for (int32_t i = 0; i < VisibleRows; ++i) {
        const int64_t line = int64_t{FirstLine} + i;
        if (line < 0 || line >= static_cast<int64_t>(Lines.size())) break;
        const ByteString& l = Lines[static_cast<std::size_t>(line)];
        if (l.size() > 1)
            DrawSizedText(FontSize, CheckedAdd(o.X, TextX), CheckedAdd(CheckedAdd(o.Y, TextY), CheckedMul(i, pitch)), 0,
                          FontColor, BackColor, Width, LineHeight, l.substr(0, l.size() - 1), true);
    }
    const uint32_t now = UiTick();
    // The phase flips during painting, at most once per call.
    if (TickPassed(now, LastBlink, kMemoBlinkMs)) {
        LastBlink = now;
        BlinkPhase = !BlinkPhase;
    }
    if (CaretRow < 0 || CaretRow >= VisibleRows) return;
    // Blinking applies to a focused, editable memo; otherwise the caret is drawn steadily.
    if (Focused && !ReadOnly && !BlinkPhase) return;
    // The column counts bytes and each byte takes one cell, so a two-byte character moves the
    // caret by two cells.
    DrawMenuPictureRect(CaretPicture, CheckedAdd(CheckedAdd(o.X, TextX), CheckedMul(CaretColumn, CharWidth)),
                        CheckedSub(CheckedAdd(CheckedAdd(o.Y, TextY), CheckedMul(CaretRow, pitch)), 1),
                        platform::Rect{0, 0, 1, LineHeight}, false);
}

void TRud_Memo::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

}  // namespace qc
