#include <gtest/gtest.h>

#include "base/errors.h"
#include "platform/display.h"
#include "platform/pixel_rows.h"
#include "platform/surface.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <cstdint>
#include <vector>

namespace qc::platform {
namespace {

void Number(Surface& s) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.SetPixel(x, y, static_cast<uint16_t>(100 + 10 * y + x));
}

TEST(Surface, SizePitchLockAndLost) {
    Surface s(5, 3);
    EXPECT_EQ(s.PitchBytes(), 10);
    LockedPixels lp;
    ASSERT_TRUE(s.Lock(lp));
    EXPECT_EQ(lp.pitch, 10);
    EXPECT_EQ(lp.width, 5);
    lp.pixels[5 + 2] = 0x1234;  // row 1, column 2
    LockedPixels again;
    EXPECT_FALSE(s.Lock(again));  // already locked
    EXPECT_EQ(again.pixels, nullptr);
    EXPECT_FALSE(s.Fill(1));
    s.Unlock();
    EXPECT_EQ(s.PixelAt(2, 1), 0x1234);
    s.MarkLost();
    EXPECT_FALSE(s.Lock(lp));
    EXPECT_FALSE(s.Fill(1));
    Surface t(2, 2);
    EXPECT_FALSE(t.Blit(0, 0, s, nullptr, false));
    EXPECT_TRUE(s.Restore());
    EXPECT_TRUE(s.Lock(lp));
    s.Unlock();
    EXPECT_EQ(s.PixelAt(2, 1), 0x1234);
    EXPECT_THROW(Surface(-1, 2), RangeError);
    EXPECT_THROW(Surface(2, Surface::kMaxSide + 1), RangeError);
}

TEST(Surface, FillRectIsClipped) {
    Surface s(4, 4);
    EXPECT_TRUE(s.FillRect(Rect{-2, 2, 2, 9}, 7));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.PixelAt(x, y), (x < 2 && y >= 2) ? 7 : 0) << x << "," << y;
}

TEST(Surface, BlitClipsAtEveryEdgeAndHonoursTheColourKey) {
    Surface src(4, 3);
    Number(src);
    src.SetPixel(1, 1, 0);
    src.SetColorKey(0);
    struct Case { int x, y; const Rect* r; };
    const Rect inner{1, 0, 3, 3}, outside{-2, -1, 6, 5};
    const Case cases[] = {{-2, -1, nullptr}, {5, 2, nullptr}, {1, 1, nullptr}, {-1, 3, &inner}, {4, -2, &inner},
                          {0, 0, &outside}, {3, 1, &outside}};
    for (const Case& c : cases) {
        for (bool transparent : {false, true}) {
            Surface dst(6, 5);
            dst.Fill(9);
            ASSERT_TRUE(dst.Blit(c.x, c.y, src, c.r, transparent));
            const Rect area = c.r ? IntersectRect(*c.r, src.Bounds()) : src.Bounds();
            const int ox = c.r ? c.r->Left : 0, oy = c.r ? c.r->Top : 0;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x) {
                    const int sx = x - c.x + ox, sy = y - c.y + oy;
                    uint16_t want = 9;
                    if (sx >= area.Left && sx < area.Right && sy >= area.Top && sy < area.Bottom) {
                        const uint16_t p = src.PixelAt(sx, sy);
                        if (!(transparent && p == 0)) want = p;
                    }
                    EXPECT_EQ(dst.PixelAt(x, y), want) << c.x << "," << c.y << " at " << x << "," << y;
                }
        }
    }
}

// The keyed copy takes a wider build for rows of 16 pixels or more where the processor
// has one; every width, on either side of that line and of each vector's tail, at odd
// offsets and strides, gives what the per-pixel rule gives.
TEST(Surface, KeyedRowsMatchThePerPixelRuleAtEveryWidth) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint16_t>(seed >> 16);
    };
    constexpr uint16_t kKey = 0xF81F;
    for (int32_t w = 1; w <= 70; ++w) {
        for (int32_t offset : {0, 1, 3}) {
            const int32_t h = 3, srcStride = w + 5, dstStride = w + offset + 2;
            std::vector<uint16_t> src(static_cast<size_t>(srcStride) * h), dst(static_cast<size_t>(dstStride) * h);
            for (uint16_t& p : src) p = next() % 3 == 0 ? kKey : next();
            for (uint16_t& p : dst) p = next();
            std::vector<uint16_t> want = dst;
            for (int32_t j = 0; j < h; ++j)
                for (int32_t i = 0; i < w; ++i) {
                    const uint16_t c = src[static_cast<size_t>(j) * srcStride + offset / 2 + i];
                    if (c != kKey) want[static_cast<size_t>(j) * dstStride + offset + i] = c;
                }
            CopyKeyedRows(src.data() + offset / 2, srcStride, dst.data() + offset, dstStride, w, h, kKey);
            ASSERT_EQ(dst, want) << "width " << w << " offset " << offset;
        }
    }
}

// The plain copy writes each row's pixels and nothing between the rows.
TEST(Surface, PlainRowsCopyEachRowAndLeaveTheGaps) {
    for (int32_t w : {1, 7, 16, 33}) {
        const int32_t h = 3, srcStride = w + 5, dstStride = w + 2;
        std::vector<uint16_t> src(static_cast<size_t>(srcStride) * h), dst(static_cast<size_t>(dstStride) * h, 9);
        for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint16_t>(100 + i);
        std::vector<uint16_t> want = dst;
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i)
                want[static_cast<size_t>(j) * dstStride + i] = src[static_cast<size_t>(j) * srcStride + 1 + i];
        CopyRows(src.data() + 1, srcStride, dst.data(), dstStride, w, h);
        EXPECT_EQ(dst, want) << "width " << w;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer build the keyed and the plain copy check their rows as whole ranges
// instead of pixel by pixel: a row that runs one pixel past its block, on either side, is
// still reported, and one that fits is not.
TEST(SurfaceDeathTest, RowsPastTheirBlockAreStillReportedInTheSanitizerBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int32_t w = 40, h = 4;
    for (const bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "keyed" : "plain");
        auto copy = [keyed](int32_t srcExtra, int32_t dstExtra) {
            std::vector<uint16_t> src(static_cast<size_t>(w) * h - 1 + srcExtra, 7);
            std::vector<uint16_t> dst(static_cast<size_t>(w) * h - 1 + dstExtra, 9);
            if (keyed) CopyKeyedRows(src.data(), w, dst.data(), w, w, h, 0);
            else CopyRows(src.data(), w, dst.data(), w, w, h);
            return dst.back();
        };
        EXPECT_EQ(copy(1, 1), 7);
        EXPECT_DEATH(copy(0, 1), "heap-buffer-overflow");
        EXPECT_DEATH(copy(1, 0), "heap-buffer-overflow");
    }
}

// The rows between a block's first and last are checked from the sanitizer's shadow: a
// bad byte anywhere in one of them, on either side, at any alignment of the row within
// its granules, is reported; bad bytes only in the gaps between rows are not.
TEST(SurfaceDeathTest, ABadByteInARowBetweenTheFirstAndTheLastIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int32_t w = 13, h = 5, stride = 40;
    // The pixels from column `badColumn` of row 2 of the source (or the destination) to the
    // next row's start are poisoned; -1: only the gap after row 2's last pixel.
    auto copy = [](bool keyed, bool badSource, int32_t offset, int32_t badColumn) {
        std::vector<uint16_t> src(static_cast<size_t>(stride) * h + 4, 7), dst(static_cast<size_t>(stride) * h + 4, 9);
        uint16_t* s = src.data() + offset;
        uint16_t* d = dst.data() + offset;
        uint16_t* bad = (badSource ? s : d) + 2 * stride + (badColumn < 0 ? w : badColumn);
        uint16_t* next = (badSource ? s : d) + 3 * stride;
        ASAN_POISON_MEMORY_REGION(bad, static_cast<size_t>(next - bad) * 2);
        if (keyed) CopyKeyedRows(s, stride, d, stride, w, h, 0);
        else CopyRows(s, stride, d, stride, w, h);
        ASAN_UNPOISON_MEMORY_REGION(bad, static_cast<size_t>(next - bad) * 2);
        return d[2 * stride + w - 1];
    };
    for (const bool keyed : {true, false})
        for (const bool badSource : {true, false})
            for (const int32_t offset : {0, 1, 3})
                EXPECT_EQ(copy(keyed, badSource, offset, -1), 7) << keyed << badSource << " offset " << offset;
    // The keyed and the plain copy share the check: each takes half of the bad bytes.
    struct Bad {
        bool keyed, source;
        int32_t offset, column;
    };
    for (const Bad b : {Bad{true, true, 0, 0}, Bad{false, false, 3, 0}, Bad{true, false, 1, 6},
                        Bad{false, true, 1, w - 1}})
        EXPECT_DEATH(copy(b.keyed, b.source, b.offset, b.column), "use-after-poison")
            << b.keyed << b.source << " offset " << b.offset << " column " << b.column;
}
#endif

TEST(Surface, BlitOntoItselfAndStretch) {
    Surface s(4, 1);
    Number(s);
    ASSERT_TRUE(s.Blit(1, 0, s, nullptr, false));
    EXPECT_EQ(s.PixelAt(0, 0), 100);
    EXPECT_EQ(s.PixelAt(1, 0), 100);
    EXPECT_EQ(s.PixelAt(3, 0), 102);

    Surface src(2, 2);
    Number(src);
    src.SetPixel(1, 1, 0);
    src.SetColorKey(0);
    Surface dst(5, 5);
    dst.Fill(9);
    ASSERT_TRUE(dst.StretchBlit(Rect{-1, 0, 3, 4}, src, Rect{0, 0, 2, 2}, true));
    // Destination column i takes source column i x 2 / 4; -1 is clipped away.
    EXPECT_EQ(dst.PixelAt(0, 0), 100);  // i = 1 -> column 0
    EXPECT_EQ(dst.PixelAt(1, 0), 101);  // i = 2 -> column 1
    EXPECT_EQ(dst.PixelAt(0, 3), 110);
    EXPECT_EQ(dst.PixelAt(1, 3), 9);    // key pixel skipped
    EXPECT_EQ(dst.PixelAt(3, 0), 9);
    // A source rectangle outside the source reads nothing.
    ASSERT_TRUE(dst.StretchBlit(Rect{0, 0, 5, 5}, src, Rect{5, 5, 9, 9}, false));
    EXPECT_EQ(dst.PixelAt(4, 4), 9);
}

TEST(Surface, PresentHandsTheBackSurfaceToTheDisplay) {
    HeadlessDisplay display;
    Surface back(Surface::kBackWidth, Surface::kBackHeight);
    back.SetPixel(799, 599, 0xBEEF);
    EXPECT_TRUE(PresentSurface(display, back));
    ASSERT_EQ(display.LastFrame().size(), 800u * 600u);
    EXPECT_EQ(display.LastFrame().back(), 0xBEEF);
    Surface small(10, 10);
    EXPECT_FALSE(PresentSurface(display, small));
    EXPECT_EQ(display.FrameCount(), 1);
}

}  // namespace
}  // namespace qc::platform
