/*
 * Edits a small block of text whose characters take one or two bytes each. Lines holds the text,
 * and CurrentLine with LineLength is a working copy of Lines[LineIndex]: LoadLine fetches it and
 * StoreLine writes it back, so a change of LineIndex needs a LoadLine after it. InputChar takes
 * typed bytes and KeyDown the editing keys; Reflow joins lines and cuts those that grow too long.
 * CaretColumn is a byte offset into CurrentLine. SetBounds derives the row and length limits from
 * the box and the font cell. Paint reads Lines, not the working copy.
 */
#include "ui/mav_memo.h"

#include <algorithm>

#include "base/errors.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/rud_memo.h"

namespace qc {

namespace {

// True for an empty string as well as for one made of spaces; Reflow uses it to drop a leftover
// that would show nothing.
bool IsBlankText(const ByteString& s) { return s.find_first_not_of(' ') == ByteString::npos; }

}  // namespace

TMav_Memo::TMav_Memo(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    FontColor = 0xFFFF;
    BackColor = 0;
    CaptionColor = 0x07E0;
    CaretPicture = MenuPictureIndex("crt002");
    // One empty line must exist from the start, because StoreLine and LoadLine index Lines by
    // LineIndex without testing for an empty list.
    Lines.assign(1, ByteString());
}

void TMav_Memo::SetFontSize(uint8_t code) {
    // A code that FontCellOf rejects leaves FontSize as it was. The layout is not recomputed here,
    // so a new cell size reaches VisibleChars, MaxLength and LastRow at the next SetBounds.
    if (FontCellOf(code, CharWidth, LineHeight)) FontSize = code;
}

void TMav_Memo::UpdateLayout() {
    FirstLine = 0;
    TextOffsetX = CheckedAdd(Left, 2);
    // p is the caption's width in pixels, and the text starts 4 pixels after it. With Width 200,
    // CharWidth 6 and a 5-byte caption, p is 30 and VisibleChars is (200 - 34 - 2) / 6 = 27.
    const int32_t p = CheckedMul(Narrow<int32_t>(Caption.size()), CharWidth);
    VisibleChars = CheckedDiv(CheckedSub(CheckedSub(Width, CheckedAdd(p, 4)), 2), CharWidth);
    TextX = CheckedAdd(CheckedAdd(Left, p), 4);
    CaretColumn = 0;
    ViewColumn = 0;
    TextY = TextOffsetY = CheckedAdd(Top, 2);
}

void TMav_Memo::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    Tqo_GrBasic::SetBounds(left, top, width, height);
    UpdateLayout();
    // Replaces whatever SetMaxLength set before, so a custom limit has to be set after the bounds.
    MaxLength = CheckedDiv(Width, CharWidth);
    // Index of the last row that fits, each row taking LineHeight plus 2 pixels: Height 100 with
    // LineHeight 12 gives 100 / 14 - 1 = 6, that is rows 0 to 6.
    LastRow = CheckedSub(CheckedDiv(Height, CheckedAdd(LineHeight, 2)), 1);
    LimitOn = true;
}

void TMav_Memo::SetMaxLength(int32_t n) {
    MaxLength = n;
    // Zero switches the limit off and a positive n switches it on; a negative n leaves LimitOn
    // unchanged. InputChar compares the limit with the length of the current line, not of the
    // whole text.
    if (n >= 0) LimitOn = n > 0;
}

void TMav_Memo::SetText(const ByteString& text) {
    CurrentLine = text;
    LineLength = Narrow<int32_t>(text.size());
    // KeyDown takes the key by reference, hence the local variable. 35 is the End key, which puts
    // the caret behind the new text.
    uint16_t key = 35;
    KeyDown(key, 0);
}

ByteString TMav_Memo::JoinedText() const {
    ByteString out;
    // No separator goes between the lines, so breaks made with Enter cannot be recovered from the
    // result.
    for (const ByteString& l : Lines) out += l;
    return out;
}

// ---- character operations ----------------------------------------------------------------------

bool TMav_Memo::EndsCharAt(int32_t n) const { return n <= LineLength && GbkCharEndsAt(CurrentLine, n); }
bool TMav_Memo::StartsCharAt(int32_t n) const { return n > LineLength || GbkCharStartsAt(CurrentLine, n); }

// Bytes are counted from 1 in EndsCharAt and from 0 at the caret, so the byte right of caret c is
// c + 1. If a character ends there it is one byte wide, otherwise that byte is the first of two.
// For a one-byte character followed by a two-byte one, caret 0 gives 1 and caret 1 gives 2; the
// end of the line gives 0.
int32_t TMav_Memo::WidthAtCaret(int32_t c) const {
    if (c < 0 || c >= LineLength) return 0;
    return EndsCharAt(c + 1) ? 1 : 2;
}

int32_t TMav_Memo::WidthBeforeCaret(int32_t c) const {
    if (c <= 0 || c > LineLength) return 0;
    return StartsCharAt(c) ? 1 : 2;
}

int32_t TMav_Memo::EndViewColumn() const {
    // The tested position is the first byte in view when the line's last VisibleChars bytes are
    // shown. With LineLength 30 and VisibleChars 20 that is byte 11; if it is the second half of a
    // character, the view starts one byte later and the result is 19. Both callers use this when
    // the line is at least VisibleChars long.
    return StartsCharAt(LineLength - VisibleChars + 1) ? VisibleChars : VisibleChars - 1;
}

// ---- lines ----------------------------------------------------------------------------------------

ByteString TMav_Memo::CutPiece(ByteString& text) const {
    // pos is the 1-based start of the next character, and a byte from 0x80 up steps over two, so
    // the cut does not split a pair. One-byte text stops at pos == MaxLineBytes and yields
    // MaxLineBytes - 1 bytes; a pair starting one byte earlier is taken whole and yields
    // MaxLineBytes. The text must not be empty; callers pass more than MaxLineBytes bytes.
    std::size_t pos = 1;
    while (pos < MaxLineBytes) pos += static_cast<uint8_t>(text[std::min(pos, text.size()) - 1]) >= 0x80 ? 2 : 1;
    const std::size_t n = std::min(pos - 1, text.size());
    ByteString piece = text.substr(0, n);
    text.erase(0, n);
    return piece;
}

// With -1 the whole text is joined and cut anew, which also removes breaks made with Enter. With a
// line index, that line is joined with its successor and cut again if too long. It works on Lines,
// so a changed CurrentLine must be stored first and loaded again afterwards.
void TMav_Memo::Reflow(int32_t n) {
    if (n == -1) {
        ByteString text = JoinedText();
        Lines.clear();
        while (text.size() > MaxLineBytes) Lines.push_back(CutPiece(text));
        if (!text.empty()) Lines.push_back(text);
    } else if (n >= 0 && static_cast<std::size_t>(n) < Lines.size()) {
        const std::size_t i = static_cast<std::size_t>(n);
        ByteString text = Lines[i];
        const bool hasNext = i + 1 < Lines.size();
        if (hasNext) text += Lines[i + 1];
        // Every piece is kept: the first replaces line n, further ones are inserted after
        // it, and the line after the pieces takes the rest.
        std::size_t cuts = 0;
        while (text.size() > MaxLineBytes) {
            ByteString piece = CutPiece(text);
            if (cuts == 0)
                Lines[i] = piece;
            else
                Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(i + cuts), piece);
            ++cuts;
        }
        // Index of the old following line after the insertions. One cut replaces line i and leaves
        // that line at i + 1; two cuts insert one piece and push it to i + 2.
        const std::size_t next = i + (cuts == 0 ? 1 : cuts);
        const bool blank = IsBlankText(text);
        if (cuts == 0 && !blank) {
            Lines[i] = text;
            if (hasNext) Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(next));
        } else if (cuts > 0 && !blank) {
            if (hasNext)
                Lines[next] = text;
            else
                Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(next), text);
        } else if (cuts > 0 && blank) {
            if (hasNext) Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(next));
        } else {
            if (hasNext) Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(next));
            Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The memo always keeps a line to edit, and its caret on an existing line.
    if (Lines.empty()) Lines.assign(1, ByteString());
    if (static_cast<std::size_t>(std::max(LineIndex, 0)) >= Lines.size()) LineIndex = Narrow<int32_t>(Lines.size()) - 1;
    if (LineIndex < 0) LineIndex = 0;
}

void TMav_Memo::StoreLine() { At(Lines, LineIndex) = CurrentLine; }

void TMav_Memo::LoadLine() {
    CurrentLine = At(Lines, LineIndex);
    LineLength = Narrow<int32_t>(CurrentLine.size());
}

void TMav_Memo::EndKey() {
    CaretColumn = LineLength;
    ViewColumn = LineLength < VisibleChars ? LineLength : EndViewColumn();
}

void TMav_Memo::RemoveEmptyLine(bool forDelete) {
    const bool wasLast = static_cast<std::size_t>(LineIndex) + 1 >= Lines.size();
    if (Lines.size() <= 1)
        At(Lines, 0).clear();
    else
        Lines.erase(Lines.begin() + CheckIndex(LineIndex, Lines.size()));
    // Backspace moves up to the line before the removed one. Delete stays at the same index, which
    // now holds the following line, unless the removed line was the last.
    if (!forDelete || wasLast) {
        LineIndex = std::max(0, LineIndex - 1);
        FirstLine = std::max(0, FirstLine - 1);
    }
    if (static_cast<std::size_t>(LineIndex) >= Lines.size()) LineIndex = Narrow<int32_t>(Lines.size()) - 1;
    LoadLine();
    if (!forDelete || LineIndex > 0) CaretColumn = LineLength;
    CaretColumn = std::min(CaretColumn, LineLength);
}

void TMav_Memo::KeyDown(uint16_t& key, uint32_t shift) {
    switch (key) {
        case 8: {
            if (LineLength < 1) {
                RemoveEmptyLine(false);
                break;
            }
            const int32_t w = WidthBeforeCaret(CaretColumn);
            if (w > 0) {
                CurrentLine.erase(static_cast<std::size_t>(CaretColumn - w), static_cast<std::size_t>(w));
                LineLength -= w;
                CaretColumn -= w;
                if (ViewColumn > 0) ViewColumn -= w;
                StoreLine();
                break;
            }
            // Reached with the caret at column 0 of a line that has text. The line is joined to
            // the previous one unless that one is already full, and the caret goes to the seam,
            // the previous line's old length.
            if (LineIndex >= 1 && At(Lines, LineIndex - 1).size() < MaxLineBytes) {
                StoreLine();
                CaretColumn = Narrow<int32_t>(Lines[static_cast<std::size_t>(LineIndex - 1)].size());
                Reflow(LineIndex - 1);
                LineIndex = std::max(0, LineIndex - 1);
                LoadLine();
                CaretColumn = std::min(CaretColumn, LineLength);
                ViewColumn = LineLength < VisibleChars ? LineLength : EndViewColumn();
            }
            break;
        }
        case 13: {
            // The hook runs before the row test, so it is called even when no new line can be
            // added.
            if (OnEnter) OnEnter(key, shift);
            if (LineIndex >= LastRow - 1) break;
            const std::size_t c = static_cast<std::size_t>(std::clamp(CaretColumn, 0, LineLength));
            if (c > 0) {
                const ByteString after = CurrentLine.substr(c);
                CurrentLine.resize(c);
                StoreLine();
                Lines.insert(Lines.begin() + LineIndex + 1, after);
                CaretColumn = 0;
                ViewColumn = 0;
                ++LineIndex;
                LoadLine();
            } else {
                StoreLine();
                Lines.insert(Lines.begin() + LineIndex + 1, ByteString());
                ++LineIndex;
                if (LineIndex - FirstLine > LastRow) ++FirstLine;
                LoadLine();
            }
            break;
        }
        case 35: EndKey(); break;
        case 36:
            CaretColumn = 0;
            ViewColumn = 0;
            break;
        case 37: {
            const int32_t w = WidthBeforeCaret(CaretColumn);
            CaretColumn -= w;
            if (ViewColumn >= 1) ViewColumn -= w;
            break;
        }
        case 39: {
            const int32_t w = WidthAtCaret(CaretColumn);
            if (w > 0) {
                CaretColumn += w;
                if (ViewColumn + w <= VisibleChars) ViewColumn += w;
            }
            break;
        }
        case 38:
            LineIndex = std::max(0, LineIndex - 1);
            FirstLine = std::max(0, FirstLine - 1);
            // Loading overwrites the working copy without storing it; typed and deleted characters
            // are already in Lines, since those paths store at once.
            LoadLine();
            CaretColumn = std::min(CaretColumn, LineLength);
            break;
        case 40:
            if (LineIndex < LastRow) {
                LineIndex = std::min(LineIndex + 1, Narrow<int32_t>(Lines.size()) - 1);
                LoadLine();
                CaretColumn = std::min(CaretColumn, LineLength);
            }
            break;
        case 45: InsertMode = !InsertMode; break;
        case 46: {
            LoadLine();
            if (LineLength < 1) {
                RemoveEmptyLine(true);
                break;
            }
            const int32_t w = WidthAtCaret(CaretColumn);
            if (w > 0) {
                CurrentLine.erase(static_cast<std::size_t>(CaretColumn), static_cast<std::size_t>(w));
                LineLength -= w;
                StoreLine();
            }
            break;
        }
        default: break;
    }
}

void TMav_Memo::InputChar(uint8_t b) {
    // While a lead byte is pending, the next byte belongs to a two-byte character and must pass
    // even if it equals a control code. Otherwise Backspace, Tab, Enter and Escape are dropped
    // here, so they don't end up in the text.
    if (!PendingLead && (b == 8 || b == 9 || b == 13 || b == 27)) return;
    if (ReadOnly) return;
    if (Numeric == 1 && (b < '0' || b > '9')) return;
    if (!TakeTypedByte(b, TypedChar, PendingLead)) return;
    const int32_t n = Narrow<int32_t>(TypedChar.size());
    CaretColumn = std::clamp(CaretColumn, 0, LineLength);
    if (InsertMode || CaretColumn >= LineLength) {
        if (LimitOn && int64_t{LineLength} + n > MaxLength) return;
        // Enter refuses to split from this row on, so typing has to stop before the automatic
        // break below would be needed. The 64-bit sums here and above cannot overflow.
        if (LineIndex >= LastRow - 1 && int64_t{CaretColumn} + n > MaxLineBytes - 2) return;
        CurrentLine.insert(static_cast<std::size_t>(CaretColumn), TypedChar);
        CaretColumn += n;
        LineLength += n;
        StoreLine();
        // A caret this close to the line's byte limit breaks the line through the Enter path,
        // which also calls OnEnter.
        if (CaretColumn > MaxLineBytes - 2) {
            uint16_t enter = 13;
            KeyDown(enter, 0);
        }
        // Typing in the middle of a long line can exceed the limit while the caret is still far
        // from it; the whole text is then cut again.
        if (LineLength > MaxLineBytes) {
            Reflow(-1);
            LoadLine();
            CaretColumn = std::min(CaretColumn, LineLength);
        }
        if (Alignment == 0 && ViewColumn + n <= VisibleChars) ViewColumn += n;
        return;
    }
    const int32_t replaced = WidthAtCaret(CaretColumn) == 1 ? 1 : 2;
    // Overwriting lengthens the line just when a two-byte character replaces a one-byte one. At
    // LineLength 10 and MaxLength 10 that gives 10 + 2 - 1 = 11 and is refused; replacing a
    // two-byte character cannot lengthen the line.
    if (replaced == 1 && LimitOn && int64_t{LineLength} + n - 1 > MaxLength) return;
    CurrentLine.replace(static_cast<std::size_t>(CaretColumn), static_cast<std::size_t>(replaced), TypedChar);
    LineLength = Narrow<int32_t>(CurrentLine.size());
    CaretColumn += n;
    StoreLine();
    if (Alignment == 0) {
        if (ViewColumn + n <= VisibleChars) ViewColumn += n;
    } else if (Alignment == 2) {
        if (ViewColumn + replaced >= n && ViewColumn + replaced <= VisibleChars) ViewColumn += replaced;
    }
}

// ---- drawing ------------------------------------------------------------------------------------

void TMav_Memo::Paint() {
    const TPoint o = ParentOrigin();
    const int32_t pitch = CheckedAdd(LineHeight, 2);
    for (int32_t i = 0; i <= LastRow; ++i) {
        const int64_t line = int64_t{FirstLine} + i;
        if (line < 0 || line >= static_cast<int64_t>(Lines.size())) break;
        DrawSizedText(FontSize, CheckedAdd(o.X, TextX), CheckedAdd(CheckedAdd(o.Y, TextY), CheckedMul(i, pitch)), 0,
                      FontColor, BackColor, Width, LineHeight, Lines[static_cast<std::size_t>(line)], true);
    }
    if (!Focused) return;
    // The phase flips on every third focused paint, so the blink rate follows the paint rate.
    if (++BlinkCounter > 2) {
        BlinkCounter = 0;
        BlinkPhase = !BlinkPhase;
    }
    if (!BlinkPhase) return;
    DrawMenuPictureRect(CaretPicture, CheckedAdd(CheckedAdd(o.X, TextX), CheckedMul(CaretColumn, CharWidth)),
                        CheckedAdd(CheckedAdd(o.Y, TextY), CheckedMul(CheckedSub(LineIndex, FirstLine), pitch)),
                        platform::Rect{0, 0, 1, LineHeight}, false);
}

void TMav_Memo::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

}  // namespace qc
