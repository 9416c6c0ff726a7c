// The game's bitmap font renderer. Texts are GBK byte strings; the font is ordered by
// Big5 code, so every double-byte character is converted to Big5 (ConvertGbToBig5) and
// turned into a glyph number before it is drawn. Two glyph sets exist (simplified and
// traditional), each in a small (8x15 / 16x15) and a large (12x24 / 24x24) size; the
// medium size (10x19 / 20x19) is scaled from the small glyphs. Rendered glyphs are kept
// in six caches keyed by glyph, style, colours and glyph set.
//
// The font data is global to this unit (loaded at start and on a glyph-set change); the
// renderer object with its caches and atlas surfaces is created by the main window's
// surface initialisation and freed by its finalisation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/picture/plain_pic.h"
#include "base/bytestring.h"
#include "platform/surface.h"

namespace qc {

// The named colours of the game.
enum class TColorType : uint8_t {
    Black, NearBlack, White, Red, DarkRed, Green, DarkGreen, Blue, DarkBlue, Purple, DarkPurple,
    Pink, DarkPink, Yellow, DarkYellow, Gold, Orange, DarkOrange, Sky, DarkSky, LightGray, Gray,
    DarkGray,
};
constexpr int kColorTypeCount = 23;
// RGB565 value of each TColorType, indexed by it.
extern const std::array<uint16_t, kColorTypeCount> ColorTypeRgb;
// The TColorType names as written ("Black" .. "DarkGray"), indexed by it.
extern const std::array<const char*, kColorTypeCount> ColorTypeNames;
inline uint16_t ColorOf(TColorType c) { return ColorTypeRgb[static_cast<std::size_t>(c)]; }

// ---- font data (global to the unit) --------------------------------------------------

// The glyph set whose data is loaded: 1 the traditional (".twn") files, 0 the simplified
// (".jpc") ones. Every other value is stored as 1 by SetChineseType.
uint16_t& FontChineseType();

// Loads the glyph set chosen by FontChineseType from "font\" under DataRoot. A file that
// is missing or shorter than its size raises a ReadError; the previously loaded set then
// stays in use (it is replaced only when both files have been read).
void LoadFontFiles();
// Releases the loaded glyph data (drawing then shows blank glyphs).
void FreeFontFiles();
// A glyph set is loaded (drawing shows glyphs).
bool FontFilesLoaded();
// The unit's start-up: FontChineseType becomes 0 when the simplified glyph set is chosen
// (IsSimplifiedChinese(false)), else 1, and the font files are loaded.
void InitFontUnit();
// The loader's second half: takes the stored (scrambled) contents of both files of a set,
// checks their sizes (a shorter content raises a ReadError and leaves the loaded set as
// it was; bytes beyond the size are ignored), unscrambles them and makes them the loaded
// set.
void LoadFontImages(std::string_view first, std::string_view second);

// The glyph number of a Big5 pair (65500: a single-byte character; 65534: not a glyph).
uint16_t GlyphIndexOf(uint8_t lead, uint8_t trail);

// ---- the renderer ---------------------------------------------------------------------

class Tqo_Chinese {
public:
    // The six caches, in the order of the renderer's fields.
    enum CacheId { SmallHalf, MediumHalf, LargeHalf, SmallFull, MediumFull, LargeFull, kCacheCount };

    // The glyph-cache tier (0, 1, 2) sets the capacities of the small and large caches and
    // the sizes of their atlas surfaces.
    explicit Tqo_Chinese(int tier = 2);
    ~Tqo_Chinese();
    Tqo_Chinese(const Tqo_Chinese&) = delete;
    Tqo_Chinese& operator=(const Tqo_Chinese&) = delete;

    // The tier for the display's free video memory in KB: above 6,300 KB 2, above 2,400 KB 1,
    // else 0.
    static int TierForFreeVideoKb(int64_t freeKb);

    // Draw GBK text with its top-left at (x, y); `width` is the line width measured from x,
    // `lineHeight` the step to the next line. Returns the y below the last line. The
    // renderer's colours and style are the same after the call as before it.
    int32_t DrawText(int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor, int32_t width,
                     int32_t lineHeight, const ByteString& text, platform::Surface& target, bool transparent);
    int32_t DrawMediumText(int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor, int32_t width,
                           int32_t lineHeight, const ByteString& text, platform::Surface& target, bool transparent);
    int32_t DrawLargeText(int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor, int32_t width,
                          int32_t lineHeight, const ByteString& text, platform::Surface& target, bool transparent);
    int32_t DrawTextOnPic(int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor, int32_t width,
                          int32_t lineHeight, const ByteString& text, Tqo_PlainPic& target, bool transparent);
    int32_t DrawLargeTextOnPic(int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor,
                               int32_t width, int32_t lineHeight, const ByteString& text, Tqo_PlainPic& target,
                               bool transparent);

    // How many bytes from the front of the text the first `lines` lines hold when it is
    // drawn in font size `size` (0 small, 1 medium, 2 large) wrapped at `width`: drawing
    // that many bytes gives the same lines, and nothing below them.
    std::size_t BytesInLines(int size, const ByteString& text, int32_t style, int32_t width, int32_t lines) const;
    // The width in pixels of the text on one line.
    int32_t TextWidth(const ByteString& text, int32_t style) const;
    int32_t MediumTextWidth(const ByteString& text, int32_t style) const;
    int32_t LargeTextWidth(const ByteString& text, int32_t style) const;

    // Stores both colours (a value of 65,535 or more, or a negative one, as 0xFFFF) and
    // derives OutlineColor from the font colour.
    void SetColors(int32_t fontColor, int32_t backColor);

    static uint16_t GlyphIndex(uint8_t lead, uint8_t trail) { return GlyphIndexOf(lead, trail); }

    // Copies the raw bits of one glyph that end at byte `position` of its font file: kind 1
    // the 30 bytes of a 16x15 glyph, 2 the 15 bytes of an 8x15 glyph (first file), 3 the 72
    // bytes of a 24x24 glyph, 4 the 48 bytes of a 12x24 glyph (second file). Nothing is
    // copied for another kind, a position outside the loaded file or a destination smaller
    // than the glyph. Returns the bytes copied.
    int32_t CopyGlyphBits(uint8_t* dest, int32_t destCapacity, int32_t position, int32_t kind) const;

    uint16_t FontColor() const { return fontColor_; }
    uint16_t BackColor() const { return backColor_; }
    uint16_t ShadowColor() const { return shadowColor_; }
    uint16_t OutlineColor() const { return outlineColor_; }
    uint8_t Style() const { return style_; }
    void SetStyle(uint8_t s) { style_ = s; }

    int32_t Capacity(CacheId c) const { return caches_[c].capacity; }
    // How many glyphs have been rendered from their bits (cache misses) so far.
    uint64_t GlyphRenders() const { return renders_; }

private:
    struct Entry {
        uint16_t key = 0xFFFF;
        uint8_t style = 0;
        uint16_t back = 0;
        uint16_t font = 0;
        uint16_t glyphSet = 0;
        std::unique_ptr<Tqo_PlainPic> pic;
    };
    struct Cache {
        std::vector<Entry> entries;  // the fixed array
        int32_t capacity = 0;
        int32_t ring = 0;
        int32_t picW = 0, picH = 0;
        int32_t cellW = 0, cellOutlinedW = 0, cellH = 0;
        std::unique_ptr<platform::Surface> atlas;
        std::unordered_map<uint64_t, int32_t> index;  // lookup key -> entry
        // Glyph key -> the entry last found or filled for it (kNoEntry: none); only a
        // first guess, checked against the entry in full.
        std::vector<uint16_t> recent;
    };
    static constexpr uint16_t kNoEntry = 0xFFFF;
    enum class Target { Surface, Picture };

    int32_t DrawAny(int size, int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor,
                    int32_t width, int32_t lineHeight, const ByteString& text, platform::Surface* surface,
                    Tqo_PlainPic* picture, bool transparent);
    int32_t WidthAny(int size, const ByteString& text, int32_t style) const;
    void DrawGlyph(CacheId cache, int glyph, int64_t x, int64_t y, platform::Surface* surface,
                   Tqo_PlainPic* picture, bool transparent);
    int32_t Lookup(CacheId cache, uint16_t key);
    void Render(CacheId cache, int glyph, Entry& e);
    void CopyToAtlas(Cache& c, int32_t index, const Tqo_PlainPic& pic);

    std::array<Cache, kCacheCount> caches_;
    uint16_t fontColor_ = 0xFFFF;
    uint16_t backColor_ = 0;
    uint16_t shadowColor_ = 0x1082;
    uint16_t outlineColor_ = 0x8410;
    uint8_t style_ = 0;
    uint64_t renders_ = 0;
};

// The renderer of the program (created and freed by the main window's surface
// initialisation and finalisation).
std::unique_ptr<Tqo_Chinese>& ChineseRenderer();

}  // namespace qc
