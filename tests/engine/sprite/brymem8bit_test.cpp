/*
 * Expands small frames of 8-bit palette indices into a Tbrymem8bit and compares the resulting
 * 16-bit pixels with values worked out by hand or recomputed in the test. The fixture builds the
 * role colour tables and sets a 16 x 16 capacity before each test body runs. A test then expands a
 * frame and reads it back directly, through a picture or through a bitmap. The buffer holds one
 * frame at a time, so each expansion replaces the last, and colour 0 stands for a transparent
 * pixel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/sprite/brymem8bit.h"
#include "engine/sprite/role_palette.h"
#include "base/globals.h"
#include "ui/menu_handler.h"

namespace qc {
namespace {

// Only the address of this int is used. The tests compare kOwner as a pointer, and nothing may
// read an element through it.
int elementA;
Tqo_Element* const kOwner = reinterpret_cast<Tqo_Element*>(&elementA);

class SpriteBufferTest : public ::testing::Test {
protected:
    SpriteBufferTest() {
        BuildRoleColorTables();
        buf.SetCapacity(16, 16);
        // Index 0 alone maps to colour 0, so a zero in the buffer means transparent and never a
        // dark colour. Index 6 gives 0xF806.
        for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(i == 0 ? 0 : 0xF800 + i);
    }
    // A frame of w x h whose pixel (x, y) has index 1 + x + y * w.
    std::vector<uint8_t> Ramp(int w, int h) {
        std::vector<uint8_t> f(static_cast<size_t>(w * h));
        // Indices stay distinct and non-zero only up to 255 pixels; the 256th would wrap to 0 and
        // turn transparent.
        for (int i = 0; i < w * h; ++i) f[static_cast<size_t>(i)] = static_cast<uint8_t>(1 + i);
        return f;
    }
    Tbrymem8bit buf;
    uint16_t palette[256];
};

TEST_F(SpriteBufferTest, ExpandLooksUpThePalette) {
    const auto f = Ramp(3, 2);
    buf.Expand(0, 0, 0, 3, 2, f.data(), f.size(), palette, 0);
    ASSERT_EQ(buf.Width(), 3);
    ASSERT_EQ(buf.Height(), 2);
    EXPECT_EQ(buf.PixelAt(0, 0), 0xF801);
    EXPECT_EQ(buf.PixelAt(2, 1), 0xF806);
}

TEST_F(SpriteBufferTest, TransformCodesAtBothSizes) {
    struct Case {
        int transform;
        int table;  // 0: none, -1: everything transparent
        bool checker;
    };
    // The table is not simply the last digit: 13 means table 3 with the checkerboard, 25 means
    // table 25 without it, and 31 means table 21 with it. A negative transform acts like 0.
    const Case cases[] = {{0, 0, false},  {3, 3, false},  {10, 0, true},  {13, 3, true},  {20, 0, true},
                          {25, 25, false}, {29, -1, false}, {31, 21, true}, {39, -1, true}, {40, -1, true},
                          {-5, 0, false}, {45, 25, true}};
    const auto f = Ramp(8, 8);
    for (const bool small : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "transform " << c.transform << (small ? " small" : " full"));
            if (small) buf.ExpandSmall(0, 0, 0, 8, 8, f.data(), f.size(), palette, c.transform);
            else buf.Expand(0, 0, 0, 8, 8, f.data(), f.size(), palette, c.transform);
            for (int y = 0; y < buf.Height(); ++y) {
                for (int x = 0; x < buf.Width(); ++x) {
                    // The small size drops the first source column and row of every four: x = 0,
                    // 1, 2, 3 reads columns 1, 2, 3, 5.
                    const int sx = small ? x + x / 3 + 1 : x, sy = small ? y + y / 3 + 1 : y;
                    uint16_t want = palette[1 + sx + sy * 8];
                    // The table is indexed by the 16-bit colour, so the palette lookup has to come
                    // first.
                    if (c.table > 0) want = RoleColorTable(c.table)[want];
                    if (c.table < 0) want = 0;
                    // The checkerboard counts destination pixels, also at the small size, and is
                    // applied last so that no table can recolour a hole.
                    if (c.checker && (x + y) % 2 == 0) want = 0;
                    ASSERT_EQ(buf.PixelAt(x, y), want) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(SpriteBufferTest, CheckerboardIsFixedToTheScreen) {
    const auto f = Ramp(4, 4);
    buf.Expand(10, 20, 1, 4, 4, f.data(), f.size(), palette, 0);
    // Copied, because the next Expand overwrites the buffer.
    std::vector<uint16_t> at0(buf.Pixels(), buf.Pixels() + 16);
    EXPECT_EQ(at0[0], 0);          // 0 + 0 + 10 + 20 even
    EXPECT_EQ(at0[1], 0xF802);     // odd: kept
    buf.Expand(11, 20, 1, 4, 4, f.data(), f.size(), palette, 0);
    // One step to the right swaps the two halves of the pattern. The comparison works because the
    // ramp has no transparent pixels of its own.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(buf.Pixels()[i] == 0, at0[static_cast<size_t>(i)] != 0) << i;
    // In C++ -3 % 2 is -1, so a parity check against 1 would go wrong left of the screen edge.
    buf.Expand(-3, 0, 1, 4, 4, f.data(), f.size(), palette, 0);
    EXPECT_EQ(buf.PixelAt(0, 0), 0xF801);  // -3 is odd
}

TEST_F(SpriteBufferTest, ThreeQuarterSizes) {
    struct Case {
        int w, h, ow, oh;
    };
    // Each side becomes 3 * side / 4, rounded down: 5 x 2 gives 3 x 1. For 9 x 1 the height
    // becomes 0.
    for (const Case c : {Case{8, 8, 6, 6}, Case{4, 4, 3, 3}, Case{1, 1, 0, 0}, Case{5, 2, 3, 1}, Case{9, 1, 0, 0}}) {
        const auto f = Ramp(c.w, c.h);
        buf.ExpandSmall(0, 0, 0, c.w, c.h, f.data(), f.size(), palette, 0);
        // The product is compared because an empty result needs only one side to be 0.
        EXPECT_EQ(buf.Width() * buf.Height(), c.ow * c.oh) << c.w << "x" << c.h;
        if (c.ow > 0 && c.oh > 0) {
            EXPECT_EQ(buf.Width(), c.ow);
        }
    }
    const auto f = Ramp(8, 8);
    buf.ExpandSmall(0, 0, 0, 8, 8, f.data(), f.size(), palette, 0);
    EXPECT_EQ(buf.PixelAt(0, 0), palette[1 + 1 + 8]);   // source (1, 1)
    EXPECT_EQ(buf.PixelAt(3, 0), palette[1 + 5 + 8]);   // source column 5 (4 dropped)
}

TEST_F(SpriteBufferTest, RefusedFramesDrawNothing) {
    const auto f = Ramp(4, 4);
    // A good frame goes in first, so the zero width below proves that a refusal also discards the
    // earlier frame.
    buf.Expand(0, 0, 0, 4, 4, f.data(), f.size(), palette, 0);
    ASSERT_EQ(buf.Width(), 4);
    std::vector<uint8_t> big(17 * 16, 1);
    buf.Expand(0, 0, 0, 17, 16, big.data(), big.size(), palette, 0);  // over capacity
    EXPECT_EQ(buf.Width(), 0);
    buf.Expand(0, 0, 0, 4, 4, f.data(), 15, palette, 0);  // pixels not all there
    EXPECT_EQ(buf.Width(), 0);
    buf.Expand(0, 0, 0, 0, 4, f.data(), f.size(), palette, 0);
    EXPECT_EQ(buf.Height(), 0);
    Tqo_PlainPic pic;
    pic.SetSize(4, 4);
    buf.BlitToPicture(0, 0, kOwner, 1, pic);
    EXPECT_EQ(pic.PixelAt(0, 0), 0);
}

TEST_F(SpriteBufferTest, BlitLeavesZeroOutAndHitTests) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> scoped{MenuHandler(), &handler};
    ScopedGlobal<int32_t> hx{SpriteHitX(), 0}, hy{SpriteHitY(), 0};
    Tqo_PlainPic pic;
    pic.SetSize(6, 6);
    for (int i = 0; i < 36; ++i) pic.Pixels()[i] = 7;
    // Index 0 sits at (1, 0) of the frame. Blitted at (2, 1) it falls on (3, 1), where the 7 must
    // survive.
    std::vector<uint8_t> f{1, 0, 2, 3};
    buf.Expand(0, 0, 0, 2, 2, f.data(), f.size(), palette, 0);
    SpriteHitX() = 3, SpriteHitY() = 1;  // on the transparent pixel
    buf.BlitToPicture(2, 1, kOwner, 1, pic);
    EXPECT_EQ(pic.PixelAt(2, 1), 0xF801);
    EXPECT_EQ(pic.PixelAt(3, 1), 7);
    EXPECT_EQ(pic.PixelAt(3, 2), 0xF803);
    EXPECT_EQ(handler.HoverCandidate, nullptr);
    buf.BlitToPicture(2, 0, kOwner, 1, pic);  // now pixel (1, 1) of the frame lies there
    EXPECT_EQ(handler.HoverCandidate, kOwner);
}

TEST_F(SpriteBufferTest, CopyToBitmapKeepsBackgroundUnderZero) {
    // One column wider than the frame, so (2, 0) shows that copying stops at the frame's width.
    platform::Surface bmp(3, 2);
    bmp.Fill(9);
    std::vector<uint8_t> f{1, 0, 2, 0};
    buf.Expand(0, 0, 0, 2, 2, f.data(), f.size(), palette, 0);
    buf.CopyToBitmap(bmp, true);
    EXPECT_EQ(bmp.PixelAt(0, 0), 0xF801);
    EXPECT_EQ(bmp.PixelAt(1, 0), 9);
    EXPECT_EQ(bmp.PixelAt(2, 0), 9);
    // With false the zero pixel is copied like any other and replaces the 9.
    buf.CopyToBitmap(bmp, false);
    EXPECT_EQ(bmp.PixelAt(1, 0), 0);
}

TEST_F(SpriteBufferTest, SameCapacityKeepsTheBlock) {
    const uint16_t* before = buf.Pixels();
    buf.SetCapacity(16, 16);
    EXPECT_EQ(buf.Pixels(), before);
    // Two bytes a pixel plus 8: 520 bytes here and 136 after the change to 8 x 8, so a smaller
    // capacity does shrink the block.
    EXPECT_EQ(buf.AllocatedBytes(), 16 * 16 * 2 + 8);
    buf.SetCapacity(8, 8);
    EXPECT_EQ(buf.AllocatedBytes(), 8 * 8 * 2 + 8);
}

}  // namespace
}  // namespace qc
