/*
 * Supplies the behaviour of the second widget set: key handling for a text editor, picture
 * controls with text, a form dragged by the mouse, and the link functions of the base editor. The
 * editor keeps a caret in the text and a separate column in the visible window, and a key changes
 * the text and Caret first and the column last. Inserting a link ends by sending the editor a
 * caret key, so the same path brings the view up to date. Text is measured in bytes, 8 pixels each
 * where a picture shows it.
 */
#include "ui/b_widgets.h"

#include "base/errors.h"
#include "ui/menu_handler.h"

namespace qc {

// ---- TRud_Editor --------------------------------------------------------------------------------

TRud_Editor::TRud_Editor(Tqo_GrBasic* parent) : Tqo_Editor(parent) {
    Alignment = 0;
    Numeric = 0;
    SetFontSize(0);
    FontColor = 0xFFFF;
    BackColor = 0;
    CaptionColor = 0x07E0;
    InsertMode = true;
    CaretPicture = MenuPictureIndex("crt001");
}

// KeyDown changes Caret before calling this. The column just steps left while there is room, and
// otherwise the view is worked out anew. Alignments other than 0 and 2 leave the column alone.
void TRud_Editor::ViewLeft(int32_t n) {
    if (Alignment == 0)
        ViewCaret = ViewCaret < 1 ? ViewAfterMoveLeft() : ViewCaret - n;
    else if (Alignment == 2)
        ViewCaret = ViewCaret < n ? ViewAfterMoveLeft() : ViewCaret - n;
}

void TRud_Editor::ViewRight(int32_t n) {
    // With 20 visible columns and the caret in column 19, a two-byte character would end at 21, so
    // the view is worked out anew. The sum is 64-bit so that it cannot overflow.
    if (Alignment == 0)
        ViewCaret = int64_t{ViewCaret} + n > VisibleChars ? ViewAfterMoveRight() : ViewCaret + n;
    else if (Alignment == 2)
        ViewCaret = ViewCaret < VisibleChars ? ViewCaret + n : ViewAfterMoveRight();
}

// Keys are Windows virtual-key codes. A character may take more than one byte, so steps and
// deletions use its size, and a size of 0 means there is nothing on that side of the caret.
void TRud_Editor::KeyDown(uint16_t& key, uint32_t shift) {
    if (!InputEnabled) return;
    auto erase = [this](int32_t at, int32_t n) {
        // Erasing from beyond the end of the string would throw, so such a position returns false
        // and the caller leaves lengths and caret unchanged.
        if (at < 0 || static_cast<std::size_t>(at) > Text.size()) return false;
        Text.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
        return true;
    };
    switch (key) {
        case 8: {
            if (DisplayLength <= 0) break;
            const int32_t s = PrevCharSize(Caret);
            if (s == 0 || !erase(Caret - s, s)) break;
            DisplayLength -= s;
            Caret -= s;
            // Right-aligned text is fixed at its right end, so removing a character before the
            // caret keeps the column, unless fewer than s columns remain to its left.
            if (Alignment == 0)
                ViewLeft(s);
            else if (Alignment == 2 && ViewCaret < s)
                ViewCaret = ViewAfterMoveLeft();
            break;
        }
        case 13:
            if (OnEnter) OnEnter(key, shift);
            break;
        case 27: Clear(); break;
        case 35:
            Caret = DisplayLength;
            if (Alignment == 0)
                ViewCaret = DisplayLength < VisibleChars ? DisplayLength : ViewForEnd();
            else if (Alignment == 2)
                ViewCaret = VisibleChars;
            break;
        case 36:
            Caret = 0;
            if (Alignment == 0)
                ViewCaret = 0;
            else if (Alignment == 2)
                ViewCaret = VisibleChars < DisplayLength ? ViewForHome() : VisibleChars - DisplayLength;
            break;
        case 37: {
            const int32_t s = PrevCharSize(Caret);
            if (s == 0) break;
            Caret -= s;
            ViewLeft(s);
            break;
        }
        case 39: {
            const int32_t s = NextCharSize(Caret);
            if (s == 0) break;
            Caret += s;
            ViewRight(s);
            break;
        }
        case 45: InsertMode = !InsertMode; break;
        case 46: {
            if (DisplayLength <= 0) break;
            const int32_t s = NextCharSize(Caret);
            if (s == 0 || !erase(Caret, s)) break;
            DisplayLength -= s;
            if (Alignment == 0) {
                if (int64_t{ViewCaret} + s > VisibleChars) ViewCaret = ViewAfterMoveRight();
            } else if (Alignment == 2) {
                // What follows the caret got shorter, so in right-aligned text the caret moves
                // right: 6 bytes in 20 columns with the caret at 14 become 5 bytes with it at 15.
                ViewRight(s);
            }
            break;
        }
        default: break;
    }
}

// ---- TRud_Image ---------------------------------------------------------------------------------

void TRud_Image::Paint() {
    const TPoint p = ScreenPos();
    DrawMenuPicture(Picture, p.X, p.Y, false);
}

// ---- TB_Image -----------------------------------------------------------------------------------

TB_Image::TB_Image(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    Enabled = true;
    BackColor = 0;
    FontColor = 0x0841;
    Picture = -1;
}

void TB_Image::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    Tqo_GrBasic::SetBounds(left, top, width, height);
    // The picture is cropped from its top left corner to the control's size. Any other SourceRect
    // has to be set after this call, which overwrites it.
    SourceRect = platform::Rect{0, 0, Width, Height};
}

// The text position is worked out here and not in Draw, so bounds, TextAlign and TextHeight must
// be set first, and the text set again after a move. Five bytes are 40 wide and, centred in a
// width of 100, start 30 from the left.
void TB_Image::SetText(const ByteString& text) {
    Text = text;
    TextWidth = CheckedMul(Narrow<int32_t>(text.size()), 8);
    // Measured from the parent's client origin, where the picture is drawn too.
    const TPoint p = ScreenPos();
    TextY = CheckedAdd(p.Y, CheckedSub(Height, TextHeight) / 2);
    switch (TextAlign) {
        case 0: TextX = p.X; break;
        case 1: TextX = CheckedAdd(p.X, CheckedSub(Width, TextWidth) / 2); break;
        case 2: TextX = CheckedSub(CheckedAdd(p.X, Width), TextWidth); break;
        default: break;
    }
}

void TB_Image::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (Enabled && OnPress) OnPress(Tag, x);
}

void TB_Image::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    if (Enabled && OnRelease) OnRelease(Tag, x);
}

void TB_Image::Draw(Tqo_MenuHandler& handler) {
    // Returns before the hover test, so a control without a picture never becomes the hovered one.
    if (!Visible || Picture < 0) return;
    const TPoint p = ScreenPos();
    DrawMenuPictureRect(Picture, p.X, p.Y, SourceRect, true);
    if (!Text.empty())
        DrawSizedText(0, TextX, TextY, 0, FontColor, BackColor, TextWidth, TextHeight, Text, true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

// ---- Tzil_FloatForm -----------------------------------------------------------------------------

void Tzil_FloatForm::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Movable) return;
    // Differences are taken in 64 bits so that extreme coordinates cannot wrap into the form.
    const int64_t dx = int64_t{x} - Left, dy = int64_t{y} - Top;
    if (dx < 0 || dy < 0 || dx >= Width || dy >= Height) return;
    Dragging = true;
    GrabX = static_cast<int32_t>(dx);
    GrabY = static_cast<int32_t>(dy);
}

void Tzil_FloatForm::MouseUp(uint32_t shift, int32_t x, int32_t y) { Dragging = false; }

// Keeps the grabbed point under the mouse: a press at x 130 on a form at Left 100 stores 30, and
// dragging to 180 puts Left at 150.
void Tzil_FloatForm::MouseDrag(uint32_t shift, int32_t x, int32_t y) {
    if (!Dragging) return;
    SetLeft(CheckedSub(x, GrabX));
    SetTop(CheckedSub(y, GrabY));
}

// ---- editor links -------------------------------------------------------------------------------

void Tqo_Editor::InsertLink(const ByteString& marker) {
    // A text that exactly reaches the limit is accepted: with MaxLength 50 and 40 bytes present, a
    // marker of 10 fits and one of 11 does not.
    const bool refused = HasMaxLength && int64_t{MaxLength} < static_cast<int64_t>(Text.size() + marker.size());
    if (refused) {
        CanAddLink = false;
    } else {
        const std::size_t at = std::min(static_cast<std::size_t>(std::max(RawCaret, 0)), Text.size());
        Text.insert(at, marker);
    }
    // Must be chosen before RawLength is updated, since the comparison asks whether the caret
    // stood at the old end: End (35) follows the text there, and the right arrow (39) steps over
    // one item elsewhere.
    uint16_t key = RawCaret == RawLength ? 35 : 39;
    DisplayText = RenderLinks(Text);
    if (refused) CanAddLink = false;  // the caller learns the marker did not fit
    DisplayLength = Narrow<int32_t>(Shown().size());
    RawLength = Narrow<int32_t>(Text.size());
    // Comes last because the key handling relies on the new DisplayLength.
    KeyDown(key, 0);
}

// The Data blocks follow the count byte in link order with nothing between them; an editor without
// links gives a single zero byte.
ByteString GetEditorItemLinks(const Tqo_Editor& editor) {
    // The count byte says how many link blocks follow, so both stop at the editor's limit.
    const int n = std::min<int>(editor.LinkCount, Tqo_Editor::kMaxLinks);
    ByteString out(1, static_cast<char>(n));
    for (int i = 0; i < n; ++i)
        for (uint8_t b : editor.Links[static_cast<std::size_t>(i)].Data) out.push_back(static_cast<char>(b));
    return out;
}

}  // namespace qc
