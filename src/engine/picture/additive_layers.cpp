#include "engine/picture/additive_layers.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qc {

namespace {

// Rows a band holds: three planes of 16 rows of an 800-pixel target (38 KB) stay in the
// nearest caches beside the source rows being read (8 and 32 rows measured the same).
constexpr int32_t kLayerBandRows = 16;

struct BandPlanes {
    uint8_t* r;
    uint8_t* g;
    uint8_t* b;
};

inline uint16_t* TargetRow(Tqo_PlainPic& t, int32_t y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(t.Pixels()) + static_cast<ptrdiff_t>(t.Pitch()) * y);
}

// Channels of a pixel row into the planes, columns [from, to).
void RowToPlanes(const uint16_t* row, BandPlanes p, int32_t from, int32_t to) {
    int32_t i = from;
#if defined(__SSE2__)
    const __m128i m6 = _mm_set1_epi16(0x3F), m5 = _mm_set1_epi16(0x1F);
    for (; i + 16 <= to; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p.r + i), _mm_packus_epi16(_mm_srli_epi16(a, 11), _mm_srli_epi16(c, 11)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p.g + i),
                         _mm_packus_epi16(_mm_and_si128(_mm_srli_epi16(a, 5), m6), _mm_and_si128(_mm_srli_epi16(c, 5), m6)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p.b + i), _mm_packus_epi16(_mm_and_si128(a, m5), _mm_and_si128(c, m5)));
    }
#endif
    for (; i < to; ++i) {
        p.r[i] = static_cast<uint8_t>(row[i] >> 11);
        p.g[i] = static_cast<uint8_t>((row[i] >> 5) & 0x3F);
        p.b[i] = static_cast<uint8_t>(row[i] & 0x1F);
    }
}

// The planes back into the pixel row, each channel capped at its top.
void PlanesToRow(BandPlanes p, uint16_t* row, int32_t from, int32_t to) {
    int32_t i = from;
#if defined(__SSE2__)
    const __m128i top5 = _mm_set1_epi8(31), top6 = _mm_set1_epi8(63), zero = _mm_setzero_si128();
    for (; i + 16 <= to; i += 16) {
        const __m128i r = _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p.r + i)), top5);
        const __m128i g = _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p.g + i)), top6);
        const __m128i b = _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p.b + i)), top5);
        const __m128i lo = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_unpacklo_epi8(r, zero), 11),
                                                     _mm_slli_epi16(_mm_unpacklo_epi8(g, zero), 5)),
                                        _mm_unpacklo_epi8(b, zero));
        const __m128i hi = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_unpackhi_epi8(r, zero), 11),
                                                     _mm_slli_epi16(_mm_unpackhi_epi8(g, zero), 5)),
                                        _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i + 8), hi);
    }
#endif
    for (; i < to; ++i)
        row[i] = static_cast<uint16_t>(std::min<uint32_t>(p.r[i], 31) << 11 | std::min<uint32_t>(p.g[i], 63) << 5 |
                                       std::min<uint32_t>(p.b[i], 31));
}

// One source row added onto the planes (which start at the row's first column). A key
// pixel adds nothing; a plane byte stops at 255, above every channel's top, so capping
// at the end gives what capping after every add gives.
inline void AddRowScalar(const uint16_t* s, BandPlanes p, int32_t from, int32_t w, uint16_t key) {
    for (int32_t i = from; i < w; ++i) {
        const uint32_t c = s[i];
        if (c == key) continue;
        p.r[i] = static_cast<uint8_t>(std::min<uint32_t>(p.r[i] + (c >> 11), 255));
        p.g[i] = static_cast<uint8_t>(std::min<uint32_t>(p.g[i] + ((c >> 5) & 0x3F), 255));
        p.b[i] = static_cast<uint8_t>(std::min<uint32_t>(p.b[i] + (c & 0x1F), 255));
    }
}

#if defined(__SSE2__)
// Sixteen source pixels (a: the first eight, c: the next) added at column i.
inline void AddSixteen(__m128i a, __m128i c, BandPlanes p, int32_t i) {
    const __m128i m6 = _mm_set1_epi16(0x3F), m5 = _mm_set1_epi16(0x1F);
    const __m128i r = _mm_packus_epi16(_mm_srli_epi16(a, 11), _mm_srli_epi16(c, 11));
    const __m128i g = _mm_packus_epi16(_mm_and_si128(_mm_srli_epi16(a, 5), m6), _mm_and_si128(_mm_srli_epi16(c, 5), m6));
    const __m128i b = _mm_packus_epi16(_mm_and_si128(a, m5), _mm_and_si128(c, m5));
    __m128i* pr = reinterpret_cast<__m128i*>(p.r + i);
    __m128i* pg = reinterpret_cast<__m128i*>(p.g + i);
    __m128i* pb = reinterpret_cast<__m128i*>(p.b + i);
    _mm_storeu_si128(pr, _mm_adds_epu8(_mm_loadu_si128(pr), r));
    _mm_storeu_si128(pg, _mm_adds_epu8(_mm_loadu_si128(pg), g));
    _mm_storeu_si128(pb, _mm_adds_epu8(_mm_loadu_si128(pb), b));
}

// Key pixels become black, which adds nothing.
inline __m128i Unkeyed(__m128i v, __m128i keys, bool keyed) {
    return keyed ? _mm_andnot_si128(_mm_cmpeq_epi16(v, keys), v) : v;
}
#endif

// From column `from` to the row's end, sixteen pixels a step; a row of 16 or more ends
// with its last sixteen, the lanes an earlier step did cleared first (adding is not
// idempotent, adding black is harmless). A narrower rest is left to the scalar loop.
inline void AddRowSse2(const uint16_t* s, BandPlanes p, int32_t from, int32_t w, uint16_t key) {
    int32_t i = from;
#if defined(__SSE2__)
    if (w >= 16) {
        const __m128i keys = _mm_set1_epi16(static_cast<int16_t>(key));
        const bool keyed = key != 0;
        for (; i + 16 <= w; i += 16)
            AddSixteen(Unkeyed(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), keys, keyed),
                       Unkeyed(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8)), keys, keyed), p, i);
        if (i < w) {
            const int32_t j = w - 16;
            const __m128i done = _mm_set1_epi16(static_cast<int16_t>(i - j));
            const __m128i first = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), second = _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15);
            const __m128i a = Unkeyed(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j)), keys, keyed);
            const __m128i c = Unkeyed(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j + 8)), keys, keyed);
            AddSixteen(_mm_andnot_si128(_mm_cmpgt_epi16(done, first), a), _mm_andnot_si128(_mm_cmpgt_epi16(done, second), c),
                       p, j);
            i = w;
        }
    }
#endif
    AddRowScalar(s, p, i, w, key);
}

// Thirty-two pixels a step where the processor has AVX2 (chosen once at run time). The
// halves are loaded crosswise (pixels 0-7 and 16-23 in one register, 8-15 and 24-31 in
// the other) so that the in-lane packing yields the pixels in order.
#if defined(__GNUC__) && defined(__x86_64__)
#define QC_LAYERS_WIDE 1
__attribute__((target("avx2"))) inline __m256i LoadCrosswise(const uint16_t* s) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)), 1);
}

__attribute__((target("avx2"))) inline void AddThirtyTwo(__m256i a, __m256i c, BandPlanes p, int32_t i) {
    const __m256i m6 = _mm256_set1_epi16(0x3F), m5 = _mm256_set1_epi16(0x1F);
    const __m256i r = _mm256_packus_epi16(_mm256_srli_epi16(a, 11), _mm256_srli_epi16(c, 11));
    const __m256i g =
        _mm256_packus_epi16(_mm256_and_si256(_mm256_srli_epi16(a, 5), m6), _mm256_and_si256(_mm256_srli_epi16(c, 5), m6));
    const __m256i b = _mm256_packus_epi16(_mm256_and_si256(a, m5), _mm256_and_si256(c, m5));
    __m256i* pr = reinterpret_cast<__m256i*>(p.r + i);
    __m256i* pg = reinterpret_cast<__m256i*>(p.g + i);
    __m256i* pb = reinterpret_cast<__m256i*>(p.b + i);
    _mm256_storeu_si256(pr, _mm256_adds_epu8(_mm256_loadu_si256(pr), r));
    _mm256_storeu_si256(pg, _mm256_adds_epu8(_mm256_loadu_si256(pg), g));
    _mm256_storeu_si256(pb, _mm256_adds_epu8(_mm256_loadu_si256(pb), b));
}

__attribute__((target("avx2"))) inline __m256i Unkeyed(__m256i v, __m256i keys, bool keyed) {
    return keyed ? _mm256_andnot_si256(_mm256_cmpeq_epi16(v, keys), v) : v;
}

__attribute__((target("avx2"))) inline void AddRowAvx2(const uint16_t* s, BandPlanes p, int32_t w, __m256i keys,
                                                       bool keyed) {
    int32_t i = 0;
    for (; i + 32 <= w; i += 32)
        AddThirtyTwo(Unkeyed(LoadCrosswise(s + i), keys, keyed), Unkeyed(LoadCrosswise(s + i + 8), keys, keyed), p, i);
    if (i < w) {
        const int32_t j = w - 32;
        const __m256i done = _mm256_set1_epi16(static_cast<int16_t>(i - j));
        const __m256i first = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
        const __m256i second = _mm256_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
        const __m256i a = Unkeyed(LoadCrosswise(s + j), keys, keyed);
        const __m256i c = Unkeyed(LoadCrosswise(s + j + 8), keys, keyed);
        AddThirtyTwo(_mm256_andnot_si256(_mm256_cmpgt_epi16(done, first), a),
                     _mm256_andnot_si256(_mm256_cmpgt_epi16(done, second), c), p, j);
    }
}
#endif

// A layer's rows inside one band: the source's first row and pitch (bytes), the planes
// at the first row's first column and the planes' row length.
struct LayerRows {
    const uint16_t* s;
    int32_t pitch;
    BandPlanes p;
    int32_t planeRow;
    int32_t width, rows;
    uint16_t key;
};

inline const uint16_t* NextRow(const uint16_t* s, int32_t pitch) {
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(s) + pitch);
}
inline BandPlanes NextRow(BandPlanes p, int32_t planeRow) { return BandPlanes{p.r + planeRow, p.g + planeRow, p.b + planeRow}; }

// The whole rectangle in one call: a layer crosses a band in up to 16 short rows, and a
// call with its set-up for every row cost a large share of the adding.
#if defined(QC_LAYERS_WIDE)
__attribute__((target("avx2"))) void AddRowsAvx2(LayerRows l) {
    if (l.width < 32) {
        for (int32_t y = 0; y < l.rows; ++y, l.s = NextRow(l.s, l.pitch), l.p = NextRow(l.p, l.planeRow))
            AddRowSse2(l.s, l.p, 0, l.width, l.key);
        return;
    }
    const __m256i keys = _mm256_set1_epi16(static_cast<int16_t>(l.key));
    const bool keyed = l.key != 0;
    for (int32_t y = 0; y < l.rows; ++y, l.s = NextRow(l.s, l.pitch), l.p = NextRow(l.p, l.planeRow))
        AddRowAvx2(l.s, l.p, l.width, keys, keyed);
}
#endif

void AddRows(const LayerRows& l) {
#if defined(QC_LAYERS_WIDE)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        AddRowsAvx2(l);
        return;
    }
#endif
    const uint16_t* s = l.s;
    BandPlanes p = l.p;
    for (int32_t y = 0; y < l.rows; ++y, s = NextRow(s, l.pitch), p = NextRow(p, l.planeRow)) AddRowSse2(s, p, 0, l.width, l.key);
}

}  // namespace

void AdditiveLayers::Start(Tqo_PlainPic& target) {
    target_ = &target;
    layers_.clear();
}

void AdditiveLayers::Add(int32_t x, int32_t y, const Tqo_MemSur& source, const TRect& srcRect, uint8_t mask) {
    if (!target_ || !source.Pixels()) return;
    const AdditivePlacement at = PlaceAdditive(*target_, x, y, source.Width(), source.Height(), srcRect);
    if (at.src.IsEmpty()) return;
    const auto* first = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(source.Pixels()) +
                                                          static_cast<ptrdiff_t>(source.Pitch()) * at.src.Top) +
                        at.src.Left;
    // The key as BlitRectAdditive picks it; the placement lies inside both pictures, so
    // its sizes fit.
    const uint16_t key = (source.KeyMask() & mask) != 0 ? source.ColorKey() : 0;
    layers_.push_back(Layer{first, source.Pitch(), at.dstX, at.dstY, static_cast<int32_t>(at.src.Width()),
                            static_cast<int32_t>(at.src.Height()), key});
}

void AdditiveLayers::Finish() {
    if (!target_) return;
    Tqo_PlainPic& t = *target_;
    target_ = nullptr;
    const int32_t width = t.Width(), height = t.Height();
    if (layers_.empty() || width <= 0 || height <= 0) {
        layers_.clear();
        return;
    }
    // Each band's layers, in the order they were queued: counted, then placed.
    const int32_t bands = (height + kLayerBandRows - 1) / kLayerBandRows;
    bandStart_.assign(static_cast<size_t>(bands) + 1, 0);
    for (const Layer& l : layers_)
        for (int32_t k = l.dstY / kLayerBandRows; k <= (l.dstY + l.height - 1) / kLayerBandRows; ++k) ++bandStart_[k + 1];
    for (int32_t k = 0; k < bands; ++k) bandStart_[k + 1] += bandStart_[k];
    bandLayers_.resize(static_cast<size_t>(bandStart_[bands]));
    fill_.assign(bandStart_.begin(), bandStart_.end() - 1);
    for (int32_t n = 0; n < static_cast<int32_t>(layers_.size()); ++n) {
        const Layer& l = layers_[n];
        for (int32_t k = l.dstY / kLayerBandRows; k <= (l.dstY + l.height - 1) / kLayerBandRows; ++k) bandLayers_[fill_[k]++] = n;
    }
    const size_t plane = static_cast<size_t>(width) * kLayerBandRows;
    band_.resize(plane * 3);
    for (int32_t k = 0; k < bands; ++k) {
        if (bandStart_[k] == bandStart_[k + 1]) continue;
        const int32_t top = k * kLayerBandRows, bottom = std::min(height, top + kLayerBandRows);
        int32_t left = width, right = 0;
        for (int32_t e = bandStart_[k]; e < bandStart_[k + 1]; ++e) {
            const Layer& l = layers_[bandLayers_[e]];
            left = std::min(left, l.dstX);
            right = std::max(right, l.dstX + l.width);
        }
        auto planesAt = [&](int32_t row, int32_t column) {
            const size_t at = static_cast<size_t>(row - top) * width + column;
            return BandPlanes{band_.data() + at, band_.data() + plane + at, band_.data() + 2 * plane + at};
        };
        for (int32_t y = top; y < bottom; ++y) RowToPlanes(TargetRow(t, y), planesAt(y, 0), left, right);
        for (int32_t e = bandStart_[k]; e < bandStart_[k + 1]; ++e) {
            const Layer& l = layers_[bandLayers_[e]];
            const int32_t from = std::max(top, l.dstY), to = std::min(bottom, l.dstY + l.height);
            AddRows(LayerRows{reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(l.pixels) +
                                                                static_cast<ptrdiff_t>(l.pitch) * (from - l.dstY)),
                              l.pitch, planesAt(from, l.dstX), width, l.width, to - from, l.key});
        }
        for (int32_t y = top; y < bottom; ++y) PlanesToRow(planesAt(y, 0), TargetRow(t, y), left, right);
    }
    layers_.clear();
}

}  // namespace qc
