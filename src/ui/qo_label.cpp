/*
 * Works out text offsets when a property changes and adds them to the parent's origin and the
 * label's own position at each paint. Tqo_Label gets them from Measure and SetAlignment,
 * Tqo_FixedLabel from its cell size through Realign. Code that writes the size or caption fields
 * directly bypasses this and has to bring the offsets up to date itself. Both kinds share
 * BlinkStep, which advances the label's blink state as a side effect of painting.
 */
#include "ui/qo_label.h"

#include <algorithm>

#include "base/errors.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

constexpr uint32_t kBlinkMs = 250;

// Blink step and colour of a paint.
uint16_t BlinkStep(bool blink, bool& phase, uint32_t& time, uint16_t fontColor, uint16_t blinkColor) {
    // The phase turns at most once per paint, however long ago the last one was. It stands still
    // while blinking is off, so a label switched on again resumes with the phase it had.
    if (blink) {
        const uint32_t now = UiTick();
        if (TickPassed(now, time, kBlinkMs)) {
            time = now;
            phase = !phase;
        }
    }
    return blink && phase ? blinkColor : fontColor;
}

}  // namespace

uint16_t BlinkColorOf(uint16_t fontColor) {
    const uint32_t r = fontColor >> 11;
    const uint32_t g5 = (fontColor >> 6) & 0x1F;  // the top 5 of the 6 green bits
    const uint32_t b = fontColor & 0x1F;
    // Pure red 0xF800 (r 31, g5 0, b 0) becomes pure blue 0x001F. Blue is doubled because the
    // green field has six bits: 31 gives 62, which still fits.
    const uint16_t swapped = static_cast<uint16_t>((g5 << 11) + ((2 * b) << 5) + r);
    // Unchanged means that the three levels match and the low green bit is 0, as in 0x8410 (16,
    // 16, 16), which becomes 0xFA1F below. Black stays 0, so black text shows no blink.
    if (swapped != fontColor) return swapped;
    return static_cast<uint16_t>((std::min<uint32_t>(31, 2 * g5) << 11) + (b << 5) + std::min<uint32_t>(31, 2 * r));
}

// ---- Tqo_Label ------------------------------------------------------------------------------------

Tqo_Label::Tqo_Label(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    BackColor = 0xFFFF;
    Transparent = true;
}

void Tqo_Label::Measure() {
    int32_t w = 0;
    int32_t cw = 0;
    int32_t ch = 0;
    if (!FontCellOf(FontSize, cw, ch)) return;  // another code leaves the values as they were
    // A failed width measurement keeps the old width, while the height still follows the font
    // cell.
    if (MeasureSizedText(FontSize, Caption, Style, w)) TextWidth = w;
    TextHeight = ch;
}

void Tqo_Label::SetCaption(const ByteString& text) {
    if (text == Caption) return;
    Caption = text;
    Measure();
    SetAlignment(Alignment);
    if (AutoSize) {
        Width = TextWidth;
        Height = TextHeight;
    }
}

void Tqo_Label::SetFontSize(uint8_t code) {
    if (code == FontSize) return;
    FontSize = code;
    Measure();
    // The size is stored before SetAlignment because that reads Height; a label sized to its text
    // then gets a vertical offset of 0.
    if (AutoSize) {
        Width = TextWidth;
        Height = TextHeight;
    }
    SetAlignment(Alignment);
}

void Tqo_Label::SetAutoSize(bool flag) {
    AutoSize = flag;
    if (!flag) return;
    Measure();
    Width = TextWidth;
    Height = TextHeight;
    SetAlignment(Alignment);
}

void Tqo_Label::SetAlignment(uint8_t code) {
    Alignment = code;
    // A label 20 high with text 15 high gets (20 - 15) / 2 = 2; text at least as high as the label
    // starts at its top.
    TextOffsetY = TextHeight < Height ? CheckedSub(Height, TextHeight) / 2 : 0;
    // Only left alignment is used by the game; other codes keep the horizontal offset.
    if (code == 0) TextOffsetX = 0;
}

void Tqo_Label::SetLeft(int32_t v) {
    Tqo_GrBasic::SetLeft(v);
    SetAlignment(Alignment);
}

void Tqo_Label::SetTop(int32_t v) {
    Tqo_GrBasic::SetTop(v);
    SetAlignment(Alignment);
}

void Tqo_Label::MoveTo(int32_t x, int32_t y) {
    Left = x;
    Top = y;
    // With AutoSize on, this measures and sizes the label afresh; with it off, only the position
    // changes.
    SetAutoSize(AutoSize);
}

void Tqo_Label::SetFontColor(uint16_t v) {
    if (v == FontColor) return;
    FontColor = v;
    UpdateBlinkColor();
}

void Tqo_Label::SetBackColor(uint16_t v) {
    if (v == BackColor) return;
    BackColor = v;
    UpdateBlinkColor();
}

void Tqo_Label::Paint() {
    const uint16_t colour = BlinkStep(Blink, BlinkPhase, BlinkTime, FontColor, BlinkColor);
    const TPoint o = ParentOrigin();
    const int32_t x = CheckedAdd(o.X, CheckedAdd(Left, TextOffsetX));
    const int32_t y = CheckedAdd(o.Y, CheckedAdd(Top, TextOffsetY));
    DrawSizedText(FontSize, x, y, Style, colour, BackColor, TextWidth, TextHeight, Caption, Transparent);
}

void Tqo_Label::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

// ---- Tqo_FixedLabel -----------------------------------------------------------------------------

Tqo_FixedLabel::Tqo_FixedLabel(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    SetFontSize(0);
    RealignOnChange = true;
    Alignment = 0;
    BackColor = 0xFFFF;
    Transparent = true;
}

void Tqo_FixedLabel::SetAlignment(uint8_t code) {
    Alignment = code;
    // Each byte counts as one cell. Five bytes of 8 pixels are 40 wide, so in a Width of 100
    // centred text starts at 30 and right-aligned text at 60. With these two codes, text wider
    // than the label gets a negative offset and starts left of it.
    const int32_t textWidth = CheckedMul(Narrow<int32_t>(Caption.size()), CellWidth);
    TextOffsetY = CellHeight < Height ? CheckedSub(Height, CellHeight) / 2 : 0;
    switch (code) {
        case 0: TextOffsetX = 0; break;
        case 1: TextOffsetX = CheckedSub(Width, textWidth) / 2; break;
        case 2: TextOffsetX = CheckedSub(Width, textWidth); break;
        default: break;
    }
}

void Tqo_FixedLabel::SetCaption(const ByteString& text) {
    if (text == Caption) return;
    Caption = text;
    Realign();
}

void Tqo_FixedLabel::SetFontSize(uint8_t code) {
    FontSize = code;
    FontCellOf(code, CellWidth, CellHeight);
    Realign();
}

void Tqo_FixedLabel::SetLeft(int32_t v) {
    Tqo_GrBasic::SetLeft(v);
    Realign();
}

void Tqo_FixedLabel::SetTop(int32_t v) {
    Tqo_GrBasic::SetTop(v);
    Realign();
}

void Tqo_FixedLabel::SetFontColor(uint16_t v) {
    if (v == FontColor) return;
    FontColor = v;
    UpdateBlinkColor();
}

void Tqo_FixedLabel::SetBackColor(uint16_t v) {
    if (v == BackColor) return;
    BackColor = v;
    UpdateBlinkColor();
}

void Tqo_FixedLabel::Paint() {
    const uint16_t colour = BlinkStep(Blink, BlinkPhase, BlinkTime, FontColor, BlinkColor);
    const TPoint o = ParentOrigin();
    const int32_t x = CheckedAdd(o.X, CheckedAdd(Left, TextOffsetX));
    const int32_t y = CheckedAdd(o.Y, CheckedAdd(Top, TextOffsetY));
    DrawSizedText(FontSize, x, y, 0, colour, BackColor, Width, CellHeight, Caption, Transparent);
}

void Tqo_FixedLabel::Draw(Tqo_MenuHandler& handler) {
    if (Visible) Paint();
}

// ---- TMav_Label and TB_Label ------------------------------------------------------------------------

void TMav_Label::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void TMav_Label::DrawHint() {
    const TPoint p = ScreenPos();
    // Allows 8 pixels per byte and a margin of 2 on either side, whatever the label's own font
    // size: ten bytes give 84.
    const int32_t boxWidth = CheckedAdd(CheckedMul(Narrow<int32_t>(Hint.size()), 8), 4);
    FillUiRect(platform::Rect{p.X, CheckedAdd(p.Y, 20), CheckedAdd(p.X, boxWidth), CheckedAdd(p.Y, 39)}, 0xFFE0);
    DrawSizedText(0, CheckedAdd(p.X, 2), CheckedAdd(p.Y, 22), 0, 0x0841, 0, boxWidth, 19, Hint, true);
}

void TB_Label::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    // OnClick is tested because calling an empty std::function throws.
    if (Enabled && OnClick) OnClick(Tag, x);
}

}  // namespace qc
