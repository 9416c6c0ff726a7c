// The game's own message box: a panel drawn over the current frame with the caption, the
// text and the buttons. The texts are drawn by a painter that a higher layer hands over
// (the game's bitmap font), so a box reads the same on every desktop and locale, whatever
// fonts or locale the host has. Both display back ends compose the box with it; the SDL
// one falls back to the host's box only while no painter can draw (the font not loaded).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/surface.h"

namespace qc::platform {

struct MessageBoxFace {
    Rect panel;
    Rect captionBar;
    Rect textArea;
    Rect buttons[2];
    int buttonCount = 1;
};

MessageBoxFace LayoutMessageBox(MessageBoxButtons buttons);
// The labels (GBK) of the box's buttons, in their order.
std::vector<std::string> MessageBoxButtonLabels(MessageBoxButtons buttons);
// The answer of button `index`, of Enter (the first button) and of Escape or a close
// request (the safe answer: OK for a one-button box, else Cancel or No).
MessageBoxResult MessageBoxButtonResult(MessageBoxButtons buttons, int index);
MessageBoxResult MessageBoxEnterResult(MessageBoxButtons buttons);
MessageBoxResult MessageBoxEscapeResult(MessageBoxButtons buttons);
// The button under (x, y), or -1.
int MessageBoxButtonAt(const MessageBoxFace& face, int x, int y);

// Composes the box over `under` (an 800x600 frame, black when empty) into `out`; the
// button `hot` (or -1) is drawn lit. False when the painter cannot draw
// (`out` then holds the panel without its texts).
bool ComposeMessageBox(const std::vector<uint16_t>& under, const std::string& textGbk,
                       const std::string& captionGbk, MessageBoxButtons buttons, BoxTextPainter& painter,
                       int hot, Surface& out);

}  // namespace qc::platform
