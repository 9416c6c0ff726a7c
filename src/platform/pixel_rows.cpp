#include "platform/pixel_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
// The sanitizer build (the tests' build) checks every pixel access of the keyed copy one
// by one, which kept the loop scalar and made it a fifth of each drawn tick there. In that
// build the rows are checked as whole ranges before the copy (`CheckRows`: every byte of
// every row, reported at the first bad address as the per-pixel checks would), and the
// copy itself runs unchecked at vector speed. Other builds are unchanged.
#define QC_ROWS_CHECKED_AS_RANGES 1
#define QC_ROW_LOOP __attribute__((no_sanitize_address, no_sanitize_undefined))
#else
#define QC_ROW_LOOP
#endif

namespace qc::platform {

namespace {

#ifdef QC_ROWS_CHECKED_AS_RANGES
// The address sanitizer's report for the first byte of [p, p + bytes) that may not be
// touched: a checked one-byte read of it.
void CheckRange(const void* p, size_t bytes) {
    if (void* bad = __asan_region_is_poisoned(const_cast<void*>(p), bytes))
        static_cast<void>(*static_cast<const volatile char*>(bad));
}

// The sanitizer's shadow: one byte for each granule of 2^scale bytes of memory, 0 when the
// whole granule may be touched, k (1 .. 2^scale - 1) when only its first k bytes may, and
// negative when none may.
struct Shadow {
    size_t scale = 3;
    size_t offset = 0;
};

const Shadow& TheShadow() {
    static const Shadow shadow = [] {
        Shadow s;
        __asan_get_shadow_mapping(&s.scale, &s.offset);
        return s;
    }();
    return shadow;
}

// Whether every byte of `rows` rows of `bytes` bytes, `stride` bytes apart from `first`
// on, may be touched: the answer __asan_region_is_poisoned gives for each row, read from
// the shadow directly (a call of it costs as much as its scan of a whole row of the
// frame, and a block drawn into the frame would be scanned over the frame's whole width
// as one span). Only memory whose first and last rows the sanitizer has checked itself
// is read here, so every shadow byte read exists.
QC_ROW_LOOP bool ShadowRowsLive(uintptr_t first, int64_t stride, size_t bytes, int32_t rows) {
    const Shadow& sh = TheShadow();
    const uintptr_t granule = uintptr_t{1} << sh.scale;
    for (int32_t j = 0; j < rows; ++j) {
        const uintptr_t b = first + static_cast<uintptr_t>(static_cast<int64_t>(j) * stride);
        const uintptr_t e = b + bytes;
        const uintptr_t firstGranule = b >> sh.scale, lastGranule = (e - 1) >> sh.scale;
        const auto* shadow = reinterpret_cast<const int8_t*>(sh.offset);
        // Every granule but the row's last holds bytes up to its end: its shadow is 0 (read
        // eight shadow bytes at a time).
        uint64_t any = 0;
        uintptr_t g = firstGranule;
        for (; g + 8 <= lastGranule; g += 8) {
            uint64_t word;
            __builtin_memcpy(&word, shadow + g, 8);
            any |= word;
        }
        for (; g < lastGranule; ++g) any |= static_cast<uint8_t>(shadow[g]);
        if (any != 0) return false;
        // The last holds bytes up to the row's last: all of it, or at least that many.
        const int8_t last = shadow[lastGranule];
        if (last != 0 && (last < 0 || static_cast<intptr_t>((e - 1) & (granule - 1)) >= last)) return false;
    }
    return true;
}

// Whether the rows of one side of a copy may all be touched. The first and the last row go
// through the sanitizer's own check (which also refuses addresses outside the memory it
// keeps a shadow for); a block's span is far short of the distance between two of those
// regions, so every row between them lies in the same one, and their shadow is read.
bool RowsLive(const void* p, int64_t strideBytes, size_t bytes, int32_t h) {
    const auto first = reinterpret_cast<uintptr_t>(p);
    if (__asan_region_is_poisoned(const_cast<void*>(p), bytes) != nullptr) return false;
    if (h == 1) return true;
    const uintptr_t lastRow = first + static_cast<uintptr_t>(strideBytes * (h - 1));
    if (__asan_region_is_poisoned(reinterpret_cast<void*>(lastRow), bytes) != nullptr) return false;
    return h == 2 || ShadowRowsLive(first + static_cast<uintptr_t>(strideBytes), strideBytes, bytes, h - 2);
}

// What the per-pixel checks of the loops below would report, before they run: a pixel
// pointer that is not 2-byte aligned (a checked read of the first pixel reports it), and
// any byte of a source or destination row outside live memory.
void CheckRows(const uint16_t* src, int64_t srcStride, uint16_t* dst, int64_t dstStride, int32_t w, int32_t h) {
    if ((reinterpret_cast<uintptr_t>(src) | reinterpret_cast<uintptr_t>(dst)) & 1u) {
        static_cast<void>(*static_cast<const volatile uint16_t*>(src));
        static_cast<void>(*static_cast<const volatile uint16_t*>(dst));
    }
    const size_t bytes = static_cast<size_t>(w) * 2;
    // Rows are checked as rows, so that the gaps between them never count. Where one fails,
    // they are checked again one by one with the sanitizer's report for the first bad byte.
    // Strides of either sign and rows that overlap are read alike; a span of 2^39 bytes or
    // more (no picture has one) takes the one-by-one path.
    const auto magnitude = [](int64_t v) { return v < 0 ? ~static_cast<uint64_t>(v) + 1 : static_cast<uint64_t>(v); };
    const uint64_t widest = std::max(magnitude(srcStride), magnitude(dstStride)) + static_cast<uint64_t>(w);
    const bool near = widest < (uint64_t{1} << 38) / static_cast<uint64_t>(h);
    if (near && RowsLive(src, srcStride * 2, bytes, h) && RowsLive(dst, dstStride * 2, bytes, h)) return;
    for (int32_t j = 0; j < h; ++j) {
        CheckRange(src + j * srcStride, bytes);
        CheckRange(dst + j * dstStride, bytes);
    }
}
#endif

// One row of the keyed copy. The select keeps the loop free of branches and of
// conditional stores, so the compiler turns it into vector compares and blends; a row
// that is all key costs a read and a write-back of the same destination pixels.
QC_ROW_LOOP inline void KeyedRow(const uint16_t* __restrict s, uint16_t* __restrict d, int32_t w, uint16_t key) {
    for (int32_t i = 0; i < w; ++i) d[i] = s[i] != key ? s[i] : d[i];
}

// The colour in every lane of a 64-bit word.
inline uint64_t Spread(uint16_t colour) { return uint64_t{colour} * 0x0001000100010001ull; }

// One run of pixels. A run whose colour has two equal bytes is a memset. Otherwise the
// first block is set pixel by pixel (whole 8-byte words through memcpy of a constant
// pattern, which the compiler turns into wide stores) and the rest of the run is copied
// from that block, which stays in the first-level cache: memcpy then writes at memset's
// pace, which a 16-bit store loop does not reach.
inline void FillRun(uint16_t* d, int64_t n, uint16_t colour) {
    if (n < 8) {
        for (int64_t i = 0; i < n; ++i) d[i] = colour;
        return;
    }
    if (static_cast<uint8_t>(colour) == static_cast<uint8_t>(colour >> 8)) {
        std::memset(d, static_cast<uint8_t>(colour), static_cast<size_t>(n) * 2);
        return;
    }
    constexpr int64_t kBlock = 8192;  // pixels: 16 KiB
    const int64_t first = n < kBlock ? n : kBlock;
    const uint64_t word = Spread(colour);
    unsigned char* p = reinterpret_cast<unsigned char*>(d);
    const int64_t words = first / 4;
    for (int64_t k = 0; k < words; ++k) std::memcpy(p + k * 8, &word, 8);
    for (int64_t i = words * 4; i < first; ++i) d[i] = colour;
    // `first` is a multiple of 4 pixels whenever more follow, so every copy starts on the
    // pattern's phase (all lanes hold the same colour anyway).
    for (int64_t i = first; i < n; i += kBlock) {
        const int64_t len = n - i < kBlock ? n - i : kBlock;
        std::memcpy(d + i, d, static_cast<size_t>(len) * 2);
    }
}


QC_ROW_LOOP void CopyKeyedRowsWith128(const uint16_t* src, int64_t srcStride, uint16_t* dst, int64_t dstStride, int32_t w,
                          int32_t h, uint16_t key) {
    for (int32_t j = 0; j < h; ++j) KeyedRow(src + j * srcStride, dst + j * dstStride, w, key);
}

// Every sprite, glyph and window picture of a frame comes through the keyed copy, mostly
// from pictures already in the cache, so it is bound by its compares and blends. Where
// the processor has 256-bit vectors, rows of 16 pixels or more take a loop that uses them
// (the same pixels, twice the lanes); narrower rows, a glyph's, stay
// on the 128-bit build, whose tail is shorter.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QC_KEYED_ROWS_256 1
#include <immintrin.h>
// Sixteen pixels of the keyed copy in one compare and blend: what the destination holds
// after them.
QC_ROW_LOOP __attribute__((target("avx2"))) inline __m256i KeyedSixteen(const uint16_t* s, const uint16_t* d, __m256i key) {
    const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i to = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    return _mm256_blendv_epi8(from, to, _mm256_cmpeq_epi16(from, key));
}

// A row is whole blocks of sixteen and, where its width is not a multiple of sixteen, one
// more block that ends on its last pixel and overlaps the block before it. That block is
// read before the row is written (a read of pixels just written in part would wait for the
// writes), and a pixel of the overlap gets the same value from both blocks (a key pixel
// leaves the destination, any other sets it), so a row of 20 pixels (a spark's frame)
// costs two blocks instead of one block and a tail of single pixels.
QC_ROW_LOOP __attribute__((target("avx2"))) void CopyKeyedRowsWith256(const uint16_t* src, int64_t srcStride, uint16_t* dst,
                                                          int64_t dstStride, int32_t w, int32_t h, uint16_t key) {
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    const int32_t whole = w & ~15;
    for (int32_t j = 0; j < h; ++j) {
        const uint16_t* s = src + j * srcStride;
        uint16_t* d = dst + j * dstStride;
        const __m256i last = KeyedSixteen(s + w - 16, d + w - 16, k);
        for (int32_t i = 0; i < whole; i += 16)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), KeyedSixteen(s + i, d + i, k));
        if (whole != w) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + w - 16), last);
    }
}

bool Has256BitVectors() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

}  // namespace

void CopyKeyedRows(const uint16_t* src, int64_t srcStride, uint16_t* dst, int64_t dstStride, int32_t w,
                   int32_t h, uint16_t key) {
    if (w <= 0 || h <= 0) return;
#ifdef QC_ROWS_CHECKED_AS_RANGES
    CheckRows(src, srcStride, dst, dstStride, w, h);
#endif
#ifdef QC_KEYED_ROWS_256
    if (w >= 16 && Has256BitVectors()) {
        CopyKeyedRowsWith256(src, srcStride, dst, dstStride, w, h, key);
        return;
    }
#endif
    CopyKeyedRowsWith128(src, srcStride, dst, dstStride, w, h, key);
}

#ifdef QC_ROWS_CHECKED_AS_RANGES
namespace {
// The plain copy of the sanitizer build: `memcpy` there checks each row's two ranges on
// every call, most of a drawn tick's plain copies (the ground is many short rows); the
// block is checked once instead and the rows copied unchecked. The loop must not become a
// `memcpy` call again.
QC_ROW_LOOP __attribute__((optimize("no-tree-loop-distribute-patterns"))) void CopyRowsUnchecked(
    const uint16_t* src, int64_t srcStride, uint16_t* dst, int64_t dstStride, int32_t w, int32_t h) {
    for (int32_t j = 0; j < h; ++j) {
        const uint16_t* __restrict s = src + j * srcStride;
        uint16_t* __restrict d = dst + j * dstStride;
        for (int32_t i = 0; i < w; ++i) d[i] = s[i];
    }
}
}  // namespace
#endif

void CopyRows(const uint16_t* src, int64_t srcStride, uint16_t* dst, int64_t dstStride, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return;
#ifdef QC_ROWS_CHECKED_AS_RANGES
    CheckRows(src, srcStride, dst, dstStride, w, h);
    CopyRowsUnchecked(src, srcStride, dst, dstStride, w, h);
#else
    for (int32_t j = 0; j < h; ++j) std::memcpy(dst + j * dstStride, src + j * srcStride, static_cast<size_t>(w) * 2);
#endif
}

void FillRows(uint16_t* dst, int64_t dstStride, int32_t w, int32_t h, uint16_t colour) {
    if (w <= 0 || h <= 0) return;
    // Rows without gaps between them are one run.
    if (dstStride == w) {
        FillRun(dst, int64_t{w} * h, colour);
        return;
    }
    for (int32_t j = 0; j < h; ++j) FillRun(dst + j * dstStride, w, colour);
}

}  // namespace qc::platform
