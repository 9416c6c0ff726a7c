// The tiny test font loaded once as the game's font, for benchmarks that draw text.
#pragma once

#include "support/tiny_font.h"
#include "text/font_format.h"
#include "text/gb_big5.h"

namespace qc::bench {

inline void LoadTinyFontOnce() {
    static const bool done = [] {
        InitGbBig5Tables();
        font::FontImages img = test::MakeTinyFontImages(false);
        const uint8_t key = font::ScrambleKey();
        font::ScrambleFontBytes(img.first, key);
        font::ScrambleFontBytes(img.second, key);
        LoadFontImages(img.first, img.second);
        return true;
    }();
    (void)done;
}

}  // namespace qc::bench
