#include "text/qo_tpu_chin.h"

#include "text/glyph_bits.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "base/errors.h"
#include "text/font_format.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"

namespace qc {

const std::array<uint16_t, kColorTypeCount> ColorTypeRgb = {
    0x0000, 0x0841, 0xFFFF, 0xF800, 0xA800, 0x07E0, 0x0540, 0x001F, 0x0015, 0xF81F, 0xA815, 0xFD55,
    0xAD55, 0xFFE0, 0xAD60, 0xFE04, 0xFC00, 0xAAA0, 0x07FF, 0x0575, 0xC618, 0x8410, 0x528A,
};
const std::array<const char*, kColorTypeCount> ColorTypeNames = {
    "Black", "NearBlack", "White", "Red", "DarkRed", "Green", "DarkGreen", "Blue",
    "DarkBlue", "Purple", "DarkPurple", "Pink", "DarkPink", "Yellow", "DarkYellow", "Gold",
    "Orange", "DarkOrange", "Sky", "DarkSky", "LightGray", "Gray", "DarkGray",
};

// The single instances of this unit, owned by the state store of the context in use.
struct TextQoTpuChinInstances {
    uint16_t FontChineseType = 0;
    std::unique_ptr<Tqo_Chinese> ChineseRenderer;
};

uint16_t& FontChineseType() { return Instance<TextQoTpuChinInstances>().FontChineseType; }
std::unique_ptr<Tqo_Chinese>& ChineseRenderer() { return Instance<TextQoTpuChinInstances>().ChineseRenderer; }

// ---- font data ------------------------------------------------------------------------

namespace {

// The loaded glyph set, unscrambled. Empty when nothing is loaded.
struct LoadedFont {
    std::string first;
    std::string second;
};
LoadedFont& Font() {
    static LoadedFont f;
    return f;
}

// Whether pixel (r, c) of a stored glyph is ink; false outside the glyph or the data.
bool Ink(font::GlyphKind kind, int glyph, int r, int c) {
    const font::GlyphLayout l = font::LayoutOf(kind);
    if (glyph < 0 || glyph >= l.count || r < 0 || r >= l.rows || c < 0 || c >= l.bitsPerRow) return false;
    const std::string& data = l.file == 0 ? Font().first : Font().second;
    const std::size_t offset = l.base + l.bytes * static_cast<std::size_t>(glyph) +
                               static_cast<std::size_t>(r * l.bytesPerRow + c / 8);
    if (offset >= data.size()) return false;
    return (static_cast<uint8_t>(data[offset]) & (0x80u >> (c % 8))) != 0;
}

std::string ReadFontFile(const char* name) {
    const auto path = DataPath(name);
    std::optional<std::string> bytes;
    if (path) bytes = platform::ReadWholeFile(*path);
    if (!bytes) throw ReadError(std::string("font file missing: ") + name);
    return std::move(*bytes);
}

// Medium glyphs are scaled from the small ones: the source row or column of each output.
constexpr std::array<uint8_t, 19> kMediumRows = {0, 1, 2, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10, 10, 11, 12, 13, 13, 14};
constexpr std::array<uint8_t, 10> kMediumHalfCols = {0, 1, 1, 2, 3, 4, 5, 5, 6, 7};
constexpr std::array<uint8_t, 20> kMediumFullCols = {0, 1, 2, 3, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 11, 12, 13, 14, 14, 15};

// The geometry of the six caches, in CacheId order.
struct CacheGeometry {
    int32_t arraySize;
    int32_t picW, picH;
    int32_t cellW, cellOutlinedW, cellH;
    int32_t fillW, fillH;       // the cell that style 0 fills with the back colour
    int32_t rows, cols;         // rendered glyph bits
    std::array<int32_t, 3> capacity;  // by tier
};
constexpr std::array<CacheGeometry, Tqo_Chinese::kCacheCount> kGeometry = {{
    {100, 10, 17, 8, 9, 15, 8, 15, 15, 8, {100, 100, 100}},
    // Nothing in the game sizes the medium caches; they get their full arrays.
    {100, 12, 21, 10, 11, 19, 10, 19, 19, 10, {100, 100, 100}},
    {100, 18, 26, 12, 13, 24, 16, 24, 24, 16, {40, 60, 100}},
    {800, 18, 17, 16, 18, 15, 16, 15, 15, 16, {360, 500, 800}},
    {400, 22, 21, 20, 22, 19, 20, 19, 19, 20, {400, 400, 400}},
    {240, 26, 26, 24, 26, 24, 24, 24, 24, 24, {40, 60, 240}},
}};

constexpr int kAtlasColumns = 20;
constexpr int kNotAGlyph = 65534;
constexpr int kLastFullGlyph = 13909;
// Glyph keys: a half-width glyph is its byte; a full-width one its number, the last 816
// numbers moved to 20,000 and up (DrawGlyph).
constexpr std::size_t kHalfKeys = 256;
constexpr std::size_t kFullKeys = kLastFullGlyph - 13094 + 20000 + 1;

int32_t Saturate32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void LoadFontFiles() {
    const bool traditional = FontChineseType() == 1;
    std::string second = ReadFontFile(font::SecondFileName(traditional));
    std::string first = ReadFontFile(font::FirstFileName(traditional));
    // Named here, where the file is known (the size check below repeats it).
    if (first.size() < font::kFirstFileSize)
        throw ReadError(std::string("font file damaged (too short): ") + font::FirstFileName(traditional));
    if (second.size() < font::kSecondFileSize)
        throw ReadError(std::string("font file damaged (too short): ") + font::SecondFileName(traditional));
    LoadFontImages(first, second);
}

void LoadFontImages(std::string_view first, std::string_view second) {
    if (first.size() < font::kFirstFileSize) throw ReadError("font file too short: first file");
    if (second.size() < font::kSecondFileSize) throw ReadError("font file too short: second file");
    // Only the stated size is used: the game read the simplified first file for its
    // whole length into a buffer of that size; a longer file must not overrun it. The
    // bytes are copied into the loaded set's own buffers, which keep their room from one
    // load to the next.
    const uint8_t key = font::ScrambleKey();
    Font().first.assign(first.substr(0, font::kFirstFileSize));
    Font().second.assign(second.substr(0, font::kSecondFileSize));
    font::ScrambleFontBytes(Font().first, key);
    font::ScrambleFontBytes(Font().second, key);
}

void FreeFontFiles() {
    Font().first.clear();
    Font().first.shrink_to_fit();
    Font().second.clear();
    Font().second.shrink_to_fit();
}

bool FontFilesLoaded() { return !Font().first.empty() && !Font().second.empty(); }

void InitFontUnit() {
    FontChineseType() = IsSimplifiedChinese(false) ? 0 : 1;
    LoadFontFiles();
}

uint16_t GlyphIndexOf(uint8_t lead, uint8_t trail) {
    if (lead < 0x80) return 65500;
    if (lead <= 0xA0) return kNotAGlyph;
    // The block from 0xC6A1 to 0xC8FE counts its trail bytes from 0xA1 and has no trail
    // test: only the other rows go through the column of the trail byte.
    if ((lead == 0xC6 && trail >= 0xA1) || lead == 0xC7 || lead == 0xC8)
        return static_cast<uint16_t>(13502 + (lead - 0xC6) * 94 + (trail - 0xA1));
    if (trail < 0x40) return kNotAGlyph;
    const int column = trail <= 0x7E ? trail - 0x40 : trail - 0x62;
    int n = 0;
    if (lead <= 0xA3) {
        n = 13094 + (lead - 0xA1) * 157 + column;
    } else if (lead <= 0xC6) {
        n = (lead - 0xA4) * 157 + column;
    } else {
        n = 5401 + (lead - 0xC9) * 157 + column;
    }
    return static_cast<uint16_t>(n);
}

// ---- the renderer ---------------------------------------------------------------------

Tqo_Chinese::Tqo_Chinese(int tier) {
    tier = std::clamp(tier, 0, 2);
    for (int id = 0; id < kCacheCount; ++id) {
        const CacheGeometry& g = kGeometry[static_cast<std::size_t>(id)];
        Cache& c = caches_[static_cast<std::size_t>(id)];
        c.capacity = std::min(g.capacity[static_cast<std::size_t>(tier)], g.arraySize);
        c.picW = g.picW;
        c.picH = g.picH;
        c.cellW = g.cellW;
        c.cellOutlinedW = g.cellOutlinedW;
        c.cellH = g.cellH;
        c.entries.resize(static_cast<std::size_t>(g.arraySize));
        for (int32_t i = 0; i < c.capacity; ++i) {
            auto pic = std::make_unique<Tqo_PlainPic>();
            pic->SetSize(g.picW, g.picH);
            pic->SetKeyMask(1);
            pic->SetColorKey(0xFFFF);
            c.entries[static_cast<std::size_t>(i)].pic = std::move(pic);
        }
        const int32_t atlasRows = (c.capacity + kAtlasColumns - 1) / kAtlasColumns;
        c.atlas = std::make_unique<platform::Surface>(kAtlasColumns * g.picW, atlasRows * g.picH);
        c.atlas->SetColorKey(0);
        c.index.reserve(static_cast<std::size_t>(c.capacity) * 2);
        c.recent.assign(id <= LargeHalf ? kHalfKeys : kFullKeys, kNoEntry);
    }
}

Tqo_Chinese::~Tqo_Chinese() = default;

int Tqo_Chinese::TierForFreeVideoKb(int64_t freeKb) {
    if (freeKb > 6300) return 2;
    if (freeKb > 2400) return 1;
    return 0;
}

void Tqo_Chinese::SetColors(int32_t fontColor, int32_t backColor) {
    fontColor_ = (fontColor < 0 || fontColor >= 65535) ? 0xFFFF : static_cast<uint16_t>(fontColor);
    backColor_ = (backColor < 0 || backColor >= 65535) ? 0xFFFF : static_cast<uint16_t>(backColor);
    switch (fontColor_) {
        case 0xFFFF: outlineColor_ = 0x8410; break;
        case 0xF800: outlineColor_ = 0xA800; break;
        case 0x07E0: outlineColor_ = 0x0540; break;
        case 0x001F: outlineColor_ = 0x0015; break;
        case 0xF81F: outlineColor_ = 0xA815; break;
        case 0xFD55: outlineColor_ = 0xAD55; break;
        case 0xFFE0: outlineColor_ = 0xAD60; break;
        case 0xFC00: outlineColor_ = 0xAAA0; break;
        case 0x07FF: outlineColor_ = 0x0575; break;
        case 0xC618: outlineColor_ = 0x528A; break;
        case 0x8410: outlineColor_ = 0x528A; break;
        default: outlineColor_ = fontColor_; break;
    }
}

int32_t Tqo_Chinese::DrawText(int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor,
                              int32_t width, int32_t lineHeight, const ByteString& text,
                              platform::Surface& target, bool transparent) {
    return DrawAny(0, x, y, style, fontColor, backColor, width, lineHeight, text, &target, nullptr, transparent);
}
int32_t Tqo_Chinese::DrawMediumText(int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor,
                                    int32_t width, int32_t lineHeight, const ByteString& text,
                                    platform::Surface& target, bool transparent) {
    return DrawAny(1, x, y, style, fontColor, backColor, width, lineHeight, text, &target, nullptr, transparent);
}
int32_t Tqo_Chinese::DrawLargeText(int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor,
                                   int32_t width, int32_t lineHeight, const ByteString& text,
                                   platform::Surface& target, bool transparent) {
    return DrawAny(2, x, y, style, fontColor, backColor, width, lineHeight, text, &target, nullptr, transparent);
}
int32_t Tqo_Chinese::DrawTextOnPic(int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor,
                                   int32_t width, int32_t lineHeight, const ByteString& text, Tqo_PlainPic& target,
                                   bool transparent) {
    return DrawAny(0, x, y, style, fontColor, backColor, width, lineHeight, text, nullptr, &target, transparent);
}
int32_t Tqo_Chinese::DrawLargeTextOnPic(int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor,
                                        int32_t width, int32_t lineHeight, const ByteString& text,
                                        Tqo_PlainPic& target, bool transparent) {
    return DrawAny(2, x, y, style, fontColor, backColor, width, lineHeight, text, nullptr, &target, transparent);
}

int32_t Tqo_Chinese::TextWidth(const ByteString& text, int32_t style) const { return WidthAny(0, text, style); }
int32_t Tqo_Chinese::MediumTextWidth(const ByteString& text, int32_t style) const { return WidthAny(1, text, style); }
int32_t Tqo_Chinese::LargeTextWidth(const ByteString& text, int32_t style) const { return WidthAny(2, text, style); }

namespace {

// The walk over a text works with a 16-bit length, as the game's renderer did: a text
// longer than 65,535 bytes is drawn and measured up to that length.
std::size_t WalkLength(const ByteString& text) { return std::min<std::size_t>(text.size(), 65535); }

int32_t HalfAdvance(int size, uint8_t style) { return (size == 0 ? 8 : size == 1 ? 10 : 12) + (style == 1 ? 1 : 0); }

// The glyph the drawing shows for the bytes at `i` (a pair converted to its Big5 code);
// -1 when fewer than two bytes are left. The line counter walks by the same glyphs.
int DrawnGlyphAt(const ByteString& text, std::size_t i, std::size_t n) {
    if (i + 1 >= n) return -1;
    const uint16_t big5 = ConvertGbPairToBig5(static_cast<uint8_t>(text[i]), static_cast<uint8_t>(text[i + 1]));
    return GlyphIndexOf(static_cast<uint8_t>(big5 >> 8), static_cast<uint8_t>(big5 & 0xFF));
}

}  // namespace

int32_t Tqo_Chinese::WidthAny(int size, const ByteString& text, int32_t style) const {
    const int32_t a = HalfAdvance(size, static_cast<uint8_t>(style));
    const std::size_t n = WalkLength(text);
    int64_t w = 0;
    std::size_t i = 0;
    while (i < n) {
        int g = -1;
        if (i + 1 < n) g = GlyphIndexOf(static_cast<uint8_t>(text[i]), static_cast<uint8_t>(text[i + 1]));
        if (g == kNotAGlyph) {
            w += a;
            i += 2;
        } else if (g >= 0 && g <= kLastFullGlyph) {
            w += 2 * a;
            i += 2;
        } else {
            w += a;
            i += 1;
        }
    }
    return Saturate32(w);
}

std::size_t Tqo_Chinese::BytesInLines(int size, const ByteString& text, int32_t style, int32_t width,
                                      int32_t lines) const {
    if (lines <= 0) return 0;
    // The walk and the wrap of DrawAny, without drawing.
    const int32_t a = HalfAdvance(size, static_cast<uint8_t>(style));
    const std::size_t n = WalkLength(text);
    int64_t cx = 0;
    int32_t line = 0;
    std::size_t i = 0;
    while (i < n) {
        const int g = DrawnGlyphAt(text, i, n);
        const bool full = g >= 0 && g <= kLastFullGlyph;
        const int32_t advance = full ? 2 * a : a;
        if (cx + advance > width) {
            cx = 0;
            if (++line >= lines) return i;
        }
        cx += advance;
        i += full || g == kNotAGlyph ? 2 : 1;
    }
    return i;
}

int32_t Tqo_Chinese::DrawAny(int size, int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor,
                             int32_t width, int32_t lineHeight, const ByteString& text,
                             platform::Surface* surface, Tqo_PlainPic* picture, bool transparent) {
    const uint16_t savedFont = fontColor_, savedBack = backColor_;
    const uint8_t savedStyle = style_;
    SetColors(fontColor, backColor);
    style_ = static_cast<uint8_t>(style);
    const int32_t a = HalfAdvance(size, style_);
    const auto half = static_cast<CacheId>(SmallHalf + size);
    const auto full = static_cast<CacheId>(SmallFull + size);

    const int64_t startX = x;
    int64_t cx = x, cy = y;
    auto wrap = [&](int32_t advance) {
        if (cx + advance - startX > width) {
            cx = startX;
            cy += lineHeight;
        }
    };
    // Lines that start below the target are walked for the height returned but not drawn:
    // a text far longer than its box costs the glyphs that show, not the ones cut off.
    const int64_t bottom = surface != nullptr ? surface->Height() : picture != nullptr ? picture->Height() : 0;
    auto drawGlyph = [&](CacheId id, int glyph) {
        if (cy < bottom) DrawGlyph(id, glyph, cx, cy, surface, picture, transparent);
    };
    const std::size_t n = WalkLength(text);
    std::size_t i = 0;
    while (i < n) {
        const int g = DrawnGlyphAt(text, i, n);
        if (g == kNotAGlyph) {
            wrap(a);
            drawGlyph(half, '?');
            i += 2;
            cx += a;
        } else if (g >= 0 && g <= kLastFullGlyph) {
            wrap(2 * a);
            if (full == LargeFull && g >= font::LayoutOf(font::GlyphKind::LargeFull).count) {
                // The large font file has no glyph for the last Big5 codes: a "?" stands in.
                drawGlyph(half, '?');
            } else {
                drawGlyph(full, g);
            }
            i += 2;
            cx += 2 * a;
        } else {
            wrap(a);
            drawGlyph(half, static_cast<uint8_t>(text[i]));
            i += 1;
            cx += a;
        }
    }
    SetColors(savedFont, savedBack);
    style_ = savedStyle;
    return Saturate32(cy + lineHeight);
}

namespace {

// The cache index key of an entry's fields (the glyph set in its low byte; the entry
// itself is compared in full on a hit).
uint64_t PackLookup(uint16_t key, uint8_t style, uint16_t back, uint16_t font, uint16_t glyphSet) {
    return uint64_t{key} | (uint64_t{style} << 16) | (uint64_t{back} << 24) | (uint64_t{font} << 40) |
           (uint64_t{static_cast<uint8_t>(glyphSet)} << 56);
}

}  // namespace

// The game searched the entries linearly for the first one that matches key, style,
// colours and glyph set; a hash index over the same entries finds the same one faster.
// Text is mostly drawn in one style and colour, so the entry last found or filled for a
// glyph is tried first (checked in full) before the hash index.
int32_t Tqo_Chinese::Lookup(CacheId id, uint16_t key) {
    Cache& c = caches_[id];
    const uint16_t glyphSet = FontChineseType();
    auto matches = [&](int32_t index) {
        const Entry& e = c.entries[static_cast<std::size_t>(index)];
        return e.key == key && e.style == style_ && e.back == backColor_ && e.font == fontColor_ &&
               e.glyphSet == glyphSet;
    };
    uint16_t* const recent = key < c.recent.size() ? &c.recent[key] : nullptr;
    if (recent != nullptr && *recent != kNoEntry && matches(*recent)) return *recent;
    const uint64_t packed = PackLookup(key, style_, backColor_, fontColor_, glyphSet);
    if (auto it = c.index.find(packed); it != c.index.end() && matches(it->second)) {
        if (recent != nullptr) *recent = static_cast<uint16_t>(it->second);
        return it->second;
    }
    return -1;
}

void Tqo_Chinese::DrawGlyph(CacheId id, int glyph, int64_t x, int64_t y, platform::Surface* surface,
                            Tqo_PlainPic* picture, bool transparent) {
    Cache& c = caches_[id];
    if (c.capacity <= 0) return;
    const bool isHalf = id <= LargeHalf;
    const auto key = static_cast<uint16_t>(isHalf ? glyph : (glyph < 13094 ? glyph : glyph - 13094 + 20000));
    int32_t index = Lookup(id, key);
    if (index < 0) {
        // Entries are replaced in strict rotation, whether or not they were used lately.
        index = c.ring;
        c.ring = (c.ring + 1) % c.capacity;
        Entry& e = c.entries[static_cast<std::size_t>(index)];
        if (e.key != 0xFFFF) {
            const uint64_t old = PackLookup(e.key, e.style, e.back, e.font, e.glyphSet);
            if (auto it = c.index.find(old); it != c.index.end() && it->second == index) c.index.erase(it);
        }
        e.key = key;
        e.style = style_;
        e.back = backColor_;
        e.font = fontColor_;
        e.glyphSet = FontChineseType();
        Render(id, glyph, e);
        CopyToAtlas(c, index, *e.pic);
        c.index[PackLookup(key, style_, backColor_, fontColor_, FontChineseType())] = index;
        if (key < c.recent.size()) c.recent[key] = static_cast<uint16_t>(index);
    }
    // Positions far outside any surface are not drawn (the blits take 32-bit positions).
    constexpr int64_t kFar = int64_t{1} << 30;
    if (x < -kFar || x > kFar || y < -kFar || y > kFar) return;
    const int32_t cellW = style_ == 1 ? c.cellOutlinedW : c.cellW;
    const Entry& e = c.entries[static_cast<std::size_t>(index)];
    if (surface != nullptr) {
        const int32_t ax = (index % kAtlasColumns) * c.picW;
        const int32_t ay = (index / kAtlasColumns) * c.picH;
        const platform::Rect cell{ax, ay, ax + cellW, ay + c.cellH};
        surface->Blit(static_cast<int32_t>(x), static_cast<int32_t>(y), *c.atlas, &cell, transparent);
    } else if (picture != nullptr) {
        if (transparent) e.pic->SetColorKey(backColor_);
        picture->BlitRect(static_cast<int32_t>(x), static_cast<int32_t>(y), *e.pic, TRect{0, 0, cellW, c.cellH},
                          transparent ? 1 : 0);
    }
}

void Tqo_Chinese::Render(CacheId id, int glyph, Entry& e) {
    ++renders_;
    const CacheGeometry& g = kGeometry[id];
    Tqo_PlainPic& pic = *e.pic;
    uint16_t* px = pic.Pixels();
    const int32_t stride = pic.Pitch() / 2;
    const int32_t w = pic.Width(), h = pic.Height();
    auto at = [&](int32_t r, int32_t col) -> uint16_t* {
        if (r < 0 || r >= h || col < 0 || col >= w) return nullptr;
        return px + static_cast<std::size_t>(r) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(col);
    };
    // Background by style: outlined glyphs sit on the back colour over the whole picture,
    // plain ones on the back colour over the cell, shadowed ones on 0 (transparent).
    // A style other than 0, 1 and 2 is rendered as plain.
    const uint8_t st = style_;
    for (int32_t r = 0; r < h; ++r)
        for (int32_t col = 0; col < w; ++col) *at(r, col) = st == 1 ? backColor_ : 0;
    if (st != 1 && st != 2) {
        for (int32_t r = 0; r < g.fillH && r < h; ++r)
            for (int32_t col = 0; col < g.fillW && col < w; ++col) *at(r, col) = backColor_;
    }

    // The glyph's bits.
    std::array<std::array<bool, 24>, 24> bits{};
    for (int32_t r = 0; r < g.rows; ++r) {
        for (int32_t col = 0; col < g.cols; ++col) {
            bool ink = false;
            switch (id) {
                case SmallHalf: ink = Ink(font::GlyphKind::SmallHalf, glyph, r, col); break;
                case MediumHalf:
                    ink = Ink(font::GlyphKind::SmallHalf, glyph, kMediumRows[static_cast<std::size_t>(r)],
                              kMediumHalfCols[static_cast<std::size_t>(col)]);
                    break;
                case LargeHalf: ink = Ink(font::GlyphKind::LargeHalf, glyph, r, col); break;
                case SmallFull: ink = Ink(font::GlyphKind::SmallFull, glyph, r, col); break;
                case MediumFull:
                    ink = Ink(font::GlyphKind::SmallFull, glyph, kMediumRows[static_cast<std::size_t>(r)],
                              kMediumFullCols[static_cast<std::size_t>(col)]);
                    break;
                case LargeFull: ink = Ink(font::GlyphKind::LargeFull, glyph, r, col); break;
                default: break;
            }
            bits[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] = ink;
        }
    }

    // Ink pixels from the last row up and from the right to the left, so that a pixel's
    // outline and shadow never paint over ink already placed.
    for (int32_t r = g.rows - 1; r >= 0; --r) {
        for (int32_t col = g.cols - 1; col >= 0; --col) {
            if (!bits[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]) continue;
            if (st == 2) {
                if (uint16_t* p = at(r + 1, col + 1); p && *p != fontColor_) *p = shadowColor_;
            } else if (st == 1) {
                for (auto [dr, dc] : {std::pair{0, 1}, {1, 1}, {1, 0}}) {
                    if (uint16_t* p = at(r + dr, col + dc); p && *p != fontColor_) *p = outlineColor_;
                }
                for (auto [dr, dc] : {std::pair{0, 2}, {1, 2}, {2, 2}, {2, 0}, {2, 1}}) {
                    if (uint16_t* p = at(r + dr, col + dc); p && *p == 0) *p = shadowColor_;
                }
            }
            if (uint16_t* p = at(r, col)) *p = fontColor_;
        }
    }
}

void Tqo_Chinese::CopyToAtlas(Cache& c, int32_t index, const Tqo_PlainPic& pic) {
    platform::LockedPixels lp;
    if (!c.atlas->Lock(lp)) return;
    const int32_t ax = (index % kAtlasColumns) * c.picW;
    const int32_t ay = (index / kAtlasColumns) * c.picH;
    const int32_t srcStride = pic.Pitch() / 2;
    const int32_t dstStride = lp.pitch / 2;
    for (int32_t r = 0; r < c.picH && ay + r < lp.height; ++r) {
        const uint16_t* src = pic.Pixels() + static_cast<std::size_t>(r) * static_cast<std::size_t>(srcStride);
        uint16_t* dst = lp.pixels + static_cast<std::size_t>(ay + r) * static_cast<std::size_t>(dstStride) +
                        static_cast<std::size_t>(ax);
        for (int32_t col = 0; col < c.picW && ax + col < lp.width; ++col) {
            const uint16_t p = src[col];
            // A 15-bit display keeps RGB555 pixels in its surfaces.
            dst[col] = Display15Bit() ? static_cast<uint16_t>(((p & 0xFFC0) >> 1) + (p & 0x1F)) : p;
        }
    }
    c.atlas->Unlock();
}

int32_t Tqo_Chinese::CopyGlyphBits(uint8_t* dest, int32_t destCapacity, int32_t position, int32_t kind) const {
    return CopyFontGlyphBits(dest, destCapacity, position, kind);
}

int32_t CopyFontGlyphBits(uint8_t* dest, int32_t destCapacity, int32_t position, int32_t kind) {
    int32_t size = 0;
    const std::string* data = nullptr;
    switch (kind) {
        case 1: size = 30; data = &Font().first; break;
        case 2: size = 15; data = &Font().first; break;
        case 3: size = 72; data = &Font().second; break;
        case 4: size = 48; data = &Font().second; break;
        default: return 0;
    }
    // The destination's capacity is honoured and the glyph must lie inside the file.
    if (dest == nullptr || destCapacity < size) return 0;
    const int64_t start = int64_t{position} - size + 1;
    if (start < 0 || int64_t{position} >= static_cast<int64_t>(data->size())) return 0;
    std::memcpy(dest, data->data() + start, static_cast<std::size_t>(size));
    return size;
}

}  // namespace qc
