// Writes both glyph sets of the game's bitmap font ("font\tatpc1.jpc", "font\tatpc2.jpc",
// "font\tatpc1.twn", "font\tatpc2.twn") under a data folder. The font is laid out in Big5
// order: every Big5 code is decoded (code page 950), drawn as it is for the traditional
// set and as its simplified form for the simplified set, in 16x15 and 24x24 cells; ASCII
// fills the 8x15 and 12x24 half-width cells.
//
// A scalable font thinned to 12 pixels loses strokes of dense characters (来, 演, 英), so
// the small cells take their glyphs from a bitmap font drawn by hand for 12 pixels when
// one is given; the scalable font draws what that strike lacks and the large cells, for
// which no bitmap strike exists.
//
//   qclient_fontgen <data-folder> [font.ttc] [bitmap-12px.pcf]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/opencc_map.h"
#include "text/font_format.h"
#include "text/qo_tpu_chin.h"

namespace {

using qc::font::GlyphKind;

// The first code point of a UTF-8 text; 0 when there is none or it is U+FFFD.
uint32_t FirstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    const auto b = [&](std::size_t i) { return i < s.size() ? static_cast<uint8_t>(s[i]) : 0u; };
    uint32_t cp = 0;
    const uint8_t c = b(0);
    if (c < 0x80) cp = c;
    else if ((c & 0xE0) == 0xC0) cp = ((c & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    else if ((c & 0xF0) == 0xE0) cp = ((c & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    else cp = ((c & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    return cp == 0xFFFD ? 0 : cp;
}

class Rasteriser {
public:
    explicit Rasteriser(const char* file) {
        ok_ = FT_Init_FreeType(&lib_) == 0 && FT_New_Face(lib_, file, 0, &face_) == 0;
    }
    // A bitmap font: usable only when it holds a strike of exactly `px` pixels, which
    // every glyph it draws then comes from (never a scaled one).
    Rasteriser(const char* file, int px) : Rasteriser(file) {
        if (!ok_) return;
        bool found = false;
        for (int i = 0; i < face_->num_fixed_sizes; ++i) {
            if (face_->available_sizes[i].height == px ||
                (face_->available_sizes[i].y_ppem + 32) >> 6 == px) {
                found = FT_Select_Size(face_, i) == 0;
                break;
            }
        }
        ok_ = found;
        fixed_ = found;
    }
    ~Rasteriser() {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    bool ok() const { return ok_; }
    bool Has(uint32_t cp) const { return FT_Get_Char_Index(face_, cp) != 0; }

    // Draws code point cp into a glyph of the images, in a cell of cellW x cellH with a
    // pixel size of px; with `centre` the glyph's advance is centred in the cell.
    bool Draw(uint32_t cp, int px, int cellW, int cellH, bool centre, qc::font::FontImages& img, GlyphKind kind,
              int glyph) {
        const FT_UInt index = FT_Get_Char_Index(face_, cp);
        if (index == 0) return false;
        if (!fixed_ && FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px)) != 0) return false;
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return false;
        const FT_GlyphSlot g = face_->glyph;
        const FT_Bitmap& bm = g->bitmap;
        const int asc = static_cast<int>(face_->size->metrics.ascender >> 6);
        const int desc = static_cast<int>(face_->size->metrics.descender >> 6);  // negative
        const int top = (cellH - (asc - desc)) / 2 + asc - g->bitmap_top;
        const int advance = static_cast<int>(g->advance.x >> 6);
        const int left = g->bitmap_left + (centre ? (cellW - advance) / 2 : 0);
        for (unsigned r = 0; r < bm.rows; ++r) {
            for (unsigned c = 0; c < bm.width; ++c) {
                bool ink = false;
                const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO) ink = (row[c / 8] & (0x80 >> (c % 8))) != 0;
                else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) ink = row[c] >= 128;
                const int x = left + static_cast<int>(c), y = top + static_cast<int>(r);
                if (ink && x >= 0 && x < cellW && y >= 0 && y < cellH) img.SetPixel(kind, glyph, x, y);
            }
        }
        return true;
    }

private:
    bool ok_ = false;
    bool fixed_ = false;  // a selected bitmap strike: glyphs are copied, never scaled
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// Pixel size of the hand-drawn strike used for the small cells.
constexpr int kBitmapPx = 12;

qc::font::FontImages MakeSet(Rasteriser& ras, Rasteriser* bitmap, bool traditional, int& drawn, int& fromBitmap) {
    qc::font::FontImages img;
    // A small cell from the bitmap strike when it has the character, else scaled.
    const auto small = [&](uint32_t cp, int cellW, GlyphKind kind, int glyph) {
        if (bitmap != nullptr && bitmap->Draw(cp, kBitmapPx, cellW, 15, true, img, kind, glyph)) {
            ++fromBitmap;
            return true;
        }
        return ras.Draw(cp, 14, cellW, 15, true, img, kind, glyph);
    };
    for (uint32_t c = 0x21; c < 0x7F; ++c) {
        // The renderer advances every half-width character by the cell's width (8 or
        // 12); the TrueType font is proportional, so its narrow letters ('l', 'i') are
        // centred in the cell rather than left-aligned, or they leave a gap after them.
        small(c, 8, GlyphKind::SmallHalf, static_cast<int>(c));
        ras.Draw(c, 22, 12, 24, true, img, GlyphKind::LargeHalf, static_cast<int>(c));
    }
    const int smallCount = qc::font::LayoutOf(GlyphKind::SmallFull).count;
    const int largeCount = qc::font::LayoutOf(GlyphKind::LargeFull).count;
    for (int lead = 0xA1; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail > 0x7E && trail < 0xA1) continue;
            const int glyph = qc::GlyphIndexOf(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            if (glyph >= smallCount) continue;
            const std::string big5{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = qc::platform::Big5ToUtf8(big5);
            const uint32_t own = FirstCodePoint(utf8);
            if (own == 0) continue;
            uint32_t cp = own;
            if (!traditional) {
                // The simplified form, unless the TrueType font lacks it (OpenCC maps some
                // rare characters to forms outside the basic plane).
                const uint32_t simple = FirstCodePoint(qc::platform::MapTraditionalToSimplified(utf8));
                if (simple != 0 && (ras.Has(simple) || (bitmap != nullptr && bitmap->Has(simple)))) cp = simple;
            }
            if (small(cp, 16, GlyphKind::SmallFull, glyph)) ++drawn;
            if (glyph < largeCount) ras.Draw(cp, 23, 24, 24, true, img, GlyphKind::LargeFull, glyph);
        }
    }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <data-folder> [font.ttc] [bitmap-12px.pcf]\n", argv[0]);
        return 2;
    }
    const char* fontFile = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
    Rasteriser ras(fontFile);
    if (!ras.ok()) {
        std::fprintf(stderr, "cannot open the font %s\n", fontFile);
        return 1;
    }
    std::unique_ptr<Rasteriser> bitmap;
    if (argc > 3) {
        bitmap = std::make_unique<Rasteriser>(argv[3], kBitmapPx);
        if (!bitmap->ok()) {
            std::fprintf(stderr, "%s has no %d-pixel bitmap strike\n", argv[3], kBitmapPx);
            return 1;
        }
    }
    for (bool traditional : {false, true}) {
        int drawn = 0, fromBitmap = 0;
        const qc::font::FontImages img = MakeSet(ras, bitmap.get(), traditional, drawn, fromBitmap);
        if (!qc::font::WriteFontFiles(argv[1], traditional, img)) {
            std::fprintf(stderr, "cannot write the font files under %s\n", argv[1]);
            return 1;
        }
        std::printf("%s glyph set: %d full-width glyphs, %d small glyphs from the bitmap strike\n",
                    traditional ? "traditional" : "simplified", drawn, fromBitmap);
    }
    return 0;
}
