// The raw bits of one glyph of the loaded glyph set, for those who lay glyphs out cell by
// cell rather than draw them (the text fireworks).
#pragma once

#include <cstdint>

namespace qc {

// Copies the glyph that ends at byte `position` of its font file: kind 1 the 30 bytes of a
// 16x15 glyph, 2 the 15 bytes of an 8x15 glyph (first file), 3 the 72 bytes of a 24x24
// glyph, 4 the 48 bytes of a 12x24 glyph (second file). Nothing is copied for another
// kind, a position outside the loaded file or a destination smaller than the glyph.
// Returns the bytes copied.
int32_t CopyFontGlyphBits(uint8_t* dest, int32_t destCapacity, int32_t position, int32_t kind);

}  // namespace qc
