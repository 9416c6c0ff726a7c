// The coded font as the loaded font, with a renderer over it, for tests that look for the
// texts a board or puzzle game writes into its frame: every glyph of the coded font
// carries ink, so a text shows in its colour wherever it is drawn. The font files are
// freed and the previous renderer comes back afterwards.
#pragma once

#include <cstdint>
#include <memory>

#include "base/globals.h"
#include "engine/picture/plain_pic.h"
#include "support/coded_font.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"

namespace qc::test {

struct BoardTextFontFiles {
    BoardTextFontFiles() {
        InitGbBig5Tables();
        LoadCodedFont();
    }
    ~BoardTextFontFiles() { FreeFontFiles(); }
};

struct BoardTextFont : BoardTextFontFiles {
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
};

// Pixels of `colour` in the rectangle (left, top) to (right, bottom) of a drawn frame.
inline int BoardColourPixels(const Tqo_PlainPic& work, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             uint16_t colour) {
    int n = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            if (work.PixelAt(x, y) == colour) ++n;
    return n;
}

}  // namespace qc::test
