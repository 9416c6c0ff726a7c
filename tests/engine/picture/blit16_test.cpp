#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/picture/blit16.h"

namespace qc {
namespace {

// A small block of w x h pixels with a pitch of w + 2 pixels (so a wrong pitch shows).
struct Block {
    Block(int w_, int h_, uint16_t fill) : w(w_), h(h_), px(static_cast<size_t>((w_ + 2) * h_), fill) {}
    int32_t Pitch() const { return (w + 2) * 2; }
    uint16_t& At(int x, int y) { return px[static_cast<size_t>(y * (w + 2) + x)]; }
    int w, h;
    std::vector<uint16_t> px;
};

constexpr uint16_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return static_cast<uint16_t>(r << 11 | g << 5 | b); }

TEST(Blit16, KeyedCopySkipsKeyAndStaysInsideTheRectangle) {
    Block src(6, 2, 0x1111), dst(8, 3, 0xAAAA);
    src.At(1, 0) = 0xF800;  // key
    src.At(2, 1) = 0xF800;
    // Width 5 from column 1: the pixels after the fifth keep their values.
    BlitKeyed16(src.px.data(), dst.px.data(), BlitRect{1, 0, 6, 2}, 2, 1, 0xF800, src.Pitch(), dst.Pitch());
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.At(x, 0), 0xAAAA) << x;
    const uint16_t row1[8] = {0xAAAA, 0xAAAA, 0xAAAA, 0x1111, 0x1111, 0x1111, 0x1111, 0xAAAA};
    const uint16_t row2[8] = {0xAAAA, 0xAAAA, 0x1111, 0xAAAA, 0x1111, 0x1111, 0x1111, 0xAAAA};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(dst.At(x, 1), row1[x]) << x;
        EXPECT_EQ(dst.At(x, 2), row2[x]) << x;
    }
    // The pitch gap is never touched.
    EXPECT_EQ(dst.At(8, 1), 0xAAAA);
    EXPECT_EQ(dst.At(9, 1), 0xAAAA);
}

TEST(Blit16, EmptyRectanglesAndAllKeyChangeNothing) {
    Block src(4, 4, 0x0000), dst(4, 4, 0x1234);
    BlitKeyed16(src.px.data(), dst.px.data(), BlitRect{0, 0, 0, 4}, 0, 0, 0xFFFF, src.Pitch(), dst.Pitch());
    BlitKeyed16(src.px.data(), dst.px.data(), BlitRect{0, 0, 4, 0}, 0, 0, 0xFFFF, src.Pitch(), dst.Pitch());
    BlitKeyed16(src.px.data(), dst.px.data(), BlitRect{0, 0, 4, 4}, 0, 0, 0x0000, src.Pitch(), dst.Pitch());
    BlitAlpha16(src.px.data(), dst.px.data(), BlitRect{0, 0, 4, 4}, 0, 0, 128, 0x0000, src.Pitch(), dst.Pitch());
    for (uint16_t p : dst.px) EXPECT_EQ(p, 0x1234);
}

struct PixelCase {
    const char* name;
    uint16_t src, dst, expected;
};

// One pixel through each blend, against the per-pixel rules.
TEST(Blit16, PerPixelRules) {
    auto run = [](auto fn, uint16_t s, uint16_t d) {
        uint16_t sp[1] = {s}, dp[1] = {d};
        fn(sp, dp);
        return dp[0];
    };
    const BlitRect r{0, 0, 1, 1};
    // Additive.
    auto add = [&](const uint16_t* s, uint16_t* d) { BlitAdditive16(s, d, r, 0, 0, 0x0001, 2, 2); };
    EXPECT_EQ(run(add, 0xFFFF, 0x1234), 0xFFFF);
    EXPECT_EQ(run(add, 0x0841, 0x0000), 0x0841);
    EXPECT_EQ(run(add, Rgb(20, 40, 20), Rgb(20, 40, 5)), Rgb(31, 63, 25));
    EXPECT_EQ(run(add, 0x0001, 0x1234), 0x1234);  // the key
    // Tinted: the old destination plays no part; tint 0 copies.
    auto tint0 = [&](const uint16_t* s, uint16_t* d) { BlitTinted16(s, d, r, 0, 0, 0, 0, 2, 2); };
    EXPECT_EQ(run(tint0, 0x4567, 0x1111), 0x4567);
    auto tint = [&](const uint16_t* s, uint16_t* d) { BlitTinted16(s, d, r, 0, 0, 0, Rgb(2, 3, 30), 2, 2); };
    EXPECT_EQ(run(tint, Rgb(10, 10, 10), 0xFFFF), Rgb(12, 13, 31));
    // Alpha: 256 and above copies, 0 keeps, 128 about the mean.
    auto alpha = [&](uint16_t a) {
        return [&, a](const uint16_t* s, uint16_t* d) { BlitAlpha16(s, d, r, 0, 0, a, 0, 2, 2); };
    };
    EXPECT_EQ(run(alpha(300), Rgb(31, 0, 17), Rgb(0, 63, 3)), Rgb(31, 0, 17));
    EXPECT_EQ(run(alpha(256), Rgb(31, 0, 17), Rgb(0, 63, 3)), Rgb(31, 0, 17));
    EXPECT_EQ(run(alpha(0), Rgb(31, 0, 17), Rgb(0, 63, 3)), Rgb(0, 63, 3));
    // a = 128: floor((S - D + 64) x 128 / 256) + D - 32 per channel.
    // r: (31 - 0 + 64) * 128 / 256 = 47, + 0 - 32 = 15; g: (0 - 63 + 64) / 2 = 0, + 63 - 32 = 31;
    // b: (17 - 3 + 64) / 2 = 39, + 3 - 32 = 10.
    EXPECT_EQ(run(alpha(128), Rgb(31, 0, 17), Rgb(0, 63, 3)), Rgb(15, 31, 10));
    EXPECT_EQ(run(alpha(128), 0x0000, 0x7777), 0x7777);  // black is the unkeyed key 0
    // Scaled: 64 copies, 0 gives black, 128 doubles with saturation.
    auto scaled = [&](uint16_t f) {
        return [&, f](const uint16_t* s, uint16_t* d) { BlitScaled16(s, d, r, 0, 0, f, 0, 2, 2); };
    };
    EXPECT_EQ(run(scaled(64), Rgb(5, 40, 9), 0x1111), Rgb(5, 40, 9));
    EXPECT_EQ(run(scaled(0), Rgb(5, 40, 9), 0x1111), 0x0000);
    EXPECT_EQ(run(scaled(128), Rgb(5, 40, 9), 0x1111), Rgb(10, 63, 18));
    EXPECT_EQ(run(scaled(1000), Rgb(1, 1, 1), 0x1111), Rgb(4, 4, 4));  // factor limited to 256
    // Signed maximum.
    auto mx = [&](const uint16_t* s, uint16_t* d) { BlitMax16(s, d, r, 0, 0, 2, 2); };
    EXPECT_EQ(run(mx, 0x8000, 0x0001), 0x0001);
    EXPECT_EQ(run(mx, 0x0040, 0x0001), 0x0040);
    auto mx2 = [&](const uint16_t* s, uint16_t* d) { BlitMaxDoubled16(s, d, r, 0, 0, 2, 2); };
    EXPECT_EQ(run(mx2, 0x0020, 0x0030), 0x0040);
    EXPECT_EQ(run(mx2, 0x4000, 0x0001), 0x0001);  // doubled to 0x8000, negative
}

// The blend loop against the rule, channel by channel, over many pixel pairs.
TEST(Blit16, AlphaMatchesTheRuleForEveryChannel) {
    auto rule = [](int s, int d, int a) { return (s - d + 64) * a / 256 + d - a / 4; };
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    std::vector<uint16_t> src(997), dst(997);
    for (int a : {0, 1, 3, 64, 127, 128, 200, 255, 256, 999}) {
        for (size_t i = 0; i < src.size(); ++i) {
            src[i] = static_cast<uint16_t>(next() >> 8);
            dst[i] = static_cast<uint16_t>(next() >> 8);
        }
        std::vector<uint16_t> out = dst;
        BlitAlpha16(src.data(), out.data(), BlitRect{0, 0, 997, 1}, 0, 0, static_cast<uint16_t>(a), 0x0001,
                    997 * 2, 997 * 2);
        const int ac = std::min(a, 256);
        for (size_t i = 0; i < src.size(); ++i) {
            if (src[i] == 0x0001) {
                EXPECT_EQ(out[i], dst[i]);
                continue;
            }
            const int r = rule(src[i] >> 11, dst[i] >> 11, ac);
            const int g = rule((src[i] >> 5) & 63, (dst[i] >> 5) & 63, ac);
            const int b = rule(src[i] & 31, dst[i] & 31, ac);
            ASSERT_TRUE(r >= 0 && r <= 31 && g >= 0 && g <= 63 && b >= 0 && b <= 31);
            ASSERT_EQ(out[i], Rgb(r, g, b)) << a << " " << src[i] << " " << dst[i];
        }
    }
}

// The additive loop (eight pixels at a time, then the rest one by one) against the rule:
// each channel the capped sum, key pixels untouched. Rows of several widths and an odd
// start column put pixels on both paths and at every place in a group of eight; the
// pixels past the row stay as they were.
TEST(Blit16, AdditiveMatchesTheRuleForEveryChannel) {
    uint32_t seed = 4242;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    // A key of 0 takes the path without a compare (black adds nothing); the widths reach
    // every mix of sixteen-, eight- and one-pixel steps.
    for (const uint16_t key : {uint16_t{0x0841}, uint16_t{0}})
    for (int w : {1, 7, 8, 9, 15, 16, 17, 25, 64, 203}) {
        Block src(w + 1, 3, 0), dst(w + 1, 3, 0);
        for (uint16_t& p : src.px) p = (next() >> 28) == 0 ? key : static_cast<uint16_t>(next() >> 8);
        for (uint16_t& p : dst.px) p = static_cast<uint16_t>(next() >> 8);
        // Some pixels at the caps, so saturation shows in every channel.
        src.At(0, 0) = 0xFFFF;
        if (w > 2) src.At(2, 1) = Rgb(16, 32, 16), dst.At(3, 1) = Rgb(16, 32, 16);
        const Block before = dst;
        BlitAdditive16(src.px.data(), dst.px.data(), BlitRect{0, 0, w, 3}, 1, 0, key, src.Pitch(), dst.Pitch());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w + 3; ++x) {
                const uint16_t d = before.px[static_cast<size_t>(y * (w + 3) + x)];
                uint16_t want = d;
                if (x >= 1 && x <= w) {
                    const uint16_t s = src.px[static_cast<size_t>(y * (w + 3) + x - 1)];
                    if (s != key)
                        want = Rgb(std::min(31, (s >> 11) + (d >> 11)), std::min(63, ((s >> 5) & 63) + ((d >> 5) & 63)),
                                   std::min(31, (s & 31) + (d & 31)));
                }
                ASSERT_EQ(dst.px[static_cast<size_t>(y * (w + 3) + x)], want)
                    << "key " << key << " width " << w << " at " << x << "," << y;
            }
    }
}

TEST(Blit16, KeyedTo15ConvertsAndComparesConvertedKey) {
    uint16_t s[3] = {0xFFFF, 0x0020, 0x07E0};
    uint16_t d[3] = {0x1111, 0x1111, 0x1111};
    BlitKeyed16To15(s, d, BlitRect{0, 0, 3, 1}, 0, 0, 0x0000, 6, 6);
    EXPECT_EQ(d[0], 0x7FFF);
    EXPECT_EQ(d[1], 0x1111);  // only green's lowest bit: its 15-bit form is the key
    EXPECT_EQ(d[2], 0x03E0);
    EXPECT_EQ(Rgb565To555(0xFFFF), 0x7FFF);
    EXPECT_EQ(Rgb565To555(0x07E0), 0x03E0);
}

TEST(Blit16, CheckeredPhases) {
    uint16_t s[4] = {1, 2, 3, 4};
    for (int phase = 0; phase < 4; ++phase) {
        uint16_t d[4] = {0, 0, 0, 0};
        BlitCheckered16(s, d, BlitRect{0, 0, 2, 2}, 0, 0, 0xFFFF, 4, 4, phase);
        if (phase % 2 == 0) {
            EXPECT_EQ(d[0], 1); EXPECT_EQ(d[1], 0); EXPECT_EQ(d[2], 0); EXPECT_EQ(d[3], 4);
        } else {
            EXPECT_EQ(d[0], 0); EXPECT_EQ(d[1], 2); EXPECT_EQ(d[2], 3); EXPECT_EQ(d[3], 0);
        }
    }
    uint16_t d[4] = {0, 0, 0, 0};
    BlitCheckeredTinted16(s, d, BlitRect{0, 0, 2, 2}, 0, 0, 0xFFFF, 0x0001, 4, 4, 0);
    EXPECT_EQ(d[0], 2); EXPECT_EQ(d[1], 0); EXPECT_EQ(d[2], 0); EXPECT_EQ(d[3], 5);
}

TEST(Blit16, ShadeScreenBothDepths) {
    const int rows = 2;
    std::vector<uint16_t> src(800 * rows, Rgb(16, 32, 8)), fac(800 * rows, 64), dst(810 * rows, 0xAAAA);
    fac[1] = 32;
    fac[2] = 0;
    fac[3] = 256;
    fac[800] = 128;
    ShadeScreen16(src.data(), dst.data(), fac.data(), 0, rows, 810 * 2);
    EXPECT_EQ(dst[0], Rgb(16, 32, 8));
    EXPECT_EQ(dst[1], Rgb(8, 16, 4));
    EXPECT_EQ(dst[2], 0x0000);
    EXPECT_EQ(dst[3], Rgb(31, 63, 31));
    EXPECT_EQ(dst[810], Rgb(31, 63, 16));
    EXPECT_EQ(dst[800], 0xAAAA);  // the pitch gap
    ShadeScreen16(src.data(), dst.data(), fac.data(), Rgb(1, 2, 3), 1, 810 * 2);
    EXPECT_EQ(dst[2], Rgb(1, 2, 3));  // factor 0 gives the tint
    EXPECT_EQ(dst[0], Rgb(17, 34, 11));
    // 15-bit: green = floor(G x f / 128) + bits 6..10 of the tint.
    ShadeScreen15(src.data(), dst.data(), fac.data(), Rgb(1, 4, 3), 1, 810 * 2);
    EXPECT_EQ(dst[0], static_cast<uint16_t>(17 << 10 | (16 + 2) << 5 | 11));
    EXPECT_EQ(dst[2], static_cast<uint16_t>(1 << 10 | 2 << 5 | 3));
}

TEST(Blit16, TheLightMapShadingMatchesThePerPixelRuleForEveryColourAndFactor) {
    // Every 16-bit colour once, each with its own factor: the day's levels, the ends of
    // the 16-bit range and values between; rows apart by the pitch, the gap untouched. The
    // vector build and the one-pixel build both give the rule's values.
    const int rows = 82;
    std::vector<uint16_t> src(800 * rows), fac(800 * rows);
    const uint16_t levels[] = {0, 1, 22, 63, 64, 65, 128, 256, 1040, 1041, 4096, 32768, 65535};
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = static_cast<uint16_t>(i);
        fac[i] = i % 3 == 0 ? levels[i / 3 % std::size(levels)] : static_cast<uint16_t>(i * 7919u);
    }
    for (const uint16_t tint : {uint16_t{0}, uint16_t{0x0065}, uint16_t{0x1000}, uint16_t{0xFFFF}}) {
        std::vector<uint16_t> want(810 * rows, 0xAAAA);
        const uint32_t tr = tint >> 11, tg = (tint >> 5) & 63, tb = tint & 31;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 800; ++x) {
                const uint32_t p = src[y * 800 + x], k = fac[y * 800 + x];
                const uint32_t r = std::min<uint32_t>(((p >> 11) * k >> 6) + tr, 31);
                const uint32_t g = std::min<uint32_t>((((p >> 5) & 63) * k >> 6) + tg, 63);
                const uint32_t b = std::min<uint32_t>(((p & 31) * k >> 6) + tb, 31);
                want[y * 810 + x] = static_cast<uint16_t>(r << 11 | g << 5 | b);
            }
        std::vector<uint16_t> got(810 * rows, 0xAAAA), narrow(810 * rows, 0xAAAA);
        ShadeScreen16(src.data(), got.data(), fac.data(), tint, rows, 810 * 2);
        ShadeScreen16Narrow(src.data(), narrow.data(), fac.data(), tint, rows, 810 * 2);
        EXPECT_EQ(got, want) << tint;
        EXPECT_EQ(narrow, want) << tint;
    }
}

TEST(Blit16, OneLevelShadesInPlaceAsTheLightMapDoes) {
    // Every colour at the levels of the day, the thunder flash and the ends of the factor
    // range, with and without a tint: the same as the light-map shading, rows apart by
    // the pitch, the gap untouched.
    const int rows = 82;
    std::vector<uint16_t> src(800 * rows);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint16_t>(i);
    // 1040 is the largest level the vector lanes take, 1041 and up the table.
    for (const uint16_t level : {0, 1, 22, 23, 48, 64, 72, 78, 255, 256, 1040, 1041, 65535})
        for (const uint16_t tint : {uint16_t{0}, uint16_t{0x0065}, uint16_t{0x1000}, uint16_t{0xFFFF}}) {
            std::vector<uint16_t> fac(src.size(), level), want(810 * rows, 0xAAAA), got(810 * rows, 0xAAAA);
            ShadeScreen16(src.data(), want.data(), fac.data(), tint, rows, 810 * 2);
            // Twice: the second frame at the same light reuses the first one's table. The
            // third frame takes the 128-bit build that processors without 256-bit vectors run.
            for (int frame = 0; frame < 3; ++frame) {
                std::fill(got.begin(), got.end(), 0xAAAA);
                for (int y = 0; y < rows; ++y) std::copy_n(src.data() + y * 800, 800, got.data() + y * 810);
                if (frame < 2) ShadeScreenUniform16(got.data(), level, tint, rows, 810 * 2);
                else ShadeScreenUniform16Narrow(got.data(), level, tint, rows, 810 * 2);
                ASSERT_EQ(got, want) << level << " " << tint << " frame " << frame;
            }
        }
}

TEST(Blit16, ScreenFills) {
    std::vector<uint16_t> d(800 * 3, 1);
    FillScreenStripes16(d.data(), 64, 3);
    const uint16_t row0[6] = {64, 32, 32, 0, 64, 32};
    const uint16_t row1[6] = {0, 64, 32, 32, 0, 64};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(d[x], row0[x]);
        EXPECT_EQ(d[800 + x], row1[x]);
    }
    EXPECT_EQ(d[1600 + 2], 64);
    FillScreenRows16(d.data(), 0x5555, 2);
    EXPECT_EQ(d[1599], 0x5555);
    EXPECT_EQ(d[1600], 32);  // row 2 keeps its stripes
}

TEST(Blit16, HasMmxOnThisMachine) { EXPECT_TRUE(HasMmx()); }

}  // namespace
}  // namespace qc
