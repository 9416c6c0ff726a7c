/*
 * Edits one line of text that may hold item links, and keeps it in two forms: Text, where a link
 * is a short binary marker, and DisplayText, where RenderLinks has replaced the marker with the
 * item's bracketed name. Caret and DisplayLength count bytes of the shown form, RawCaret and
 * RawLength bytes of Text, so an edit has to move both sets. ViewCaret is the caret's cell inside
 * the visible window; the window's position is not stored but follows from Caret minus ViewCaret
 * when painting. InputChar and KeyDown change this state, UpdateLayout derives the window from
 * bounds, prompt and cell size, and Paint and Draw read the result.
 */
#include "ui/qo_editor.h"

#include <algorithm>

#include "base/byte_io.h"
#include "engine/tables/item_table.h"
#include "base/errors.h"
#include "platform/vk.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

constexpr uint32_t kCaretBlinkMs = 250;
// One 0 byte plus the five data bytes that RenderLinks reads. Moving over or deleting a link
// changes RawCaret or Text by this much, while Caret changes by the length of the link's name.
constexpr int32_t kMarkerBytes = 6;

// Inserts `t` before the 0-based byte `pos`, clamped to the string.
void InsertAt(ByteString& s, int64_t pos, const ByteString& t) {
    const std::size_t p = static_cast<std::size_t>(std::clamp<int64_t>(pos, 0, static_cast<int64_t>(s.size())));
    s.insert(p, t);
}

// Deletes `count` bytes from the 0-based byte `pos`, clamped to the string.
void EraseAt(ByteString& s, int64_t pos, int64_t count) {
    // Unlike InsertAt, a start outside the string is not pulled to the nearest end: nothing is
    // deleted. A count that runs past the end is cut there by erase.
    if (pos < 0 || count <= 0 || pos >= static_cast<int64_t>(s.size())) return;
    s.erase(static_cast<std::size_t>(pos), static_cast<std::size_t>(count));
}

int32_t Len(const ByteString& s) { return Narrow<int32_t>(s.size()); }

}  // namespace

Tqo_Editor::Tqo_Editor(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    FontColor = 0xFFFF;
    BackColor = 0;
    CaptionColor = 0x07E0;
    // -1 means no background picture: DrawBackground then draws nothing and Draw tests the mouse
    // against the field's rectangle instead of the picture's pixels.
    Picture = -1;
    CaretPicture = MenuPictureIndex("crt003");
}

// ---- setters -----------------------------------------------------------------------------------

void Tqo_Editor::SetText(const ByteString& text) {
    // MaxLength is not applied here; only typing checks it. The lengths must be set before
    // CaretToEnd, which copies them into the carets.
    Text = text;
    DisplayText = RenderLinks(Text);
    DisplayLength = Len(DisplayText);
    RawLength = Len(Text);
    // The End key's caret move, also for a field that takes no input (the key itself
    // would be ignored there and leave the caret past a shorter text).
    CaretToEnd();
}

void Tqo_Editor::CaretToEnd() {
    Caret = DisplayLength;
    RawCaret = RawLength;
    // Right-aligned text (Alignment 2) ends at the window's right edge, so the end of the text is
    // cell VisibleChars however short the text is. Otherwise the cell is the text length until the
    // text fills the window.
    if (Alignment == 2)
        ViewCaret = VisibleChars;
    else
        ViewCaret = DisplayLength < VisibleChars ? DisplayLength : ViewForEnd();
}

void Tqo_Editor::Clear() {
    Text.clear();
    DisplayText.clear();
    DisplayLength = 0;
    RawLength = 0;
    Links = {};
    LinkCount = 0;
    HasLinks = false;
    OnLink = false;
    CanAddLink = true;
    // Comes after the lengths are zeroed because the right-aligned branch copies them into the
    // carets.
    UpdateLayout();
}

void Tqo_Editor::SetMaxLength(int32_t n) {
    MaxLength = n;
    // 0 lifts the limit. A negative n is stored but leaves HasMaxLength as it was.
    if (n >= 0) HasMaxLength = n > 0;
}

void Tqo_Editor::SetFontSize(uint8_t code) {
    // Only the cell size changes here. VisibleChars, TextX and TextY keep values worked out from
    // the old cell until UpdateLayout runs again, for instance through SetBounds.
    FontSize = code;
    FontCellOf(code, CellWidth, CellHeight);
}

void Tqo_Editor::SetLeft(int32_t v) {
    Tqo_GrBasic::SetLeft(v);
    UpdateLayout();
}

void Tqo_Editor::SetTop(int32_t v) {
    Tqo_GrBasic::SetTop(v);
    UpdateLayout();
}

void Tqo_Editor::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    Tqo_GrBasic::SetBounds(left, top, width, height);
    UpdateLayout();
}

// Besides the geometry this resets the carets: to the end for right-aligned text, to the start
// otherwise. Moving or resizing a field therefore also moves its caret and scrolls it. CellWidth
// must be set beforehand, as it is the divisor.
void Tqo_Editor::UpdateLayout() {
    const int32_t p = CheckedMul(Len(Caption), CellWidth);
    TextOffsetX = CheckedAdd(Left, 2);
    // Example: Width 200, a 4-byte prompt and 8-pixel cells give p = 32, room = 162, VisibleChars
    // = 20 and r = 2. Left-aligned text starts at Left + 36 and right-aligned text ends at Left +
    // 196, so both use the same 160 pixels.
    const int32_t room = CheckedSub(CheckedSub(Width, p), 6);
    VisibleChars = room / CellWidth;
    const int32_t r = room % CellWidth;
    if (Alignment == 2) {
        TextX = CheckedSub(CheckedSub(CheckedAdd(Left, Width), r), 2);
        Caret = DisplayLength;
        // The raw caret follows the shown caret to the end (it would otherwise keep a
        // position of the text before the layout change).
        RawCaret = RawLength;
        ViewCaret = VisibleChars;
    } else {
        TextX = CheckedAdd(CheckedAdd(Left, p), 4);
        Caret = 0;
        RawCaret = 0;
        ViewCaret = 0;
    }
    TextY = CheckedAdd(Top, CheckedSub(Height, CellHeight) / 2);
    TextOffsetY = TextY;
}

// ---- links -------------------------------------------------------------------------------------

ByteString Tqo_Editor::RenderLinks(const ByteString& input) {
    // Rebuilds Links, LinkCount, HasLinks and CanAddLink from scratch, so link positions are valid
    // only until Text changes; editing code calls it again after changing a text with links. The
    // input itself is not modified.
    ByteString s = input;
    LinkCount = 0;
    Links = {};
    std::size_t from = 0;
    try {
        while (true) {
            const std::size_t p = s.find('\0', from);
            if (p == ByteString::npos) break;
            // At most five links are kept; markers after the fifth stay in the shown text
            // as they are (the editor never offers a sixth link).
            if (LinkCount >= kMaxLinks) break;
            // A marker cut short at the end of the text ends the rendering.
            if (s.size() - p - 1 < 5) break;
            rItemFocus& link = Links[LinkCount];
            for (int i = 0; i < 5; ++i) link.Data[i] = static_cast<uint8_t>(s[p + 1 + i]);
            // The first two data bytes are the item id, low byte first: 34 12 (hex) is id 0x1234.
            // All five bytes stay in link.Data.
            const uint16_t id = LoadLE16(link.Data.data());
            link.Name = "【" + ItemRecordOfId(id).Name.Str() + "】";
            // Pos is the 0-based offset in the shown text, not in Text, because earlier markers in
            // s have already been replaced by their names. With "ab" before a marker and a 10-byte
            // name, Pos is 2 and the search goes on at 12.
            link.Pos = Narrow<uint16_t>(p);
            s = s.substr(0, p) + link.Name + s.substr(p + kMarkerBytes);
            // Going on behind the name also means that a 0 among the five data bytes is not taken
            // for the start of another marker.
            from = p + link.Name.size();
            // Counted last, so an error while the item is looked up leaves only finished links in
            // the count.
            ++LinkCount;
        }
    } catch (const GameError&) {
        // The link being read is dropped; the text is shown as converted so far.
        if (LinkCount < kMaxLinks) Links[LinkCount] = rItemFocus{};
    }
    HasLinks = LinkCount != 0;
    CanAddLink = LinkCount < kMaxLinks;
    return s;
}

// ---- character sizes ---------------------------------------------------------------------------

bool Tqo_Editor::EndsChar(int32_t k) const {
    // Tells whether the 1-based byte k is the last byte of a character; positions outside the text
    // count as boundaries. The walk starts at byte 1 because the second byte of a pair cannot be
    // recognised by its value alone. For "a", a two-byte character and "b", bytes 1, 3 and 4 give
    // true and byte 2 gives false.
    if (k < 1 || k > DisplayLength) return true;
    const ByteString& s = Shown();
    int64_t i = 1;
    const int64_t size = static_cast<int64_t>(s.size());
    while (i < k && i <= size) i += static_cast<uint8_t>(s[static_cast<std::size_t>(i - 1)]) >= 0x80 ? 2 : 1;
    if (i > k) return true;  // byte k is the second byte of a two-byte character
    if (static_cast<std::size_t>(k) > s.size()) return true;
    return static_cast<uint8_t>(s[static_cast<std::size_t>(k - 1)]) < 0x80;
}

int32_t Tqo_Editor::PrevCharSize(int32_t pos) {
    // Returns how many shown bytes the caret must cross to the left, treating a link as one unit.
    // It also sets OnLink, which callers read right afterwards to choose the matching step in
    // Text. A result of 0 leaves OnLink unchanged, so callers must stop there.
    if (pos <= 0 || pos > DisplayLength) return 0;
    if (HasLinks) {
        for (int i = 0; i < LinkCount; ++i) {
            const int64_t start = Links[i].Pos;
            const int64_t end = start + static_cast<int64_t>(Links[i].Name.size());
            if (start < pos - 1 && pos - 1 < end) {
                OnLink = true;
                return Len(Links[i].Name);
            }
        }
    }
    OnLink = false;
    // Byte pos is the last one before the caret. If the byte before it already ends a character,
    // byte pos stands alone; otherwise the two form a pair.
    return EndsChar(pos - 1) ? 1 : 2;
}

int32_t Tqo_Editor::NextCharSize(int32_t pos) {
    // Mirror of PrevCharSize for the character or link to the right of the caret, with the same
    // OnLink side effect and the same meaning of 0.
    if (pos < 0 || pos >= DisplayLength) return 0;
    if (HasLinks) {
        for (int i = 0; i < LinkCount; ++i) {
            const int64_t start = Links[i].Pos;
            const int64_t end = start + static_cast<int64_t>(Links[i].Name.size());
            if (start < int64_t{pos} + 1 && int64_t{pos} + 1 < end) {
                OnLink = true;
                return Len(Links[i].Name);
            }
        }
    }
    OnLink = false;
    return EndsChar(pos + 1) ? 1 : 2;
}

// ---- the view window ---------------------------------------------------------------------------

int32_t Tqo_Editor::ViewAfterMoveLeft() const {
    // Picks a new ViewCaret once the caret has run off the left edge, so that a few bytes before
    // it come into view. Caret must already hold its new value. The right-aligned case chooses
    // between 5 and 4 so that the window's right edge does not split a two-byte character.
    if (Alignment == 2) return EndsChar(Caret + VisibleChars - 5) ? 5 : 4;
    if (Caret <= 4) return Caret;
    // Example: with Caret 10 the window starts at byte 7 if byte 6 ends a character, else at byte
    // 8, since byte 7 is then the second half of a pair.
    return EndsChar(Caret - 4) ? 4 : 3;
}

int32_t Tqo_Editor::ViewAfterMoveRight() const {
    // Counterpart for the right edge. Within four bytes of the end the window is set to finish
    // exactly at the last byte; further left it shows four bytes after the caret, or five if the
    // fourth is the first half of a pair.
    if (Alignment == 2) {
        if (Caret >= DisplayLength - 4) return VisibleChars - DisplayLength + Caret;
        return VisibleChars - 4 - (EndsChar(Caret + 4) ? 0 : 1);
    }
    // Example: with 20 cells and Caret 21 the result is 16, and the window starts at byte 6. If
    // byte 5 is the first half of a pair the result is 17, and the window starts at byte 5.
    return VisibleChars - 4 + (EndsChar(Caret - VisibleChars + 4) ? 0 : 1);
}

int32_t Tqo_Editor::ViewForEnd() const {
    // Example: 30 bytes in 20 cells would start the window at byte 11. If byte 10 is the first
    // half of a pair, the caret goes to cell 19 instead and the window starts at byte 12.
    if (VisibleChars >= DisplayLength) return DisplayLength;
    return EndsChar(DisplayLength - VisibleChars) ? VisibleChars : VisibleChars - 1;
}

int32_t Tqo_Editor::ViewForHome() const { return EndsChar(VisibleChars) ? 0 : 1; }

void Tqo_Editor::StepLeft(int32_t n) {
    // Caret must be updated before StepLeft or StepRight is called, because the scrolling branch
    // works out the new window from it. Without scrolling only the caret's cell changes.
    if (Alignment == 2)
        ViewCaret = ViewCaret < n ? ViewAfterMoveLeft() : ViewCaret - n;
    else
        ViewCaret = ViewCaret - n < 1 ? ViewAfterMoveLeft() : ViewCaret - n;
}

void Tqo_Editor::StepRight(int32_t n) {
    if (Alignment == 2)
        ViewCaret = ViewCaret < VisibleChars ? ViewCaret + n : ViewAfterMoveRight();
    else
        ViewCaret = ViewCaret + n > VisibleChars ? ViewAfterMoveRight() : ViewCaret + n;
}

// ---- typing ------------------------------------------------------------------------------------

void Tqo_Editor::InputChar(uint8_t c) {
    if (!InputEnabled) return;
    // Keys that KeyDown handles also arrive as characters and are dropped here, but not while a
    // lead byte is waiting: then the byte belongs to the pair.
    if (!LeadPending && (c == 8 || c == 9 || c == 13 || c == 27)) return;
    if (Numeric == 1 && !(c >= '0' && c <= '9')) return;
    if (LeadPending) {
        LeadPending = false;
        // A typed 0 byte would start a link marker; links enter the text only through
        // the link operation, so the character is dropped.
        if (c == 0) return;
        PendingChar.push_back(static_cast<char>(c));
        if (!IsSimplifiedChinese(true)) PendingChar = ConvertBig5ToGb(PendingChar);
    } else {
        if (c == 0) return;
        PendingChar = ByteString(1, static_cast<char>(c));
        // A two-byte character arrives in two calls. The first byte is parked in PendingChar and
        // nothing is inserted until the second one completes it.
        if (c >= 0x80) {
            LeadPending = true;
            return;
        }
    }
    const int32_t n = Len(PendingChar);
    if (n < 1 || n > 2) return;

    // In numeric mode a digit that would carry the value past the int32 range is
    // refused: the field is restored as it was before the keystroke.
    const ByteString oldText = Text, oldDisplay = DisplayText;
    const int32_t oldCaret = Caret, oldRaw = RawCaret, oldView = ViewCaret;
    const int32_t oldDisplayLength = DisplayLength, oldRawLength = RawLength;

    // At the end of the text there is nothing to replace, so overwrite mode inserts there too.
    // This also gives OverwritePending a character after the caret to work on.
    if (InsertMode || Caret == DisplayLength)
        InsertPending();
    else
        OverwritePending();

    if (Numeric != 1) return;
    int32_t value = 0;
    if (!TryStrToInt(Text, value)) {
        Text = oldText;
        DisplayText = oldDisplay;
        Caret = oldCaret;
        RawCaret = oldRaw;
        ViewCaret = oldView;
        DisplayLength = oldDisplayLength;
        RawLength = oldRawLength;
        return;
    }
    // A bound of 0 means no bound. The check runs after each digit, so with MinValue 10 typing 5
    // into an empty field turns it into 10 at once, with the caret at the end.
    if (MinValue != 0 && value < MinValue) SetText(IntToStr(MinValue));
    if (MaxValue != 0 && value > MaxValue) SetText(IntToStr(MaxValue));
}

void Tqo_Editor::InsertPending() {
    const int32_t n = Len(PendingChar);
    // The limit counts shown bytes, so a link uses up the length of its name rather than its six
    // marker bytes. A character that does not fit is dropped whole.
    if (HasMaxLength && int64_t{DisplayLength} + n > MaxLength) return;
    if (HasLinks) {
        InsertAt(Text, RawCaret, PendingChar);
        DisplayText = RenderLinks(Text);
    } else {
        InsertAt(Text, Caret, PendingChar);
    }
    Caret = CheckedAdd(Caret, n);
    RawCaret = CheckedAdd(RawCaret, n);
    DisplayLength = CheckedAdd(DisplayLength, n);
    RawLength = CheckedAdd(RawLength, n);
    // Right-aligned text grows to the left, so the caret keeps its cell; only a cell too close to
    // the left edge for the new character makes the window scroll.
    if (Alignment == 2) {
        if (ViewCaret < n) ViewCaret = ViewAfterMoveLeft();
    } else {
        StepRight(n);
    }
}

void Tqo_Editor::OverwritePending() {
    const int32_t n = Len(PendingChar);
    int32_t d = 0;
    // With links the position in Text is the raw caret; without them both carets agree.
    const int32_t at = HasLinks ? RawCaret : Caret;
    // A single-byte character follows the caret. Replacing it with a pair adds a byte, hence the
    // limit check here. The other branch replaces at least two bytes with at most two and cannot
    // lengthen the shown text.
    if (EndsChar(Caret + 1)) {
        if (HasMaxLength && int64_t{DisplayLength} + n - 1 > MaxLength) return;
        EraseAt(Text, at, 1);
        InsertAt(Text, at, PendingChar);
        Caret = CheckedAdd(Caret, n);
        RawCaret = CheckedAdd(RawCaret, n);
        DisplayLength = CheckedAdd(DisplayLength, n - 1);
        d = 1;
    } else {
        const int32_t s = NextCharSize(Caret);
        // Typing over a link removes its whole marker from Text, so no part of its data is left
        // behind as text.
        EraseAt(Text, at, OnLink ? kMarkerBytes : s);
        InsertAt(Text, at, PendingChar);
        Caret = CheckedAdd(Caret, n);
        RawCaret = CheckedAdd(RawCaret, n);
        DisplayLength = CheckedAdd(DisplayLength, n - s);
        if (int64_t{MaxLength} - 6 >= DisplayLength && HasMaxLength && LinkCount < kMaxLinks) CanAddLink = true;
        d = 2;
    }
    DisplayText = RenderLinks(Text);
    RawLength = Len(Text);
    // The shown length follows the rendered text (a replaced link changes it by the
    // length of its name, which the step above has already taken into account).
    DisplayLength = Len(Shown());
    if (Alignment == 2) {
        // With the right edge fixed, the caret's cell moves by the size of the replaced character,
        // not of the typed one. Example: 10 bytes in 20 cells, Caret 4 in cell 14; putting a digit
        // over a pair gives 9 bytes, Caret 5 and cell 16.
        const int32_t e = ViewCaret + d;
        if (e < n)
            ViewCaret = ViewAfterMoveLeft();
        else if (e > VisibleChars)
            ViewCaret = ViewAfterMoveRight();
        else
            ViewCaret = e;
    } else {
        StepRight(n);
    }
}

// ---- keys --------------------------------------------------------------------------------------

void Tqo_Editor::KeyDown(uint16_t& key, uint32_t shift) {
    // A disabled field ignores every key, including those that would only run a callback such as
    // OnTab or OnEnter.
    if (!InputEnabled) return;
    switch (key) {
        case platform::VK_BACK: {
            if (DisplayLength < 1) return;
            const int32_t s = PrevCharSize(Caret);
            if (s == 0) return;
            Caret -= s;
            if (HasLinks) {
                // Example: "ab" and a link with a 10-byte name, caret at the end: Caret is 12 and
                // RawCaret 8. Backspace takes 10 from Caret and erases 6 bytes of Text, so both
                // carets end at 2.
                const int32_t cut = OnLink ? kMarkerBytes : s;
                EraseAt(Text, int64_t{RawCaret} - cut, cut);
                RawCaret = std::max(0, RawCaret - cut);
                DisplayText = RenderLinks(Text);
            } else {
                // Caret has already been moved back, so it is the start of the deleted character.
                EraseAt(Text, Caret, s);
                RawCaret = Caret;
            }
            DisplayLength -= s;
            RawLength = Len(Text);
            if (Alignment == 2) {
                if (ViewCaret < s) ViewCaret = ViewAfterMoveLeft();
            } else {
                ViewCaret = ViewCaret - s < 1 ? ViewAfterMoveLeft() : ViewCaret - s;
            }
            return;
        }
        case platform::VK_TAB:
            if (OnTab) OnTab(key, shift);
            return;
        case platform::VK_RETURN:
            if (OnEnter) OnEnter(key, shift);
            return;
        case platform::VK_ESCAPE: Clear(); return;
        case platform::VK_PRIOR:
            if (OnPageUp) OnPageUp(key, shift);
            return;
        case platform::VK_NEXT:
            if (OnPageDown) OnPageDown(key, shift);
            return;
        case platform::VK_END: CaretToEnd(); return;
        case platform::VK_HOME:
            Caret = 0;
            RawCaret = 0;
            // With the caret at 0, a text longer than the window shows its beginning, less one
            // byte if the window would end inside a pair. A shorter one puts the caret in front of
            // the text, at VisibleChars minus its length.
            if (Alignment == 2)
                ViewCaret = VisibleChars < DisplayLength ? ViewForHome() : VisibleChars - DisplayLength;
            else
                ViewCaret = 0;
            return;
        case platform::VK_LEFT: {
            const int32_t s = PrevCharSize(Caret);
            if (s == 0) return;
            // PrevCharSize has just set OnLink: one key press crosses a whole link, which is six
            // bytes in Text and the full name on screen.
            RawCaret -= OnLink ? kMarkerBytes : s;
            Caret -= s;
            StepLeft(s);
            return;
        }
        case platform::VK_RIGHT: {
            const int32_t s = NextCharSize(Caret);
            if (s == 0) return;
            RawCaret += OnLink ? kMarkerBytes : s;
            Caret += s;
            StepRight(s);
            return;
        }
        case platform::VK_INSERT: InsertMode = !InsertMode; return;
        case platform::VK_DELETE: {
            if (DisplayLength < 1) return;
            const int32_t s = NextCharSize(Caret);
            if (s == 0) return;
            if (!HasLinks)
                EraseAt(Text, Caret, s);
            else
                EraseAt(Text, RawCaret, OnLink ? kMarkerBytes : s);
            DisplayText = RenderLinks(Text);
            DisplayLength -= s;
            RawLength = Len(Text);
            // Deleting to the right leaves Caret alone, but right-aligned text closes the gap from
            // the left, so the caret's cell moves right by the deleted size.
            if (Alignment == 2) StepRight(s);
            return;
        }
        default: return;
    }
}

// ---- drawing -----------------------------------------------------------------------------------

int32_t Tqo_Editor::CaretX() const {
    // Right-aligned text measures back from its right edge: in cell VisibleChars the caret stands
    // exactly at TextX. Otherwise cells are counted forward from TextX.
    if (Alignment == 2)
        return Narrow<int32_t>(int64_t{TextX} - (int64_t{VisibleChars} - ViewCaret) * CellWidth);
    return Narrow<int32_t>(int64_t{TextX} + int64_t{ViewCaret} * CellWidth);
}

void Tqo_Editor::DrawCaret(int32_t ox, int32_t oy) {
    if (!CaretPhase) return;
    DrawMenuPictureRect(CaretPicture, CheckedAdd(ox, CaretX()), CheckedAdd(oy, TextY),
                        platform::Rect{0, 0, 1, CellHeight}, false);
}

void Tqo_Editor::DrawBackground(int32_t ox, int32_t oy) {
    // The picture starts 10 pixels left of the field. The mouse test in Draw uses the same offset,
    // so the two must change together.
    if (Picture != -1) DrawMenuPicture(Picture, Narrow<int32_t>(int64_t{ox} + Left - 10), CheckedAdd(oy, Top), true);
}

void Tqo_Editor::Paint() {
    const TPoint o = ParentOrigin();
    const ByteString& shown = Shown();
    // 1. The visible slice (1-based byte indexes).
    int64_t first = 0;
    int64_t last = 0;
    if (Alignment == 2) {
        last = int64_t{Caret} + VisibleChars - ViewCaret;
        const int64_t k = int64_t{Caret} - ViewCaret + 1;
        first = EndsChar(Narrow<int32_t>(k)) ? k : last - VisibleChars + 2;
    } else {
        first = int64_t{Caret} - ViewCaret + 1;
        const int64_t end = int64_t{Caret} - ViewCaret + VisibleChars;
        // If the window's last cell would hold only the first half of a pair, that byte is left
        // out. With Caret 21, ViewCaret 16 and 20 cells the slice is bytes 6 to 25, or 6 to 24 if
        // byte 25 starts a pair.
        last = EndsChar(Narrow<int32_t>(end)) ? end : first + VisibleChars - 2;
    }
    const ByteString slice = last >= first ? Copy1(shown, first, last - first + 1) : ByteString();
    // 2. The background picture.
    DrawBackground(o.X, o.Y);
    // 3. The prompt.
    if (!Caption.empty())
        DrawSizedText(FontSize, CheckedAdd(o.X, TextOffsetX), CheckedAdd(o.Y, TextOffsetY), 0, CaptionColor, 0, Width,
                      CellHeight, Caption, true);
    // 4. The text, then the links over it in yellow.
    if (!slice.empty()) {
        const int64_t sliceWidth = static_cast<int64_t>(slice.size()) * CellWidth;
        const int64_t x0 = Alignment == 2 ? TextX - sliceWidth : TextX;
        const int32_t sx = Narrow<int32_t>(o.X + x0);
        const int32_t sy = CheckedAdd(o.Y, TextY);
        DrawSizedText(FontSize, sx, sy, 0, FontColor, BackColor, Width, CellHeight, slice, true);
        // For a short right-aligned text first falls below 1: 5 bytes in 20 cells with the caret
        // at the end give -14. Link positions must be compared with the first byte that really
        // exists.
        const int64_t sliceFirst = std::max<int64_t>(first, 1);
        const int64_t sliceLast = sliceFirst + static_cast<int64_t>(slice.size()) - 1;
        for (int i = 0; i < LinkCount && HasLinks; ++i) {
            const rItemFocus& link = Links[i];
            const int64_t start = int64_t{link.Pos} + 1;
            const int64_t end = start + static_cast<int64_t>(link.Name.size()) - 1;
            if (end < sliceFirst || start > sliceLast) continue;
            // A link that is partly scrolled out is clipped to the slice. Example: a link on bytes
            // 3 to 12 with a slice from byte 6 draws 7 bytes of its name, from the fourth on, at
            // the slice's left end.
            const int64_t from = std::max(start, sliceFirst);
            const ByteString part = Copy1(link.Name, from - start + 1, std::min(end, sliceLast) - from + 1);
            const int64_t lx = o.X + x0 + (from - sliceFirst) * CellWidth;
            DrawSizedText(0, Narrow<int32_t>(lx), sy, 0, 0xFFE0, BackColor, Width, CellHeight, part, true);
        }
    }
    // 5. The caret.
    if (Focused) {
        const uint32_t now = UiTick();
        if (TickPassed(now, CaretBlinkTime, kCaretBlinkMs)) {
            CaretBlinkTime = now;
            CaretPhase = !CaretPhase;
        }
        DrawCaret(o.X, o.Y);
    }
}

void Tqo_Editor::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // An invisible field has already returned, so it can be neither drawn nor hovered. With a
    // picture, only its opaque pixels catch the mouse, and the area tested is the picture's rather
    // than the field's bounds.
    if (Picture == -1) {
        if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
        return;
    }
    const TPoint o = ParentOrigin();
    const int64_t x = int64_t{handler.MouseX} - (int64_t{o.X} + Left - 10);
    const int64_t y = int64_t{handler.MouseY} - (int64_t{o.Y} + Top);
    // The differences are computed in 64 bits; the range check makes the casts to int32_t
    // lossless.
    if (x >= 0 && y >= 0 && x <= INT32_MAX && y <= INT32_MAX &&
        MenuPictureOpaqueAt(Picture, static_cast<int32_t>(x), static_cast<int32_t>(y)))
        handler.SetHovered(this);
}

void Tqo_PasswdEditor::Paint() {
    const TPoint o = ParentOrigin();
    // One star per byte of Text, so a two-byte character shows as two stars. The mask is rebuilt
    // on each paint and needs no update when Text is edited.
    MaskedText.assign(Text.size(), '*');
    DrawBackground(o.X, o.Y);
    if (!MaskedText.empty()) {
        const int64_t w = static_cast<int64_t>(MaskedText.size()) * CellWidth;
        const int64_t x0 = Alignment == 2 ? TextX - w : TextX;
        DrawSizedText(FontSize, Narrow<int32_t>(o.X + x0), CheckedAdd(o.Y, TextY), 0, FontColor, BackColor, Width,
                      CellHeight, MaskedText, true);
    }
    if (Focused) {
        // Blinks by paint count: every sixth paint.
        if (++CaretBlinkTime > 5) {
            CaretBlinkTime = 0;
            CaretPhase = !CaretPhase;
        }
        DrawCaret(o.X, o.Y);
    }
}

}  // namespace qc
