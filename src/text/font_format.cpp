/*
 * Maps a glyph pixel to a byte and bit of the two font images, edits or reads it there, and writes
 * both images out scrambled. SetPixel and Pixel share Locate, so they agree on layout and bounds.
 * The images stay unscrambled in memory; the key is applied only to copies inside WriteFontFiles.
 */
#include "text/font_format.h"

#include "base/errors.h"
#include "engine/util/keys.h"
#include "platform/files.h"

namespace qc::font {
namespace {

// The byte and bit of pixel (x, y) of a glyph; false when outside.
bool Locate(GlyphKind kind, int glyph, int x, int y, int& file, std::size_t& offset, uint8_t& mask) {
    const GlyphLayout l = LayoutOf(kind);
    // Columns are checked against the stored width, so LargeHalf accepts x 12 to 15, right of its
    // 12-pixel cell.
    if (glyph < 0 || glyph >= l.count || x < 0 || x >= l.bitsPerRow || y < 0 || y >= l.rows) return false;
    file = l.file;
    // For SmallFull glyph 2 at x 9, y 3: 3840 + 60 + (3 * 2 + 1) = 3907, with mask 0x80 >> 1 =
    // 0x40.
    offset = l.base + l.bytes * static_cast<std::size_t>(glyph) + static_cast<std::size_t>(y * l.bytesPerRow + x / 8);
    mask = static_cast<uint8_t>(0x80u >> (x % 8));
    return true;
}

}  // namespace

const char* FirstFileName(bool traditional) { return traditional ? "font\\tatpc1.twn" : "font\\tatpc1.jpc"; }
const char* SecondFileName(bool traditional) { return traditional ? "font\\tatpc2.twn" : "font\\tatpc2.jpc"; }

uint8_t ScrambleKey() {
    const std::string bytes = Keys().Bytes("font_scramble_key_hex");
    if (bytes.size() != 1) throw PlainError("font_scramble_key_hex must be one byte");
    return static_cast<uint8_t>(bytes[0]);
}

void ScrambleFontBytes(std::string& data, uint8_t key) {
    for (char& c : data) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
}

bool FontImages::SetPixel(GlyphKind kind, int glyph, int x, int y, bool ink) {
    int file = 0;
    std::size_t offset = 0;
    uint8_t mask = 0;
    if (!Locate(kind, glyph, x, y, file, offset, mask)) return false;
    std::string& img = file == 0 ? first : second;
    // Both strings are public and may have been resized, so the layout's bounds alone don't
    // protect the access.
    if (offset >= img.size()) return false;
    auto b = static_cast<uint8_t>(img[offset]);
    b = ink ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
    img[offset] = static_cast<char>(b);
    return true;
}

// False means a clear pixel or a position outside; the two can't be told apart here.
bool FontImages::Pixel(GlyphKind kind, int glyph, int x, int y) const {
    int file = 0;
    std::size_t offset = 0;
    uint8_t mask = 0;
    if (!Locate(kind, glyph, x, y, file, offset, mask)) return false;
    const std::string& img = file == 0 ? first : second;
    return offset < img.size() && (static_cast<uint8_t>(img[offset]) & mask) != 0;
}

bool WriteFontFiles(const std::filesystem::path& root, bool traditional, const FontImages& images) {
    const uint8_t key = ScrambleKey();
    const auto p1 = platform::ResolveName(root, FirstFileName(traditional));
    const auto p2 = platform::ResolveName(root, SecondFileName(traditional));
    if (!p1 || !p2) return false;
    if (!platform::CreateDirs(p1->parent_path())) return false;
    std::string a = images.first;
    std::string b = images.second;
    ScrambleFontBytes(a, key);
    ScrambleFontBytes(b, key);
    // The second file is written only after the first succeeds, so on false the first may already
    // be replaced.
    return platform::WriteFileReplacing(*p1, a) && platform::WriteFileReplacing(*p2, b);
}

}  // namespace qc::font
