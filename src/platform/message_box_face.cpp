/*
 * Lays out the message box, maps its buttons to labels and answers, and paints it on a surface. A
 * button's index ties these together: the same number selects its rectangle, its label and its
 * result, with 0 as the confirming button and 1 as the declining one. ComposeMessageBox draws from
 * LayoutMessageBox, and MessageBoxButtonAt tests a point against a face, so hits match the picture
 * when that face was laid out for the same button set.
 */
#include "platform/message_box_face.h"

#include <algorithm>
#include <cstring>

namespace qc::platform {
namespace {

constexpr uint16_t kPanel = 0x2124;      // dark slate
constexpr uint16_t kBorder = 0xBDF7;     // light grey
constexpr uint16_t kCaptionBar = 0x3A4B;
constexpr uint16_t kText = 0xFFFF;
constexpr uint16_t kButton = 0x4A69;
constexpr uint16_t kButtonHot = 0x6B6D;
constexpr uint16_t kCaptionText = 0xFFE0;  // yellow

// Draws four strips one pixel thick inside `r`. Right and Bottom are exclusive, hence the - 1 for
// the far edges.
void Frame(Surface& s, const Rect& r, uint16_t colour) {
    s.FillRect(Rect{r.Left, r.Top, r.Right, r.Top + 1}, colour);
    s.FillRect(Rect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, colour);
    s.FillRect(Rect{r.Left, r.Top, r.Left + 1, r.Bottom}, colour);
    s.FillRect(Rect{r.Right - 1, r.Top, r.Right, r.Bottom}, colour);
}

}  // namespace

MessageBoxFace LayoutMessageBox(MessageBoxButtons buttons) {
    MessageBoxFace f;
    constexpr int kW = 440, kH = 200;
    // On the 800x600 frame this gives left 180 and top 200.
    const int left = (Display::kWidth - kW) / 2, top = (Display::kHeight - kH) / 2;
    f.panel = Rect{left, top, left + kW, top + kH};
    f.captionBar = Rect{left + 2, top + 2, left + kW - 2, top + 24};
    f.textArea = Rect{left + 16, top + 36, left + kW - 16, top + kH - 52};
    f.buttonCount = buttons == MessageBoxButtons::Ok ? 1 : 2;
    constexpr int kBw = 88, kBh = 26, kGap = 24;
    // The row of buttons is centred as a whole. Two take 2 * 88 + 24 = 200 pixels and start at x
    // 300 and 412; a single one starts at 356. They begin at y 360, below the text area, which
    // ends at 348.
    const int total = f.buttonCount * kBw + (f.buttonCount - 1) * kGap;
    int x = left + (kW - total) / 2;
    for (int i = 0; i < f.buttonCount; ++i, x += kBw + kGap)
        f.buttons[i] = Rect{x, top + kH - 40, x + kBw, top + kH - 40 + kBh};
    return f;
}

// ComposeMessageBox indexes this list by button, so a set needs as many labels here as
// LayoutMessageBox gives it buttons.
std::vector<std::string> MessageBoxButtonLabels(MessageBoxButtons buttons) {
    switch (buttons) {
        case MessageBoxButtons::Ok: return {"确定"};
        case MessageBoxButtons::OkCancel: return {"确定", "取消"};
        case MessageBoxButtons::YesNo: return {"是", "否"};
    }
    return {"确定"};
}

// In a two-button set every index but 0 gives the second answer, -1 included, so a miss from
// MessageBoxButtonAt has to be sorted out before this call.
MessageBoxResult MessageBoxButtonResult(MessageBoxButtons buttons, int index) {
    switch (buttons) {
        case MessageBoxButtons::Ok: return MessageBoxResult::Ok;
        case MessageBoxButtons::OkCancel: return index == 0 ? MessageBoxResult::Ok : MessageBoxResult::Cancel;
        case MessageBoxButtons::YesNo: return index == 0 ? MessageBoxResult::Yes : MessageBoxResult::No;
    }
    return MessageBoxResult::Ok;
}

MessageBoxResult MessageBoxEnterResult(MessageBoxButtons buttons) { return MessageBoxButtonResult(buttons, 0); }

MessageBoxResult MessageBoxEscapeResult(MessageBoxButtons buttons) {
    return MessageBoxButtonResult(buttons, buttons == MessageBoxButtons::Ok ? 0 : 1);
}

int MessageBoxButtonAt(const MessageBoxFace& face, int x, int y) {
    for (int i = 0; i < face.buttonCount; ++i) {
        const Rect& r = face.buttons[i];
        // Right and bottom edges are exclusive: a button from 300 to 388 is hit at x 387 but not
        // at 388.
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return i;
    }
    return -1;
}

bool ComposeMessageBox(const std::vector<uint16_t>& under, const std::string& textGbk,
                       const std::string& captionGbk, MessageBoxButtons buttons, BoxTextPainter& painter,
                       int hot, Surface& out) {
    LockedPixels px;
    if (out.Lock(px)) {
        for (int y = 0; y < px.height; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(px.pixels) + static_cast<size_t>(y) * px.pitch);
            // The frame is copied only when it has exactly the display's pixel count and the
            // surface has its width; otherwise the row turns black. The pitch counts bytes, which
            // is why the row address is computed on a byte pointer.
            if (under.size() == static_cast<size_t>(Display::kWidth) * Display::kHeight && px.width == Display::kWidth)
                std::memcpy(row, &under[static_cast<size_t>(y) * Display::kWidth], Display::kWidth * sizeof(uint16_t));
            else
                std::fill(row, row + px.width, uint16_t{0});
        }
        out.Unlock();
    }
    const MessageBoxFace f = LayoutMessageBox(buttons);
    out.FillRect(f.panel, kPanel);
    Frame(out, f.panel, kBorder);
    out.FillRect(f.captionBar, kCaptionBar);
    const auto labels = MessageBoxButtonLabels(buttons);
    for (int i = 0; i < f.buttonCount; ++i) {
        // A `hot` of -1 equals no index and leaves all buttons unlit.
        out.FillRect(f.buttons[i], i == hot ? kButtonHot : kButton);
        Frame(out, f.buttons[i], kBorder);
    }
    // Each painter call stands to the left of `&& drawn`, so the remaining texts are still
    // attempted after one fails, and a single failure makes the result false.
    bool drawn = true;
    if (!captionGbk.empty())
        drawn = painter.DrawBoxText(captionGbk, f.captionBar.Left + 6, f.captionBar.Top + 4,
                                    static_cast<int>(f.captionBar.Width()) - 12, kCaptionText, out) && drawn;
    drawn = painter.DrawBoxText(textGbk, f.textArea.Left, f.textArea.Top, static_cast<int>(f.textArea.Width()),
                                kText, out) &&
            drawn;
    for (int i = 0; i < f.buttonCount; ++i) {
        const Rect& b = f.buttons[i];
        // Centred by an estimate of 12 pixels a character (two bytes).
        const int w = static_cast<int>(labels[size_t(i)].size()) * 6;
        // A label of four bytes is taken as 24 pixels wide and starts (88 - 24) / 2 = 32 pixels
        // into its button.
        drawn = painter.DrawBoxText(labels[size_t(i)], b.Left + (static_cast<int>(b.Width()) - w) / 2, b.Top + 6,
                                    static_cast<int>(b.Width()), kText, out) &&
                drawn;
    }
    return drawn;
}

}  // namespace qc::platform
