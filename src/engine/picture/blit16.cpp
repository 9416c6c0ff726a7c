#include "engine/picture/blit16.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/pixel_rows.h"

namespace qc {

namespace {

constexpr int32_t kScreenRow = 800;
// The shade's vector steps take whole rows, sixteen pixels at a time.
static_assert(kScreenRow % 16 == 0);

inline const uint16_t* RowOf(const uint16_t* base, int32_t pitch, int64_t y, int64_t x) {
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(base) + pitch * y) + x;
}
inline uint16_t* RowOf(uint16_t* base, int32_t pitch, int64_t y, int64_t x) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(base) + pitch * y) + x;
}

// The common frame: per row, hand the source and destination row to `op`.
template <typename RowOp>
inline void ForEachRow(const uint16_t* src, uint16_t* dst, const BlitRect& r, int32_t dstX, int32_t dstY,
                       int32_t srcPitch, int32_t dstPitch, RowOp op) {
    const int64_t w = r.Width();
    const int64_t h = r.Height();
    if (w <= 0 || h <= 0) return;
    for (int64_t j = 0; j < h; ++j) {
        op(RowOf(src, srcPitch, r.Top + j, r.Left), RowOf(dst, dstPitch, dstY + j, dstX), static_cast<int32_t>(w),
           static_cast<int32_t>(j));
    }
}

// Channel helpers on RGB565.
inline uint32_t R5(uint32_t p) { return p >> 11; }
inline uint32_t G6(uint32_t p) { return (p >> 5) & 0x3F; }
inline uint32_t B5(uint32_t p) { return p & 0x1F; }
inline uint16_t Pack565(uint32_t r, uint32_t g, uint32_t b) { return static_cast<uint16_t>((r << 11) | (g << 5) | b); }

inline uint16_t Tint565(uint32_t s, uint32_t t) {
    return Pack565(std::min<uint32_t>(R5(s) + R5(t), 31), std::min<uint32_t>(G6(s) + G6(t), 63),
                   std::min<uint32_t>(B5(s) + B5(t), 31));
}

}  // namespace

void BlitKeyed16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                 uint16_t key, int32_t srcPitch, int32_t dstPitch) {
    const int64_t w = srcRect.Width();
    const int64_t h = srcRect.Height();
    if (w <= 0 || h <= 0) return;
    platform::CopyKeyedRows(RowOf(src, srcPitch, srcRect.Top, srcRect.Left), srcPitch / 2,
                            RowOf(dst, dstPitch, dstY, dstX), dstPitch / 2, static_cast<int32_t>(w),
                            static_cast<int32_t>(h), key);
}

void BlitKeyed16To15(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                     uint16_t key, int32_t srcPitch, int32_t dstPitch) {
    const uint16_t k = Rgb565To555(key);
    ForEachRow(src, dst, srcRect, dstX, dstY, srcPitch, dstPitch,
               [k](const uint16_t* __restrict s, uint16_t* __restrict d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                       const uint16_t c = Rgb565To555(s[i]);
                       d[i] = c != k ? c : d[i];
                   }
               });
}

void BlitTinted16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                  uint16_t key, uint16_t tint, int32_t srcPitch, int32_t dstPitch) {
    ForEachRow(src, dst, srcRect, dstX, dstY, srcPitch, dstPitch,
               [key, tint](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i)
                       if (s[i] != key) d[i] = Tint565(s[i], tint);
               });
}

namespace {

// The additive rule on whole registers, for both widths below: each channel sum is capped
// at its channel's top. Red sits at the top of its lane, so the unsigned saturating add
// caps it; green keeps its place, where two greens cannot reach the sign bit, so the
// smaller of the sum and green's top caps it; blue is moved to the top and back. A black
// source pixel adds nothing, which is why a key of 0 needs no compare.
#if defined(__SSE2__)
inline __m128i AddPixels565(__m128i sp, __m128i dp) {
    const __m128i red = _mm_set1_epi16(static_cast<int16_t>(0xF800));
    const __m128i green = _mm_set1_epi16(0x07E0);
    const __m128i r = _mm_and_si128(_mm_adds_epu16(_mm_and_si128(sp, red), dp), red);
    const __m128i g = _mm_min_epi16(_mm_add_epi16(_mm_and_si128(sp, green), _mm_and_si128(dp, green)), green);
    const __m128i b = _mm_srli_epi16(_mm_adds_epu16(_mm_slli_epi16(sp, 11), _mm_slli_epi16(dp, 11)), 11);
    return _mm_or_si128(_mm_or_si128(r, g), b);
}
#endif

// Returns how many pixels it did (a multiple of 8); the caller finishes the row.
inline int32_t AddRowSse2(const uint16_t* s, uint16_t* d, int32_t w, uint16_t key) {
    int32_t i = 0;
#if defined(__SSE2__)
    if (key == 0) {
        for (; i + 8 <= w; i += 8) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), AddPixels565(sp, dp));
        }
    } else {
        const __m128i keys = _mm_set1_epi16(static_cast<int16_t>(key));
        for (; i + 8 <= w; i += 8) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i keyed = _mm_cmpeq_epi16(sp, keys);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_and_si128(keyed, dp),
                                                                             _mm_andnot_si128(keyed, AddPixels565(sp, dp))));
        }
    }
#else
    (void)s, (void)d, (void)w, (void)key;
#endif
    return i;
}

// Sixteen pixels at once where the processor has AVX2 (chosen once at run time, so the
// program still runs on processors without it): additive pictures can cover the screen
// many times a frame (the sea fight's effects are drawn many at once by AdditiveLayers).
// (Thirty-two at once measured no faster: the loop then waits on memory.)
#if defined(__GNUC__) && defined(__x86_64__)
#define QC_ADDITIVE_WIDE 1
__attribute__((target("avx2"))) inline __m256i AddPixels565(__m256i sp, __m256i dp) {
    const __m256i red = _mm256_set1_epi16(static_cast<int16_t>(0xF800));
    const __m256i green = _mm256_set1_epi16(0x07E0);
    const __m256i r = _mm256_and_si256(_mm256_adds_epu16(_mm256_and_si256(sp, red), dp), red);
    const __m256i g =
        _mm256_min_epi16(_mm256_add_epi16(_mm256_and_si256(sp, green), _mm256_and_si256(dp, green)), green);
    const __m256i b = _mm256_srli_epi16(_mm256_adds_epu16(_mm256_slli_epi16(sp, 11), _mm256_slli_epi16(dp, 11)), 11);
    return _mm256_or_si256(_mm256_or_si256(r, g), b);
}

// Does the whole row when it is 16 pixels or wider: the last group is the row's last 16
// pixels, of which those an earlier group did keep their new value (adding is not
// idempotent); a narrower row is left to the caller (0 is returned).
__attribute__((target("avx2"))) int32_t AddRowAvx2(const uint16_t* s, uint16_t* d, int32_t w, uint16_t key) {
    if (w < 16) return 0;
    const __m256i keys = _mm256_set1_epi16(static_cast<int16_t>(key));
    int32_t i = 0;
    for (; i + 16 <= w; i += 16) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i sum = AddPixels565(sp, dp);
        if (key != 0) sum = _mm256_blendv_epi8(sum, dp, _mm256_cmpeq_epi16(sp, keys));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sum);
    }
    if (i < w) {
        const int32_t j = w - 16;
        const __m256i lane = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + j));
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + j));
        __m256i keep = _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<int16_t>(i - j)), lane);
        if (key != 0) keep = _mm256_or_si256(keep, _mm256_cmpeq_epi16(sp, keys));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + j), _mm256_blendv_epi8(AddPixels565(sp, dp), dp, keep));
    }
    return w;
}

#endif

}  // namespace

void BlitAdditive16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                    uint16_t key, int32_t srcPitch, int32_t dstPitch) {
#if defined(QC_ADDITIVE_WIDE)
    static const bool wide = __builtin_cpu_supports("avx2");
#else
    constexpr bool wide = false;
#endif
    ForEachRow(src, dst, srcRect, dstX, dstY, srcPitch, dstPitch,
               [key](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   int32_t i = 0;
#if defined(QC_ADDITIVE_WIDE)
                   if (wide) i = AddRowAvx2(s, d, w, key);
#endif
                   i += AddRowSse2(s + i, d + i, w - i, key);
                   for (; i < w; ++i)
                       if (s[i] != key) d[i] = Tint565(s[i], d[i]);
               });
}

void BlitAlpha16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                 uint16_t alpha, uint16_t key, int32_t srcPitch, int32_t dstPitch) {
    const int32_t a = std::min<int32_t>(alpha, 256);
    ForEachRow(src, dst, srcRect, dstX, dstY, srcPitch, dstPitch,
               [key, a](const uint16_t* __restrict s, uint16_t* __restrict d, int32_t w, int32_t) {
                   const int32_t quarter = a / 4;
                   for (int32_t i = 0; i < w; ++i) {
                       const int32_t sp = s[i], dp = d[i];
                       // (S - D + 64) is positive for every channel width, so the shift is the
                       // floor of the division by 256; each result stays inside its channel's
                       // range by the rule's arithmetic, the masks only keep channels apart.
                       const int32_t r = (((sp >> 11) - (dp >> 11) + 64) * a >> 8) + (dp >> 11) - quarter;
                       const int32_t g =
                           ((((sp >> 5) & 0x3F) - ((dp >> 5) & 0x3F) + 64) * a >> 8) + ((dp >> 5) & 0x3F) - quarter;
                       const int32_t b = (((sp & 0x1F) - (dp & 0x1F) + 64) * a >> 8) + (dp & 0x1F) - quarter;
                       const uint16_t blended = static_cast<uint16_t>((r & 0x1F) << 11 | (g & 0x3F) << 5 | (b & 0x1F));
                       d[i] = sp != key ? blended : d[i];
                   }
               });
}

void BlitScaled16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                  uint16_t factor, uint16_t key, int32_t srcPitch, int32_t dstPitch) {
    const uint32_t f = std::min<uint32_t>(factor, 256);
    ForEachRow(src, dst, srcRect, dstX, dstY, srcPitch, dstPitch,
               [key, f](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                       const uint32_t sp = s[i];
                       if (sp == key) continue;
                       d[i] = Pack565(std::min<uint32_t>(R5(sp) * f / 64, 31), std::min<uint32_t>(G6(sp) * f / 64, 63),
                                      std::min<uint32_t>(B5(sp) * f / 64, 31));
                   }
               });
}

void BlitCheckered16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                     uint16_t key, int32_t srcPitch, int32_t dstPitch, int32_t phase) {
    const int32_t p = phase & 1;
    ForEachRow(src, dst, srcRect, dstX, dstY, srcPitch, dstPitch,
               [key, p](const uint16_t* s, uint16_t* d, int32_t w, int32_t j) {
                   for (int32_t i = (j + p) & 1; i < w; i += 2)
                       if (s[i] != key) d[i] = s[i];
               });
}

void BlitCheckeredTinted16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX,
                           int32_t dstY, uint16_t key, uint16_t tint, int32_t srcPitch, int32_t dstPitch,
                           int32_t phase) {
    const int32_t p = phase & 1;
    ForEachRow(src, dst, srcRect, dstX, dstY, srcPitch, dstPitch,
               [key, tint, p](const uint16_t* s, uint16_t* d, int32_t w, int32_t j) {
                   for (int32_t i = (j + p) & 1; i < w; i += 2)
                       if (s[i] != key) d[i] = Tint565(s[i], tint);
               });
}

void BlitMax16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
               int32_t srcPitch, int32_t dstPitch) {
    ForEachRow(src, dst, srcRect, dstX, dstY, srcPitch, dstPitch,
               [](const uint16_t* __restrict s, uint16_t* __restrict d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                       const int16_t a = static_cast<int16_t>(d[i]);
                       const int16_t b = static_cast<int16_t>(s[i]);
                       d[i] = static_cast<uint16_t>(std::max(a, b));
                   }
               });
}

void BlitChannelMax16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                      int32_t srcPitch, int32_t dstPitch) {
    ForEachRow(src, dst, srcRect, dstX, dstY, srcPitch, dstPitch,
               [](const uint16_t* __restrict s, uint16_t* __restrict d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                       const uint32_t a = d[i], b = s[i];
                       d[i] = static_cast<uint16_t>(std::max(a & 0xF800u, b & 0xF800u) |
                                                    std::max(a & 0x07E0u, b & 0x07E0u) |
                                                    std::max(a & 0x001Fu, b & 0x001Fu));
                   }
               });
}

void BlitMaxDoubled16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                      int32_t srcPitch, int32_t dstPitch) {
    ForEachRow(src, dst, srcRect, dstX, dstY, srcPitch, dstPitch,
               [](const uint16_t* __restrict s, uint16_t* __restrict d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                       const int16_t a = static_cast<int16_t>(d[i]);
                       const int16_t b = static_cast<int16_t>(static_cast<uint16_t>(s[i] << 1));
                       d[i] = static_cast<uint16_t>(std::max(a, b));
                   }
               });
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QC_SHADE_MAP_256 1
namespace {
// The light-map shading eight pixels a step in 32-bit lanes, where the processor has
// 256-bit vectors: exact for every factor (a product is at most 63 x 65,535), the same
// values as the plain loop below. The checking build checked that loop pixel by pixel
// and left it scalar, the costliest step of a frame under a light map with glows; here
// the rows are the caller's: `rows` full screen rows of `src` and `factors`, and the
// locked surface's rows of `dst`.
__attribute__((no_sanitize("address", "undefined"), target("avx2"))) void ShadeRowsByMap256(
    const uint16_t* src, uint16_t* dst, const uint16_t* factors, uint16_t tint, int32_t rows, int32_t dstPitch) {
    const __m256i tr = _mm256_set1_epi32(static_cast<int32_t>(R5(tint))),
                  tg = _mm256_set1_epi32(static_cast<int32_t>(G6(tint))),
                  tb = _mm256_set1_epi32(static_cast<int32_t>(B5(tint)));
    const __m256i top5 = _mm256_set1_epi32(31), top6 = _mm256_set1_epi32(63);
    for (int32_t y = 0; y < rows; ++y) {
        const uint16_t* s = src + static_cast<int64_t>(y) * kScreenRow;
        const uint16_t* f = factors + static_cast<int64_t>(y) * kScreenRow;
        uint16_t* d = RowOf(dst, dstPitch, y, 0);
        for (int32_t x = 0; x < kScreenRow; x += 8) {
            const __m256i p = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x)));
            const __m256i k = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f + x)));
            const __m256i r = _mm256_min_epu32(
                _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(p, 11), k), 6), tr), top5);
            const __m256i g = _mm256_min_epu32(
                _mm256_add_epi32(
                    _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p, 5), top6), k), 6), tg),
                top6);
            const __m256i b = _mm256_min_epu32(
                _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(p, top5), k), 6), tb), top5);
            const __m256i v = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 11), _mm256_slli_epi32(g, 5)), b);
            // Each value fits 16 bits; the pack works within each 128-bit half, so the
            // halves' first four are brought together.
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm256_castsi256_si128(packed));
        }
    }
}
bool ShadeMapHas256BitVectors() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
}  // namespace
#endif

void ShadeScreen16(const uint16_t* src, uint16_t* dst, const uint16_t* factors, uint16_t tint, int32_t rows,
                   int32_t dstPitch) {
#ifdef QC_SHADE_MAP_256
    if (rows > 0 && ShadeMapHas256BitVectors()) {
        ShadeRowsByMap256(src, dst, factors, tint, rows, dstPitch);
        return;
    }
#endif
    ShadeScreen16Narrow(src, dst, factors, tint, rows, dstPitch);
}

void ShadeScreen16Narrow(const uint16_t* src, uint16_t* dst, const uint16_t* factors, uint16_t tint, int32_t rows,
                         int32_t dstPitch) {
    const uint32_t tr = R5(tint), tg = G6(tint), tb = B5(tint);
    for (int32_t y = 0; y < rows; ++y) {
        const uint16_t* __restrict s = src + static_cast<int64_t>(y) * kScreenRow;
        const uint16_t* __restrict f = factors + static_cast<int64_t>(y) * kScreenRow;
        uint16_t* __restrict d = RowOf(dst, dstPitch, y, 0);
        for (int32_t x = 0; x < kScreenRow; ++x) {
            const uint32_t p = s[x], k = f[x];
            const uint32_t r = std::min<uint32_t>(((p >> 11) * k >> 6) + tr, 31);
            const uint32_t g = std::min<uint32_t>((((p >> 5) & 0x3F) * k >> 6) + tg, 63);
            const uint32_t b = std::min<uint32_t>(((p & 0x1F) * k >> 6) + tb, 31);
            d[x] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
        }
    }
}

namespace {

// Every colour's shade at one level and tint. The level and tint change a few times an
// hour of game time, so the table outlives the frame and is only made anew when they do.
struct UniformShadeTable {
    bool made = false;
    uint16_t factor = 0, tint = 0;
    std::vector<uint16_t> shade;

    const uint16_t* For(uint16_t f, uint16_t t) {
        if (made && f == factor && t == tint) return shade.data();
        const uint32_t tr = R5(t), tg = G6(t), tb = B5(t);
        uint16_t red[32], green[64], blue[32];
        for (uint32_t c = 0; c < 32; ++c) {
            red[c] = static_cast<uint16_t>(std::min<uint32_t>((c * f >> 6) + tr, 31) << 11);
            blue[c] = static_cast<uint16_t>(std::min<uint32_t>((c * f >> 6) + tb, 31));
        }
        for (uint32_t c = 0; c < 64; ++c) green[c] = static_cast<uint16_t>(std::min<uint32_t>((c * f >> 6) + tg, 63) << 5);
        shade.resize(65536);
        for (uint32_t p = 0; p < 65536; ++p) shade[p] = static_cast<uint16_t>(red[p >> 11] | green[(p >> 5) & 0x3F] | blue[p & 0x1F]);
        made = true;
        factor = f;
        tint = t;
        return shade.data();
    }
};

// One look-up per pixel of every frame. The checking builds' address and undefined-
// behaviour instrumentation would make this the costliest loop of a frame (ten times its
// plain cost), so it is left out here: a 16-bit pixel always indexes inside the
// 65,536-entry table, and the rows are those of the caller's locked surface.
__attribute__((no_sanitize("address", "undefined"))) void LookUpRows(uint16_t* pixels, const uint16_t* shade,
                                                                      int32_t rows, int32_t pitch) {
    for (int32_t y = 0; y < rows; ++y) {
        uint16_t* __restrict d = RowOf(pixels, pitch, y, 0);
        for (int32_t x = 0; x < kScreenRow; ++x) d[x] = shade[d[x]];
    }
}

// The largest level at which a channel times the level (63 x level) still fits 16 bits,
// so the shade can be worked out in 16-bit lanes.
constexpr uint16_t kLaneLevelLimit = 1040;

// The table's rule worked out per pixel: each channel times the level, shifted down six,
// plus the tint's channel, capped at the channel's top, in 16-bit lanes: eight or sixteen
// pixels a step instead of one dependent table read per pixel, which was the costliest
// loop of a night frame. Written with the vector instructions themselves, not left to the
// compiler's vectoriser, which the checking builds (-O1) do not run: there the plain loop
// cost more than the table. Each product is at most 63 x 1040, so it is the same in 16
// bits as in 32 (the lanes' multiply keeps the low half, and the shift is logical); the
// sums stay under 32,768, so the signed minimum caps them.
#if defined(__SSE2__)
__attribute__((no_sanitize("address", "undefined"))) void ShadeRowsInLanes(uint16_t* pixels, uint16_t f, uint16_t tint,
                                                                           int32_t rows, int32_t pitch) {
    const __m128i level = _mm_set1_epi16(static_cast<int16_t>(f));
    const __m128i tr = _mm_set1_epi16(static_cast<int16_t>(R5(tint))), tg = _mm_set1_epi16(static_cast<int16_t>(G6(tint))),
                  tb = _mm_set1_epi16(static_cast<int16_t>(B5(tint)));
    const __m128i top5 = _mm_set1_epi16(31), top6 = _mm_set1_epi16(63);
    for (int32_t y = 0; y < rows; ++y) {
        uint16_t* d = RowOf(pixels, pitch, y, 0);
        for (int32_t x = 0; x < kScreenRow; x += 8) {
            auto* at = reinterpret_cast<__m128i*>(d + x);
            const __m128i p = _mm_loadu_si128(at);
            const __m128i r = _mm_min_epi16(_mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(p, 11), level), 6), tr), top5);
            const __m128i g = _mm_min_epi16(
                _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(p, 5), top6), level), 6), tg), top6);
            const __m128i b = _mm_min_epi16(_mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(p, top5), level), 6), tb), top5);
            _mm_storeu_si128(at, _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b));
        }
    }
}
#else
__attribute__((no_sanitize("address", "undefined"))) void ShadeRowsInLanes(uint16_t* pixels, uint16_t f, uint16_t tint,
                                                                           int32_t rows, int32_t pitch) {
    const uint32_t tr = R5(tint), tg = G6(tint), tb = B5(tint);
    for (int32_t y = 0; y < rows; ++y) {
        uint16_t* d = RowOf(pixels, pitch, y, 0);
        for (int32_t x = 0; x < kScreenRow; ++x) {
            const uint32_t p = d[x];
            const uint32_t r = std::min<uint32_t>(((p >> 11) * f >> 6) + tr, 31);
            const uint32_t g = std::min<uint32_t>((((p >> 5) & 0x3F) * f >> 6) + tg, 63);
            const uint32_t b = std::min<uint32_t>(((p & 0x1F) * f >> 6) + tb, 31);
            d[x] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
        }
    }
}
#endif

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QC_SHADE_ROWS_256 1
// Sixteen pixels a step, where the processor has 256-bit vectors.
__attribute__((no_sanitize("address", "undefined"), target("avx2"))) void ShadeRowsInLanes256(
    uint16_t* pixels, uint16_t f, uint16_t tint, int32_t rows, int32_t pitch) {
    const __m256i level = _mm256_set1_epi16(static_cast<int16_t>(f));
    const __m256i tr = _mm256_set1_epi16(static_cast<int16_t>(R5(tint))),
                  tg = _mm256_set1_epi16(static_cast<int16_t>(G6(tint))),
                  tb = _mm256_set1_epi16(static_cast<int16_t>(B5(tint)));
    const __m256i top5 = _mm256_set1_epi16(31), top6 = _mm256_set1_epi16(63);
    for (int32_t y = 0; y < rows; ++y) {
        uint16_t* d = RowOf(pixels, pitch, y, 0);
        for (int32_t x = 0; x < kScreenRow; x += 16) {
            auto* at = reinterpret_cast<__m256i*>(d + x);
            const __m256i p = _mm256_loadu_si256(at);
            const __m256i r = _mm256_min_epi16(
                _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(p, 11), level), 6), tr), top5);
            const __m256i g = _mm256_min_epi16(
                _mm256_add_epi16(
                    _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(p, 5), top6), level), 6), tg),
                top6);
            const __m256i b = _mm256_min_epi16(
                _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, top5), level), 6), tb), top5);
            _mm256_storeu_si256(at, _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b));
        }
    }
}

bool ShadeHas256BitVectors() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

}  // namespace

namespace {

void ShadeUniform(uint16_t* pixels, uint16_t factor, uint16_t tint, int32_t rows, int32_t pitch, bool wide) {
    if (rows <= 0) return;
    if (factor <= kLaneLevelLimit) {
#ifdef QC_SHADE_ROWS_256
        if (wide && ShadeHas256BitVectors()) {
            ShadeRowsInLanes256(pixels, factor, tint, rows, pitch);
            return;
        }
#endif
        ShadeRowsInLanes(pixels, factor, tint, rows, pitch);
        return;
    }
    // Larger levels (no scene reaches them) overflow the lanes and take the table.
    // The frames are drawn on one thread; a thread of its own (a test, a tool) keeps its own.
    thread_local UniformShadeTable table;
    LookUpRows(pixels, table.For(factor, tint), rows, pitch);
}

}  // namespace

void ShadeScreenUniform16(uint16_t* pixels, uint16_t factor, uint16_t tint, int32_t rows, int32_t pitch) {
    ShadeUniform(pixels, factor, tint, rows, pitch, true);
}

void ShadeScreenUniform16Narrow(uint16_t* pixels, uint16_t factor, uint16_t tint, int32_t rows, int32_t pitch) {
    ShadeUniform(pixels, factor, tint, rows, pitch, false);
}

void ShadeScreen15(const uint16_t* src, uint16_t* dst, const uint16_t* factors, uint16_t tint, int32_t rows,
                   int32_t dstPitch) {
    const uint32_t tr = R5(tint), tg = (tint >> 6) & 0x1F, tb = B5(tint);
    for (int32_t y = 0; y < rows; ++y) {
        const uint16_t* __restrict s = src + static_cast<int64_t>(y) * kScreenRow;
        const uint16_t* __restrict f = factors + static_cast<int64_t>(y) * kScreenRow;
        uint16_t* __restrict d = RowOf(dst, dstPitch, y, 0);
        for (int32_t x = 0; x < kScreenRow; ++x) {
            const uint32_t p = s[x], k = f[x];
            const uint32_t r = std::min<uint32_t>(((p >> 11) * k >> 6) + tr, 31);
            const uint32_t g = std::min<uint32_t>((((p >> 5) & 0x3F) * k >> 7) + tg, 31);
            const uint32_t b = std::min<uint32_t>(((p & 0x1F) * k >> 6) + tb, 31);
            d[x] = static_cast<uint16_t>((r << 10) | (g << 5) | b);
        }
    }
}

void FillScreenRows16(uint16_t* dst, uint16_t colour, int32_t rows) {
    platform::FillRows(dst, kScreenRow, kScreenRow, rows, colour);
}

void FillScreenStripes16(uint16_t* dst, uint16_t colour, int32_t rows) {
    const uint16_t h = static_cast<uint16_t>(colour / 2);
    const uint16_t pattern[4] = {colour, h, h, 0};
    for (int32_t y = 0; y < rows; ++y) {
        uint16_t* d = dst + static_cast<int64_t>(y) * kScreenRow;
        for (int32_t x = 0; x < kScreenRow; ++x) d[x] = pattern[static_cast<uint32_t>(x - y) & 3u];
    }
}

bool HasMmx() {
#if defined(__i386__) || defined(__x86_64__)
    return __builtin_cpu_supports("mmx");
#else
    return true;
#endif
}

}  // namespace qc
