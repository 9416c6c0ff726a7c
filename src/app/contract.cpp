/*
 * Shows the agreement text in a modal window and reports whether the player went on or cancelled.
 * ShowAgreement picks the text file, loads it into a TForm2 and runs ShowModal, which repaints and
 * feeds input to the form until a modal result is set. Layout, painting and hit testing derive
 * their rectangles from the same few geometry methods, so what is drawn is also what reacts to the
 * mouse. The scroll position lives in the memo's TopLine and LeftOffset, which must be clamped
 * again whenever the window size, the lines or their measured width change.
 */
#include "app/contract.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "app/main_window.h"
#include "engine/archive/data_root.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/util/word_filter.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/opencc_map.h"
#include "platform/vk.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"

namespace qc {

namespace {

// The system colours of a classic dialog, in RGB565.
constexpr uint16_t kFace = 0xC618;        // button face (192, 192, 192)
constexpr uint16_t kHighlight = 0xFFFF;   // 3D highlight
constexpr uint16_t kShadow = 0x8410;      // 3D shadow (128, 128, 128)
constexpr uint16_t kDarkShadow = 0x0000;  // 3D dark shadow
constexpr uint16_t kWindow = 0xFFFF;      // memo background
constexpr uint16_t kWindowText = 0x0000;  // memo and caption text
constexpr uint16_t kTrack = 0xE71C;       // scroll bar track (224, 224, 224)

// The thumb is never shorter than this, and a track no longer than this shows no thumb at all.
constexpr int32_t kMinThumb = 8;
// A horizontal arrow click moves the text by one half-width character.
constexpr int32_t kHorizontalStep = 8;
// Lines are drawn without wrapping: the memo scrolls sideways instead.
constexpr int32_t kNoWrap = INT32_MAX / 2;

// Right and bottom edges are outside, so the memo and the panel below it, which share an edge,
// never both claim a pixel.
bool Contains(const platform::Rect& r, int32_t x, int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// Callers add and subtract in 64 bits and narrow only here, so large offsets cannot wrap. A range
// with hi below lo collapses to lo, because std::clamp is undefined for a reversed range.
int32_t Clamp64(int64_t v, int32_t lo, int32_t hi) {
    if (hi < lo) hi = lo;
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

void Fill(platform::Surface& s, int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t c) {
    s.FillRect(platform::Rect{left, top, right, bottom}, c);
}

// A raised (or, pressed, sunken) 3D frame of two pixels inside `r`.
void Frame3D(platform::Surface& s, const platform::Rect& r, bool sunken) {
    // The light pair goes on the top and left edges and the dark pair on the bottom and right;
    // sunken swaps the two pairs. The dark edges are drawn later and so own the top right and
    // bottom left corners.
    const uint16_t outerLight = sunken ? kDarkShadow : kHighlight;
    const uint16_t outerDark = sunken ? kHighlight : kDarkShadow;
    const uint16_t innerLight = sunken ? kShadow : kFace;
    const uint16_t innerDark = sunken ? kFace : kShadow;
    Fill(s, r.Left, r.Top, r.Right, r.Top + 1, outerLight);
    Fill(s, r.Left, r.Top, r.Left + 1, r.Bottom, outerLight);
    Fill(s, r.Left, r.Bottom - 1, r.Right, r.Bottom, outerDark);
    Fill(s, r.Right - 1, r.Top, r.Right, r.Bottom, outerDark);
    Fill(s, r.Left + 1, r.Top + 1, r.Right - 1, r.Top + 2, innerLight);
    Fill(s, r.Left + 1, r.Top + 1, r.Left + 2, r.Bottom - 1, innerLight);
    Fill(s, r.Left + 1, r.Bottom - 2, r.Right - 1, r.Bottom - 1, innerDark);
    Fill(s, r.Right - 2, r.Top + 1, r.Right - 1, r.Bottom - 1, innerDark);
}

// A small black triangle centred in `r`, pointing up, down, left or right.
enum class Arrow { Up, Down, Left, Right };
void PaintArrow(platform::Surface& s, const platform::Rect& r, Arrow a) {
    const int32_t cx = r.Left + static_cast<int32_t>(r.Width() / 2);
    const int32_t cy = r.Top + static_cast<int32_t>(r.Height() / 2);
    // Four strips of width 1, 3, 5 and 7 starting at the tip. For Up the tip is at cy - 2 and the
    // base at cy + 1; Down draws the same rows from the other end, and Left and Right do this with
    // columns.
    for (int32_t i = 0; i < 4; ++i) {
        switch (a) {
            case Arrow::Up: Fill(s, cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i, kDarkShadow); break;
            case Arrow::Down: Fill(s, cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i, kDarkShadow); break;
            case Arrow::Left: Fill(s, cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1, kDarkShadow); break;
            case Arrow::Right: Fill(s, cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1, kDarkShadow); break;
        }
    }
}

// The dotted rectangle of the focused button.
void FocusRect(platform::Surface& s, const platform::Rect& r) {
    // Every second pixel is set, which gives the dots without a pattern brush.
    for (int32_t x = r.Left; x < r.Right; x += 2) {
        s.SetPixel(x, r.Top, kDarkShadow);
        s.SetPixel(x, r.Bottom - 1, kDarkShadow);
    }
    for (int32_t y = r.Top; y < r.Bottom; y += 2) {
        s.SetPixel(r.Left, y, kDarkShadow);
        s.SetPixel(r.Right - 1, y, kDarkShadow);
    }
}

}  // namespace

// The source text is simplified Chinese in GBK. The character map works on UTF-8, so the other
// locale needs a conversion there and back.
ByteString AgreementDisplayText(const ByteString& text) {
    if (SimplifiedLocale()) return text;
    return platform::Utf8ToGbk(platform::MapSimplifiedToTraditional(platform::GbkToUtf8(text)));
}

// Captions come first, then the layout; until SetWindowSize runs the panel, the buttons and the
// memo have no bounds from this form.
TForm2::TForm2() {
    FormCreate();
    SetWindowSize(platform::Display::kWidth, platform::Display::kHeight);
}

void TForm2::FormCreate() {
    button1_.Caption = AgreementDisplayText("同意");
    button2_.Caption = AgreementDisplayText("不同意");
}

void TForm2::SetWindowSize(int32_t width, int32_t height) {
    // The window is drawn on the 800x600 back surface; a size outside it is clamped, and
    // a lower bound keeps the panel, both buttons and the scroll bars in place.
    width_ = std::clamp(width, 160, platform::Display::kWidth);
    height_ = std::clamp(height, 160, platform::Display::kHeight);
    // The panel takes a strip of fixed height at the bottom and the memo gets everything above it,
    // so only the memo grows with the window.
    panel_ = platform::Rect{0, height_ - kPanelHeight, width_, height_};
    const int32_t panelWidth = static_cast<int32_t>(panel_.Width());
    // The button positions are fractions of the panel width while their sizes stay fixed: at a
    // width of 800 they start at 270 and 464.
    const int32_t left1 = panelWidth * 27 / 80;
    const int32_t left2 = panelWidth * 29 / 50;
    const int32_t top = panel_.Top + kButtonTop;
    button1_.Bounds = platform::Rect{left1, top, left1 + 61, top + 20};
    button2_.Bounds = platform::Rect{left2, top, left2 + 60, top + 20};
    memo_.Bounds = platform::Rect{0, 0, width_, panel_.Top};
    // Scrolling by nothing clamps the old position to the new size; a taller memo has a smaller
    // last top line.
    ScrollLines(0);
    ScrollPixels(0);
}

// A missing file counts as loaded with no text. A file that exists but cannot be read throws
// ReadError, so failure never comes back as false.
bool TForm2::LoadAgreementText(const std::filesystem::path& path) {
    if (!platform::FileExists(path)) return true;
    const auto bytes = platform::ReadWholeFile(path);
    if (!bytes) throw ReadError("cannot read the agreement text");
    AppendAgreementBytes(*bytes);
    return true;
}

// Lines are split while still scrambled, then each is unscrambled and only then converted, since
// the conversion needs readable GBK. Calling this twice appends to the earlier lines.
void TForm2::AppendAgreementBytes(std::string_view bytes) {
    const uint8_t key = WordLineKey();
    ForEachTextLine(bytes, [this, key](std::string_view line) {
        AddLine(AgreementDisplayText(UnscrambleLine(ByteString(line), key)));
    });
}

void TForm2::AddLine(const ByteString& line) {
    memo_.Lines.push_back(line);
    // Without a renderer yet the width is taken from the small font's fixed cells.
    const int64_t w = ChineseRenderer() ? ChineseRenderer()->TextWidth(line, 0) : int64_t{8} * static_cast<int64_t>(line.size());
    // Keeps a running maximum, which sets the horizontal scroll range. The cap stays below
    // kNoWrap, the width handed to the renderer.
    memo_.WidestLine = std::max(memo_.WidestLine, Clamp64(w, 0, INT32_MAX / 4));
}

// The memo's inside without its border, less one bar's thickness on the right and at the bottom.
// The std::max calls turn a memo that is too small into an empty rectangle instead of one with
// negative size. Both scroll bars are placed from this result.
platform::Rect TForm2::TextArea() const {
    const platform::Rect& b = memo_.Bounds;
    return platform::Rect{b.Left + kBorder, b.Top + kBorder, std::max(b.Left + kBorder, b.Right - kBorder - kBarSize),
                          std::max(b.Top + kBorder, b.Bottom - kBorder - kBarSize)};
}

// Exactly as tall as the text, so the corner square below it belongs to neither bar.
platform::Rect TForm2::VerticalBar() const {
    const platform::Rect t = TextArea();
    return platform::Rect{t.Right, t.Top, t.Right + kBarSize, t.Bottom};
}

platform::Rect TForm2::HorizontalBar() const {
    const platform::Rect t = TextArea();
    return platform::Rect{t.Left, t.Bottom, t.Right, t.Bottom + kBarSize};
}

// Counts whole lines only. The minimum of 1 keeps Page Up and Page Down moving even when less than
// one line fits.
int32_t TForm2::VisibleLines() const { return std::max<int32_t>(1, static_cast<int32_t>(TextArea().Height() / kLineHeight)); }

// The last page ends on the last line: 100 lines with 30 visible give 70. A text that fits gives
// 0, which also turns the vertical thumb off.
int32_t TForm2::MaxTopLine() const {
    return Clamp64(static_cast<int64_t>(memo_.Lines.size()) - VisibleLines(), 0, INT32_MAX);
}

// Leaves a margin on both sides of the widest line, so its end can be scrolled fully into view.
int32_t TForm2::MaxLeftOffset() const {
    return Clamp64(int64_t{memo_.WidestLine} + 2 * kTextMargin - TextArea().Width(), 0, INT32_MAX);
}

// Relative scrolling goes through here, and clamping makes an oversized step stop at the first or
// last page. A delta of 0 just restores the range.
void TForm2::ScrollLines(int64_t delta) { memo_.TopLine = Clamp64(int64_t{memo_.TopLine} + delta, 0, MaxTopLine()); }

void TForm2::ScrollPixels(int64_t delta) {
    memo_.LeftOffset = Clamp64(int64_t{memo_.LeftOffset} + delta, 0, MaxLeftOffset());
}

// The thumb's share of the track equals the visible share of the text, and its position maps
// TopLine onto the remaining travel. With a track of 200, 100 lines and 20 visible, the thumb is
// 40 long, the travel is 160 and TopLine 40 of 80 puts it 80 past the start.
TForm2::ThumbGeometry TForm2::VerticalThumb() const {
    ThumbGeometry g;
    const platform::Rect bar = VerticalBar();
    g.start = bar.Top + kBarSize;
    g.length = static_cast<int32_t>(std::max<int64_t>(0, bar.Height() - 2 * kBarSize));
    const int64_t maxTop = MaxTopLine();
    const int64_t count = static_cast<int64_t>(memo_.Lines.size());
    // Returns with shown still unset when nothing scrolls. Past this check the line count and
    // maxTop are both above zero, so the divisions below are defined.
    if (maxTop <= 0 || g.length <= kMinThumb) return g;
    g.thumbLen = Clamp64(int64_t{g.length} * VisibleLines() / count, kMinThumb, g.length);
    const int64_t travel = g.length - g.thumbLen;
    if (travel <= 0) return g;
    g.shown = true;
    g.thumbPos = g.start + static_cast<int32_t>(travel * memo_.TopLine / maxTop);
    return g;
}

// The same mapping as VerticalThumb, counted in pixels of text width instead of lines.
TForm2::ThumbGeometry TForm2::HorizontalThumb() const {
    ThumbGeometry g;
    const platform::Rect bar = HorizontalBar();
    g.start = bar.Left + kBarSize;
    g.length = static_cast<int32_t>(std::max<int64_t>(0, bar.Width() - 2 * kBarSize));
    const int64_t maxLeft = MaxLeftOffset();
    const int64_t content = int64_t{memo_.WidestLine} + 2 * kTextMargin;
    if (maxLeft <= 0 || g.length <= kMinThumb || content <= 0) return g;
    g.thumbLen = Clamp64(int64_t{g.length} * TextArea().Width() / content, kMinThumb, g.length);
    const int64_t travel = g.length - g.thumbLen;
    if (travel <= 0) return g;
    g.shown = true;
    g.thumbPos = g.start + static_cast<int32_t>(travel * memo_.LeftOffset / maxLeft);
    return g;
}

// The arrow boxes are tested before the thumb because the track lies between them. A track without
// a thumb answers None, so clicking it does nothing, and so does the corner square between the
// bars.
TForm2::Part TForm2::HitTest(int32_t x, int32_t y) const {
    if (Contains(button1_.Bounds, x, y)) return Part::Button1;
    if (Contains(button2_.Bounds, x, y)) return Part::Button2;
    const platform::Rect vb = VerticalBar();
    if (Contains(vb, x, y)) {
        if (y < vb.Top + kBarSize) return Part::VUp;
        if (y >= vb.Bottom - kBarSize) return Part::VDown;
        const ThumbGeometry g = VerticalThumb();
        if (!g.shown) return Part::None;
        if (y < g.thumbPos) return Part::VPageUp;
        if (y >= g.thumbPos + g.thumbLen) return Part::VPageDown;
        return Part::VThumb;
    }
    const platform::Rect hb = HorizontalBar();
    if (Contains(hb, x, y)) {
        if (x < hb.Left + kBarSize) return Part::HLeft;
        if (x >= hb.Right - kBarSize) return Part::HRight;
        const ThumbGeometry g = HorizontalThumb();
        if (!g.shown) return Part::None;
        if (x < g.thumbPos) return Part::HPageLeft;
        if (x >= g.thumbPos + g.thumbLen) return Part::HPageRight;
        return Part::HThumb;
    }
    if (Contains(TextArea(), x, y)) return Part::Text;
    return Part::None;
}

// The inverse of the thumb geometry: it turns a pointer position into a scroll position. The
// geometry is computed afresh on each move, so no old track length is used.
void TForm2::DragThumb(int32_t x, int32_t y) {
    if (pressed_ == Part::VThumb) {
        const ThumbGeometry g = VerticalThumb();
        const int64_t travel = int64_t{g.length} - g.thumbLen;
        if (!g.shown || travel <= 0) return;
        // Subtracting grab_ keeps the point first gripped under the pointer; without it the thumb
        // would jump to put its top there. The clamp lets the pointer leave the track in either
        // direction.
        const int64_t offset = std::clamp<int64_t>(int64_t{y} - grab_ - g.start, 0, travel);
        // Adding half the divisor rounds to the nearest line. With a travel of 160 and a last top
        // line of 80, offset 81 gives (12960 + 160) / 320 = 41, where plain division would give
        // 40.
        memo_.TopLine = Clamp64((offset * MaxTopLine() * 2 + travel) / (2 * travel), 0, MaxTopLine());
    } else if (pressed_ == Part::HThumb) {
        const ThumbGeometry g = HorizontalThumb();
        const int64_t travel = int64_t{g.length} - g.thumbLen;
        if (!g.shown || travel <= 0) return;
        const int64_t offset = std::clamp<int64_t>(int64_t{x} - grab_ - g.start, 0, travel);
        memo_.LeftOffset = Clamp64((offset * MaxLeftOffset() * 2 + travel) / (2 * travel), 0, MaxLeftOffset());
    }
}

// A left press is remembered in pressed_ until the left release. Scroll parts act at once on the
// press, the thumbs follow the moves in between, and the buttons wait for the release.
void TForm2::HandleInput(const platform::InputEvent& e) {
    using Kind = platform::InputEvent::Kind;
    switch (e.kind) {
        case Kind::Quit:
            // Closing the window is not agreeing.
            modalResult_ = mrCancel;
            break;
        case Kind::MouseDown: {
            if (e.button != platform::MouseButton::Left) break;
            pressed_ = HitTest(e.x, e.y);
            pressedInside_ = true;
            switch (pressed_) {
                // focus_ is 0 for the second button, 1 for the first and 2 for the text; Tab,
                // Enter and Paint rely on these numbers.
                case Part::Button1: focus_ = 1; break;
                case Part::Button2: focus_ = 0; break;
                case Part::VUp: ScrollLines(-1); break;
                case Part::VDown: ScrollLines(1); break;
                case Part::VPageUp: ScrollLines(-VisibleLines()); break;
                case Part::VPageDown: ScrollLines(VisibleLines()); break;
                case Part::HLeft: ScrollPixels(-kHorizontalStep); break;
                case Part::HRight: ScrollPixels(kHorizontalStep); break;
                case Part::HPageLeft: ScrollPixels(-TextArea().Width()); break;
                case Part::HPageRight: ScrollPixels(TextArea().Width()); break;
                // Stores how far into the thumb the press landed; DragThumb needs it for the whole
                // drag.
                case Part::VThumb: grab_ = e.y - VerticalThumb().thumbPos; break;
                case Part::HThumb: grab_ = e.x - HorizontalThumb().thumbPos; break;
                case Part::Text: focus_ = 2; break;
                case Part::None: break;
            }
            break;
        }
        case Kind::MouseMove:
            if (pressed_ == Part::VThumb || pressed_ == Part::HThumb) {
                DragThumb(e.x, e.y);
            } else if (pressed_ == Part::Button1) {
                // Affects the drawing only: the button rises when the pointer slides off and sinks
                // when it returns. The click itself is decided from the release position.
                pressedInside_ = Contains(button1_.Bounds, e.x, e.y);
            } else if (pressed_ == Part::Button2) {
                pressedInside_ = Contains(button2_.Bounds, e.x, e.y);
            }
            break;
        case Kind::MouseUp: {
            if (e.button != platform::MouseButton::Left) break;
            // The press is ended before any click runs, whatever the outcome, so no part stays
            // held after the release.
            const Part was = pressed_;
            pressed_ = Part::None;
            // A button clicks when the press and the release are both on it.
            if (was == Part::Button1 && Contains(button1_.Bounds, e.x, e.y)) Button1Click();
            if (was == Part::Button2 && Contains(button2_.Bounds, e.x, e.y)) Button2Click();
            break;
        }
        // The sign is turned round because a positive wheel count moves toward the start of the
        // text.
        case Kind::MouseWheel:
            // Three lines a notch, as a text box scrolls.
            ScrollLines(-3 * int64_t{e.wheel});
            break;
        case Kind::KeyDown:
            switch (e.key) {
                case platform::VK_UP: ScrollLines(-1); break;
                case platform::VK_DOWN: ScrollLines(1); break;
                case platform::VK_PRIOR: ScrollLines(-VisibleLines()); break;
                case platform::VK_NEXT: ScrollLines(VisibleLines()); break;
                // Home returns to the left edge as well, while End keeps the sideways position.
                case platform::VK_HOME: memo_.TopLine = 0; memo_.LeftOffset = 0; break;
                case platform::VK_END: memo_.TopLine = MaxTopLine(); break;
                case platform::VK_LEFT: ScrollPixels(-kHorizontalStep); break;
                case platform::VK_RIGHT: ScrollPixels(kHorizontalStep); break;
                case platform::VK_TAB:
                    // Adding 2 modulo 3 steps backwards without a negative remainder: from 0 it
                    // gives 2, from 2 it gives 1.
                    focus_ = (e.shift & platform::kShiftShift) ? (focus_ + 2) % 3 : (focus_ + 1) % 3;
                    break;
                case platform::VK_RETURN:
                case platform::VK_SPACE:
                    // With the text focused neither test matches, so Enter and Space leave the
                    // window open.
                    if (focus_ == 0) Button2Click();
                    if (focus_ == 1) Button1Click();
                    break;
                default: break;
            }
            break;
        default:
            break;
    }
}

// Draws face, frame, caption and focus dots in that order, each over the last. Without a font the
// button still appears, but blank.
void TForm2::PaintButton(platform::Surface& back, Tqo_Chinese* font, const Button& b, bool pressed,
                         bool focused) const {
    back.FillRect(b.Bounds, kFace);
    Frame3D(back, b.Bounds, pressed);
    if (font != nullptr) {
        const int32_t tw = font->TextWidth(b.Caption, 0);
        // A pressed caption moves one pixel right and down together with the sunken frame.
        const int32_t shift = pressed ? 1 : 0;
        const int32_t x = b.Bounds.Left + static_cast<int32_t>((b.Bounds.Width() - tw) / 2) + shift;
        const int32_t y = b.Bounds.Top + static_cast<int32_t>((b.Bounds.Height() - 15) / 2) + shift;
        font->DrawText(x, y, 0, kWindowText, kFace, kNoWrap, kLineHeight, b.Caption, back, false);
    }
    if (focused) {
        const platform::Rect& r = b.Bounds;
        FocusRect(back, platform::Rect{r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3});
    }
}

// Text is drawn on a surface of its own, the size of the text area, and then copied. Lines wider
// than the memo or scrolled to the left are thus cut at its edges and cannot run over the bars or
// the border.
void TForm2::PaintMemo(platform::Surface& back, Tqo_Chinese* font) {
    const platform::Rect& b = memo_.Bounds;
    Frame3D(back, b, true);
    const platform::Rect t = TextArea();
    if (t.IsEmpty()) return;
    // The surface is kept between frames and rebuilt only when the text area changes size.
    if (!textSurface_ || textSurface_->Width() != t.Width() || textSurface_->Height() != t.Height()) {
        textSurface_ = std::make_unique<platform::Surface>(static_cast<int32_t>(t.Width()),
                                                           static_cast<int32_t>(t.Height()));
    }
    platform::Surface& text = *textSurface_;
    text.Fill(kWindow);
    if (font != nullptr) {
        const int64_t first = memo_.TopLine;
        // One line more than fits whole is drawn, to fill the partial row at the bottom; the
        // minimum stops at the last stored line.
        const int64_t last = std::min<int64_t>(static_cast<int64_t>(memo_.Lines.size()), first + VisibleLines() + 1);
        for (int64_t i = first; i < last; ++i) {
            const auto row = static_cast<int32_t>((i - first) * kLineHeight);
            // Scrolling right makes the start position negative, which pushes the beginning of the
            // line off the surface.
            font->DrawText(kTextMargin - memo_.LeftOffset, row, 0, kWindowText, kWindow, kNoWrap, kLineHeight,
                           memo_.Lines[static_cast<std::size_t>(i)], text, false);
        }
    }
    back.Blit(t.Left, t.Top, text, nullptr, false);
    // The square where the two bars meet.
    const platform::Rect vb = VerticalBar();
    const platform::Rect hb = HorizontalBar();
    Fill(back, vb.Left, hb.Top, vb.Right, hb.Bottom, kFace);
}

// Tracks go first, then the arrow boxes and thumbs on top of them.
void TForm2::PaintBars(platform::Surface& back) const {
    const platform::Rect vb = VerticalBar();
    const platform::Rect hb = HorizontalBar();
    back.FillRect(vb, kTrack);
    back.FillRect(hb, kTrack);
    auto arrowBox = [&](const platform::Rect& r, Part part, Arrow a) {
        back.FillRect(r, kFace);
        // An arrow box stays sunken for as long as the press that began on it lasts, even when the
        // pointer moves away; pressedInside_ is kept for the two buttons.
        Frame3D(back, r, pressed_ == part);
        PaintArrow(back, r, a);
    };
    arrowBox(platform::Rect{vb.Left, vb.Top, vb.Right, vb.Top + kBarSize}, Part::VUp, Arrow::Up);
    arrowBox(platform::Rect{vb.Left, vb.Bottom - kBarSize, vb.Right, vb.Bottom}, Part::VDown, Arrow::Down);
    arrowBox(platform::Rect{hb.Left, hb.Top, hb.Left + kBarSize, hb.Bottom}, Part::HLeft, Arrow::Left);
    arrowBox(platform::Rect{hb.Right - kBarSize, hb.Top, hb.Right, hb.Bottom}, Part::HRight, Arrow::Right);
    // The same geometry HitTest uses, so the drawn thumb and the one that can be gripped coincide.
    const ThumbGeometry v = VerticalThumb();
    if (v.shown) {
        const platform::Rect r{vb.Left, v.thumbPos, vb.Right, v.thumbPos + v.thumbLen};
        back.FillRect(r, kFace);
        Frame3D(back, r, false);
    }
    const ThumbGeometry h = HorizontalThumb();
    if (h.shown) {
        const platform::Rect r{h.thumbPos, hb.Top, h.thumbPos + h.thumbLen, hb.Bottom};
        back.FillRect(r, kFace);
        Frame3D(back, r, false);
    }
}

// Repaints the whole window each time, background first, so nothing of an earlier frame or scroll
// position remains.
void TForm2::Paint(platform::Surface& back, Tqo_Chinese* font) {
    back.Fill(kFace);
    PaintMemo(back, font);
    PaintBars(back);
    back.FillRect(panel_, kFace);
    // Both conditions are needed: the press must have begun on this button and the pointer must
    // still be over it.
    const bool down1 = pressed_ == Part::Button1 && pressedInside_;
    const bool down2 = pressed_ == Part::Button2 && pressedInside_;
    PaintButton(back, font, button1_, down1, focus_ == 1);
    PaintButton(back, font, button2_, down2, focus_ == 0);
}

// Returns the result that ended the window. The form can be shown again, since the result is reset
// before the loop.
int TForm2::ShowModal(platform::Display& display, platform::Surface& back) {
    if (!display.IsOpen() && !display.Open(FullScreen())) {
        LogError("the agreement window cannot be shown: the display does not open");
        // A window that cannot be shown counts as cancelled, so ShowAgreement does not take it for
        // consent.
        return mrCancel;
    }
    // Before the display's own surfaces exist there is no renderer of the program yet;
    // the font data is loaded, so a small renderer of our own draws until we close.
    std::unique_ptr<Tqo_Chinese> ownFont;
    // A borrowed pointer, either to the program's renderer or to ownFont, which must therefore
    // live until the loop ends.
    Tqo_Chinese* font = ChineseRenderer().get();
    if (font == nullptr) {
        ownFont = std::make_unique<Tqo_Chinese>(0);
        font = ownFont.get();
    }
    // Line widths measured before a renderer existed are measured again.
    memo_.WidestLine = 0;
    for (const auto& line : memo_.Lines) memo_.WidestLine = std::max(memo_.WidestLine, font->TextWidth(line, 0));
    // The new widths may shrink the sideways range, so the offset is clamped to it again.
    ScrollPixels(0);

    modalResult_ = mrNone;
    constexpr uint32_t kFrameMs = 20;
    // Each round paints, presents, then empties the event queue. Handling stops at the event that
    // sets a result, so later events stay unread, and the wait is skipped once there is one.
    while (modalResult_ == mrNone) {
        Paint(back, font);
        platform::PresentSurface(display, back);
        platform::InputEvent e;
        while (modalResult_ == mrNone && display.PollEvent(e)) HandleInput(e);
        if (modalResult_ == mrNone) display.WaitEvent(kFrameMs);
    }
    return modalResult_;
}

// True means the caller may go on. That includes the case where no agreement file is found, as
// there is nothing to ask about.
bool ShowAgreement(platform::Display& display, platform::Surface& back, int32_t languageType) {
    // Language type 2 has its own text file; every other value shares the default one.
    const char* name = languageType == 2 ? "agrees_gat.dat" : "agrees.dat";
    const auto path = ClientPath(name);
    if (!path || !platform::FileExists(*path)) return true;
    TForm2 form;
    form.SetWindowSize(platform::Display::kWidth, platform::Display::kHeight);
    // A text that cannot be read is logged; the window still asks.
    try {
        form.LoadAgreementText(*path);
    } catch (const std::exception& e) {
        LogError(std::string("agreement text: ") + e.what());
    }
    // ShowModal returns only once a result is set, and anything but mrCancel counts as agreement.
    // Closing the window sets mrCancel, so it gives false.
    return form.ShowModal(display, back) != TForm2::mrCancel;
}

}  // namespace qc
