// The game's bitmap font files, in one place for the loader, the font generator and the
// test fixtures. Each glyph set has two files:
//   first file  (421,140 bytes):   256 half-width glyphs of 8x15 (15 bytes, one per row),
//                                  then 13,910 full-width glyphs of 16x15 (30 bytes, two
//                                  bytes per row, left byte first);
//   second file (1,010,712 bytes): 256 half-width glyphs of 12x24 (48 bytes, two bytes per
//                                  row, the cell is the left 12 bits), then 13,867
//                                  full-width glyphs of 24x24 (72 bytes, three per row).
// The most significant bit of a byte is the leftmost pixel; a set bit is ink. Both files
// are stored with every byte XOR-ed with one key byte (setting "font_scramble_key_hex").
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qc::font {

constexpr std::size_t kFirstFileSize = 421140;
constexpr std::size_t kSecondFileSize = 1010712;

// The four kinds of stored glyph.
enum class GlyphKind : uint8_t { SmallHalf, SmallFull, LargeHalf, LargeFull };

struct GlyphLayout {
    int file;              // 0 first file, 1 second file
    std::size_t base;      // offset of glyph 0
    std::size_t bytes;     // bytes per glyph
    int bytesPerRow;
    int bitsPerRow;        // stored columns (8, 16, 16, 24)
    int rows;
    int count;             // glyphs stored
};

constexpr GlyphLayout LayoutOf(GlyphKind k) {
    switch (k) {
        case GlyphKind::SmallHalf: return {0, 0, 15, 1, 8, 15, 256};
        case GlyphKind::SmallFull: return {0, 3840, 30, 2, 16, 15, 13910};
        case GlyphKind::LargeHalf: return {1, 0, 48, 2, 16, 24, 256};
        case GlyphKind::LargeFull: return {1, 12288, 72, 3, 24, 24, 13867};
    }
    return {0, 0, 15, 1, 8, 15, 256};
}

// The relative names of a glyph set's files ("font\tatpc1.twn" for the traditional set).
const char* FirstFileName(bool traditional);
const char* SecondFileName(bool traditional);

// The key byte of the font files' scramble.
uint8_t ScrambleKey();
// XOR every byte with the key (its own inverse).
void ScrambleFontBytes(std::string& data, uint8_t key);

// The unscrambled images of both files of one glyph set, for writers.
struct FontImages {
    std::string first = std::string(kFirstFileSize, '\0');
    std::string second = std::string(kSecondFileSize, '\0');

    // Sets (ink true) or clears one pixel of a glyph; false when the glyph or the pixel
    // lies outside the stored glyph.
    bool SetPixel(GlyphKind kind, int glyph, int x, int y, bool ink = true);
    bool Pixel(GlyphKind kind, int glyph, int x, int y) const;
};

// Writes the scrambled files of a glyph set under `root` ("font\..."), creating the
// folder. False when a file cannot be written.
bool WriteFontFiles(const std::filesystem::path& root, bool traditional, const FontImages& images);

}  // namespace qc::font
