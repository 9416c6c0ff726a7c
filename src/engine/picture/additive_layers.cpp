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

// Rows a band holds. Three planes of 64 rows of an 800-pixel target (150 KB) stay in the
// second-level cache. Fewer rows measured slower: each layer is cut into more pieces, each
// with its set-up and a fresh start of its source reads; more rows gained nothing.
constexpr int32_t kLayerBandRows = 64;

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

// A span's channel rows are padded with zeros to whole 32-pixel steps.
inline int32_t ChannelsWide(const AdditiveRuns::Span& sp) {
    return (sp.to - sp.from + AdditiveRuns::kMinSpan - 1) / AdditiveRuns::kMinSpan * AdditiveRuns::kMinSpan;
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

__attribute__((target("avx2"))) inline __m256i Unkeyed(__m256i v, __m256i keys, bool keyed) {
    return keyed ? _mm256_andnot_si256(_mm256_cmpeq_epi16(v, keys), v) : v;
}

// The 32 source pixels at s (crosswise halves and-ed with keepA and keepC, unkeyed) added
// at column i. Where all 32 plane pixels are at white already nothing can change, and the
// source, the costly read, is not touched.
// The planes' 32 pixels at column i, and whether any channel of them is short of its top.
struct PlaneStep {
    __m256i r, g, b;
};
__attribute__((target("avx2"))) inline bool LoadWithRoom(BandPlanes p, int32_t i, PlaneStep& was) {
    const __m256i top5 = _mm256_set1_epi8(31), top6 = _mm256_set1_epi8(63);
    was.r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.r + i));
    was.g = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.g + i));
    was.b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.b + i));
    const __m256i room = _mm256_or_si256(_mm256_or_si256(_mm256_subs_epu8(top5, was.r), _mm256_subs_epu8(top6, was.g)),
                                         _mm256_subs_epu8(top5, was.b));
    return !_mm256_testz_si256(room, room);
}
__attribute__((target("avx2"))) inline void StoreAdded(BandPlanes p, int32_t i, const PlaneStep& was, __m256i r,
                                                       __m256i g, __m256i b) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p.r + i), _mm256_adds_epu8(was.r, r));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p.g + i), _mm256_adds_epu8(was.g, g));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p.b + i), _mm256_adds_epu8(was.b, b));
}

__attribute__((target("avx2"))) inline void AddThirtyTwo(const uint16_t* s, BandPlanes p, int32_t i, __m256i keys,
                                                         bool keyed, __m256i keepA, __m256i keepC) {
    PlaneStep was;
    if (!LoadWithRoom(p, i, was)) return;
    const __m256i a = _mm256_and_si256(Unkeyed(LoadCrosswise(s), keys, keyed), keepA);
    const __m256i c = _mm256_and_si256(Unkeyed(LoadCrosswise(s + 8), keys, keyed), keepC);
    const __m256i m6 = _mm256_set1_epi16(0x3F), m5 = _mm256_set1_epi16(0x1F);
    const __m256i r = _mm256_packus_epi16(_mm256_srli_epi16(a, 11), _mm256_srli_epi16(c, 11));
    const __m256i g =
        _mm256_packus_epi16(_mm256_and_si256(_mm256_srli_epi16(a, 5), m6), _mm256_and_si256(_mm256_srli_epi16(c, 5), m6));
    const __m256i b = _mm256_packus_epi16(_mm256_and_si256(a, m5), _mm256_and_si256(c, m5));
    StoreAdded(p, i, was, r, g, b);
}

// The same from a span's channels (r, g and b each at its own pointer), keep clearing the
// lanes not to add.
template <bool kWhole>
__attribute__((target("avx2"))) inline __m256i Kept(const uint8_t* c, __m256i keep) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c));
    return kWhole ? v : _mm256_and_si256(v, keep);
}

template <bool kWhole>
__attribute__((target("avx2"))) inline void AddChannelsThirtyTwo(const uint8_t* r, const uint8_t* g, const uint8_t* b,
                                                                 BandPlanes p, int32_t i, __m256i keep) {
    PlaneStep was;
    if (!LoadWithRoom(p, i, was)) return;
    StoreAdded(p, i, was, Kept<kWhole>(r, keep), Kept<kWhole>(g, keep), Kept<kWhole>(b, keep));
}

// w (32 or more) pixels of a span's channels at r, g and b (each `wide` long), 32 a step.
// A whole span (w its width) ends in the zeros its channels are padded with, which add
// nothing; a cut one ends with a step over its last 32 with the lanes done cleared.
__attribute__((target("avx2"))) inline void AddChannelsAvx2(const uint8_t* r, int32_t wide, BandPlanes p, int32_t w,
                                                            bool whole) {
    const uint8_t* g = r + wide;
    const uint8_t* b = g + wide;
    int32_t i = 0;
    for (; i + 32 <= w; i += 32) AddChannelsThirtyTwo<true>(r + i, g + i, b + i, p, i, __m256i{});
    if (i < w && whole) AddChannelsThirtyTwo<true>(r + i, g + i, b + i, p, i, __m256i{});
    else if (i < w) {
        const int32_t j = w - 32;
        const __m256i lanes = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                               22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        AddChannelsThirtyTwo<false>(r + j, g + j, b + j, p, j,
                                    _mm256_cmpgt_epi8(lanes, _mm256_set1_epi8(static_cast<char>(i - j - 1))));
    }
}

__attribute__((target("avx2"))) inline void AddRowAvx2(const uint16_t* s, BandPlanes p, int32_t w, __m256i keys,
                                                       bool keyed) {
    const __m256i all = _mm256_set1_epi16(-1);
    int32_t i = 0;
    for (; i + 32 <= w; i += 32) AddThirtyTwo(s + i, p, i, keys, keyed, all, all);
    if (i < w) {
        const int32_t j = w - 32;
        const __m256i done = _mm256_set1_epi16(static_cast<int16_t>(i - j));
        const __m256i first = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
        const __m256i second = _mm256_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
        AddThirtyTwo(s + j, p, j, keys, keyed, _mm256_cmpgt_epi16(first, _mm256_sub_epi16(done, _mm256_set1_epi16(1))),
                     _mm256_cmpgt_epi16(second, _mm256_sub_epi16(done, _mm256_set1_epi16(1))));
    }
}
#endif

// A layer's rows inside one band: the source's first row (at the clipped rectangle's left
// column) and pitch (bytes), the planes at the first row's first column, the planes' row
// length, and where the runs are given, the source row and column of that first pixel.
struct LayerRows {
    const uint16_t* s;
    int32_t pitch;
    BandPlanes p;
    int32_t planeRow;
    int32_t width, rows;
    uint16_t key;
    const AdditiveRuns* runs;
    int32_t srcLeft, srcRow;
};

inline const uint16_t* NextRow(const uint16_t* s, ptrdiff_t pitch) {
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(s) + pitch);
}
inline BandPlanes NextRow(BandPlanes p, int32_t planeRow) { return BandPlanes{p.r + planeRow, p.g + planeRow, p.b + planeRow}; }
inline BandPlanes Across(BandPlanes p, int32_t columns) { return BandPlanes{p.r + columns, p.g + columns, p.b + columns}; }

// A span of the layer's row y cut to the clipped rectangle: its first column counted from
// the rectangle's left, and its width (0 or less: nothing there).
struct CutSpan {
    int32_t at, width;
};
inline CutSpan Cut(const LayerRows& l, const AdditiveRuns::Span& span) {
    const int32_t from = std::max(span.from, l.srcLeft), to = std::min(span.to, l.srcLeft + l.width);
    return CutSpan{from - l.srcLeft, to - from};
}

// The whole rectangle in one call: a layer crosses a band in many short rows, and a
// call with its set-up for every row cost a large share of the adding. With runs, only
// each row's spans are added.
#if defined(QC_LAYERS_WIDE)
__attribute__((target("avx2"))) inline void AddSpanAvx2(const uint16_t* s, BandPlanes p, int32_t w, __m256i keys,
                                                        uint16_t key) {
    if (w >= 32) AddRowAvx2(s, p, w, keys, key != 0);
    else AddRowSse2(s, p, 0, w, key);
}

// A layer without runs: every column of every row.
__attribute__((target("avx2"))) void AddRowsAvx2(LayerRows l) {
    const __m256i keys = _mm256_set1_epi16(static_cast<int16_t>(l.key));
    for (int32_t y = 0; y < l.rows; ++y, l.s = NextRow(l.s, l.pitch), l.p = NextRow(l.p, l.planeRow))
        AddSpanAvx2(l.s, l.p, l.width, keys, l.key);
}
// A layer with runs: the spans of its rows follow each other, so they are walked in one
// pass, rows without spans costing nothing. A cut of 32 or more columns adds the span's
// channels; a narrower one (the picture or its clipped part narrower than 32) the pixels.
// Everything is read into locals first: the byte stores into the planes may alias
// anything, and the compiler would otherwise load the layer and span again after each.
__attribute__((target("avx2"))) void AddRunsAvx2(const LayerRows& layer) {
    const LayerRows l = layer;
    const __m256i keys = _mm256_set1_epi16(static_cast<int16_t>(l.key));
    const uint8_t* channels = l.runs->Channels();
    const AdditiveRuns::Span* sp = l.runs->RowBegin(l.srcRow);
    const AdditiveRuns::Span* const last = l.runs->RowEnd(l.srcRow + l.rows - 1);
    const uint32_t* rowEnds = l.runs->RowEnds(l.srcRow);
    for (int32_t y = 0; sp != last; ++y) {
        const AdditiveRuns::Span* const end = l.runs->SpanAt(rowEnds[y]);
        for (; sp != end; ++sp) {
            const AdditiveRuns::Span span = *sp;
            const CutSpan c = Cut(l, span);
            const size_t at = static_cast<size_t>(y) * l.planeRow + c.at;
            const BandPlanes p{l.p.r + at, l.p.g + at, l.p.b + at};
            if (c.width >= 32)
                AddChannelsAvx2(channels + span.at + (l.srcLeft + c.at - span.from), ChannelsWide(span), p, c.width,
                                c.width == span.to - span.from);
            else if (c.width > 0)
                AddSpanAvx2(NextRow(l.s, static_cast<ptrdiff_t>(l.pitch) * y) + c.at, p, c.width, keys, l.key);
        }
    }
}

// The band's conversions 32 and 16 pixels a step, the rest as the narrow forms do.
__attribute__((target("avx2"))) void RowToPlanesAvx2(const uint16_t* row, BandPlanes p, int32_t from, int32_t to) {
    const __m256i m6 = _mm256_set1_epi16(0x3F), m5 = _mm256_set1_epi16(0x1F);
    int32_t i = from;
    for (; i + 32 <= to; i += 32) {
        const __m256i a = LoadCrosswise(row + i), c = LoadCrosswise(row + i + 8);
        const __m256i r = _mm256_packus_epi16(_mm256_srli_epi16(a, 11), _mm256_srli_epi16(c, 11));
        const __m256i g =
            _mm256_packus_epi16(_mm256_and_si256(_mm256_srli_epi16(a, 5), m6), _mm256_and_si256(_mm256_srli_epi16(c, 5), m6));
        const __m256i b = _mm256_packus_epi16(_mm256_and_si256(a, m5), _mm256_and_si256(c, m5));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p.r + i), r);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p.g + i), g);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p.b + i), b);
    }
    RowToPlanes(row, p, i, to);
}

__attribute__((target("avx2"))) inline __m256i Widened(const uint8_t* c) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)));
}

__attribute__((target("avx2"))) void PlanesToRowAvx2(BandPlanes p, uint16_t* row, int32_t from, int32_t to) {
    const __m256i top5 = _mm256_set1_epi16(31), top6 = _mm256_set1_epi16(63);
    int32_t i = from;
    for (; i + 16 <= to; i += 16) {
        const __m256i r = _mm256_min_epu16(Widened(p.r + i), top5), g = _mm256_min_epu16(Widened(p.g + i), top6),
                      b = _mm256_min_epu16(Widened(p.b + i), top5);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i),
                            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b));
    }
    PlanesToRow(p, row, i, to);
}
#endif

bool Wide() {
#if defined(QC_LAYERS_WIDE)
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
#else
    return false;
#endif
}

void AddRows(LayerRows l) {
#if defined(QC_LAYERS_WIDE)
    if (Wide()) {
        if (l.runs) AddRunsAvx2(l);
        else AddRowsAvx2(l);
        return;
    }
#endif
    for (int32_t y = 0; y < l.rows; ++y, l.s = NextRow(l.s, l.pitch), l.p = NextRow(l.p, l.planeRow)) {
        if (!l.runs) {
            AddRowSse2(l.s, l.p, 0, l.width, l.key);
            continue;
        }
        for (const AdditiveRuns::Span* sp = l.runs->RowBegin(l.srcRow + y); sp != l.runs->RowEnd(l.srcRow + y); ++sp)
            if (const CutSpan c = Cut(l, *sp); c.width > 0) AddRowSse2(l.s + c.at, Across(l.p, c.at), 0, c.width, l.key);
    }
}

void ToPlanes(const uint16_t* row, BandPlanes p, int32_t from, int32_t to) {
#if defined(QC_LAYERS_WIDE)
    if (Wide()) return RowToPlanesAvx2(row, p, from, to);
#endif
    RowToPlanes(row, p, from, to);
}

void ToRow(BandPlanes p, uint16_t* row, int32_t from, int32_t to) {
#if defined(QC_LAYERS_WIDE)
    if (Wide()) return PlanesToRowAvx2(p, row, from, to);
#endif
    PlanesToRow(p, row, from, to);
}

// The key a draw with this mask skips, as BlitRectAdditive picks it.
uint16_t KeyFor(const Tqo_MemSur& source, uint8_t mask) { return (source.KeyMask() & mask) != 0 ? source.ColorKey() : 0; }

}  // namespace

AdditiveRuns::AdditiveRuns(const Tqo_MemSur& picture, uint8_t mask)
    : pixels_(picture.Pixels()),
      width_(picture.Pixels() ? std::max(picture.Width(), 0) : 0),
      height_(picture.Pixels() ? std::max(picture.Height(), 0) : 0),
      pitch_(picture.Pitch()),
      key_(KeyFor(picture, mask)) {
    rowStart_.assign(static_cast<size_t>(height_) + 1, 0);
    const int32_t w = width_;
    for (int32_t y = 0; y < height_; ++y) {
        const uint16_t* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels_) +
                                                                static_cast<ptrdiff_t>(pitch_) * y);
        const size_t first = spans_.size();
        auto adds = [&](int32_t x) { return row[x] != 0 && row[x] != key_; };
        for (int32_t x = 0; x < w;) {
            if (!adds(x)) {
                ++x;
                continue;
            }
            const int32_t from = x;
            while (x < w && adds(x)) ++x;
            if (spans_.size() > first && from - spans_.back().to < kMinSpan) spans_.back().to = x;
            else spans_.push_back(Span{from, x, 0});
        }
        // Widened within the row. The gaps left are kMinSpan or more, so a widened span
        // stays clear of its neighbours; joined anyway should one reach the one before.
        size_t kept = first;
        for (size_t n = first; n < spans_.size(); ++n) {
            Span sp = spans_[n];
            if (sp.to - sp.from < kMinSpan) {
                sp.to = std::min(w, sp.from + kMinSpan);
                sp.from = std::max(0, sp.to - kMinSpan);
            }
            if (kept > first && sp.from <= spans_[kept - 1].to) spans_[kept - 1].to = std::max(spans_[kept - 1].to, sp.to);
            else spans_[kept++] = sp;
        }
        spans_.resize(kept);
        for (size_t n = first; n < kept; ++n) {
            Span& sp = spans_[n];
            const size_t span = static_cast<size_t>(ChannelsWide(sp));
            sp.at = channels_.size();
            channels_.resize(sp.at + 3 * span);
            uint8_t* r = channels_.data() + sp.at;
            for (int32_t c = sp.from; c < sp.to; ++c, ++r) {
                const uint16_t v = row[c] == key_ ? 0 : row[c];
                r[0] = static_cast<uint8_t>(v >> 11);
                r[span] = static_cast<uint8_t>((v >> 5) & 0x3F);
                r[2 * span] = static_cast<uint8_t>(v & 0x1F);
            }
        }
        rowStart_[static_cast<size_t>(y) + 1] = static_cast<uint32_t>(spans_.size());
    }
}

bool AdditiveRuns::Fits(const Tqo_MemSur& picture, uint8_t mask) const {
    return picture.Pixels() == pixels_ && picture.Width() == width_ && picture.Height() == height_ &&
           picture.Pitch() == pitch_ && KeyFor(picture, mask) == key_;
}

int64_t AdditiveRuns::Covered() const {
    int64_t n = 0;
    for (const Span& sp : spans_) n += sp.to - sp.from;
    return n;
}

void AdditiveLayers::Start(Tqo_PlainPic& target) {
    target_ = &target;
    layers_.clear();
}

void AdditiveLayers::Add(int32_t x, int32_t y, const Tqo_MemSur& source, const TRect& srcRect, uint8_t mask,
                         const AdditiveRuns* runs) {
    if (!target_ || !source.Pixels()) return;
    const AdditivePlacement at = PlaceAdditive(*target_, x, y, source.Width(), source.Height(), srcRect);
    if (at.src.IsEmpty()) return;
    const auto* first = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(source.Pixels()) +
                                                          static_cast<ptrdiff_t>(source.Pitch()) * at.src.Top) +
                        at.src.Left;
    // The key as BlitRectAdditive picks it; the placement lies inside both pictures, so
    // its sizes fit.
    const uint16_t key = KeyFor(source, mask);
    if (runs && !runs->Fits(source, mask)) runs = nullptr;
    layers_.push_back(Layer{first, source.Pitch(), at.dstX, at.dstY, static_cast<int32_t>(at.src.Width()),
                            static_cast<int32_t>(at.src.Height()), key, runs, static_cast<int32_t>(at.src.Left),
                            static_cast<int32_t>(at.src.Top)});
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
    // A span's last step may pass the band's end by up to 31 columns, adding nothing.
    band_.resize(plane * 3 + AdditiveRuns::kMinSpan);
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
        for (int32_t y = top; y < bottom; ++y) ToPlanes(TargetRow(t, y), planesAt(y, 0), left, right);
        for (int32_t e = bandStart_[k]; e < bandStart_[k + 1]; ++e) {
            const Layer& l = layers_[bandLayers_[e]];
            const int32_t from = std::max(top, l.dstY), to = std::min(bottom, l.dstY + l.height);
            AddRows(LayerRows{reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(l.pixels) +
                                                                static_cast<ptrdiff_t>(l.pitch) * (from - l.dstY)),
                              l.pitch, planesAt(from, l.dstX), width, l.width, to - from, l.key, l.runs, l.srcLeft,
                              l.srcTop + (from - l.dstY)});
        }
        for (int32_t y = top; y < bottom; ++y) ToRow(planesAt(y, 0), TargetRow(t, y), left, right);
    }
    layers_.clear();
}

}  // namespace qc
