// The tiny test font loaded as the game's font, for benchmarks that draw text. The font
// tables are single instances of the context in use: a benchmark with a context of its
// own loads them into it.
#pragma once

#include "support/tiny_font.h"
#include "text/font_format.h"
#include "text/gb_big5.h"

namespace qc::bench {

inline void LoadTinyFont() {
    InitGbBig5Tables();
    font::FontImages img = test::MakeTinyFontImages(false);
    const uint8_t key = font::ScrambleKey();
    font::ScrambleFontBytes(img.first, key);
    font::ScrambleFontBytes(img.second, key);
    LoadFontImages(img.first, img.second);
}

// Once for the process's own context.
inline void LoadTinyFontOnce() {
    static const bool done = (LoadTinyFont(), true);
    (void)done;
}

}  // namespace qc::bench
