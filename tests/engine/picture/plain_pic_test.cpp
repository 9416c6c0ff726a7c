#include <gtest/gtest.h>

#include <vector>

#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "base/errors.h"
#include "base/globals.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/menu_handler.h"

namespace qc {
namespace {

// Hover candidates are only compared, never used: any distinct addresses serve.
int elementA, elementB;
Tqo_Element* const kElementA = reinterpret_cast<Tqo_Element*>(&elementA);
Tqo_Element* const kElementB = reinterpret_cast<Tqo_Element*>(&elementB);

// A picture of w x h whose pixel (x, y) is 100 + 10y + x unless given.
void Fill(Tqo_PlainPic& p, int w, int h, uint16_t value) {
    p.SetSize(w, h);
    for (int i = 0; i < w * h; ++i) p.Pixels()[i] = value;
}
void Numbered(Tqo_PlainPic& p, int w, int h) {
    p.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Pixels()[y * w + x] = static_cast<uint16_t>(100 + 10 * y + x);
}

TEST(PlainPic, DrawingIntoAPictureWithoutPixelsRaises) {
    Tqo_PlainPic dst, src;
    Numbered(src, 2, 2);
    try {
        dst.Blit(0, 0, src, 0);
        FAIL();
    } catch (const PlainError& e) {
        EXPECT_STREQ(e.what(), "memory not load");
    }
}

// Placement and clipping at all four edges: the drawn pixels are exactly those of the
// source that land inside the destination.
TEST(PlainPic, WholeBlitClipsAtEveryEdge) {
    struct Case { int x, y; };
    const Case cases[] = {{-10, -5}, {-2, 1}, {3, -2}, {6, 1}, {1, 4}, {6, 4}, {-4, 0}, {0, -3}, {8, 0}, {0, 6},
                          {1, 1}};
    Tqo_PlainPic src;
    Numbered(src, 4, 3);
    for (const Case& c : cases) {
        Tqo_PlainPic dst;
        Fill(dst, 8, 6, 7);
        dst.Blit(c.x, c.y, src, 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const int sx = x - c.x, sy = y - c.y;
                const uint16_t want = (sx >= 0 && sx < 4 && sy >= 0 && sy < 3) ? 100 + 10 * sy + sx : 7;
                EXPECT_EQ(dst.PixelAt(x, y), want) << c.x << "," << c.y << " at " << x << "," << y;
            }
    }
}

TEST(PlainPic, SourceAtMinusTenMinusFiveStartsFromColumnTenRowFive) {
    Tqo_PlainPic src, dst;
    Numbered(src, 12, 7);
    Fill(dst, 3, 3, 0);
    dst.Blit(-10, -5, src, 0);
    EXPECT_EQ(dst.PixelAt(0, 0), 100 + 50 + 10);
    EXPECT_EQ(dst.PixelAt(1, 1), 100 + 60 + 11);
    EXPECT_EQ(dst.PixelAt(2, 2), 0);  // beyond the source
}

TEST(PlainPic, KeyMaskSelectsTheKeyRule) {
    Tqo_PlainPic src, dst;
    Numbered(src, 2, 1);
    src.Pixels()[0] = 0x0000;
    src.SetKeyMask(1);
    src.SetColorKey(0);
    Fill(dst, 2, 1, 9);
    dst.Blit(0, 0, src, 2);  // no common bit: the key colour is drawn
    EXPECT_EQ(dst.PixelAt(0, 0), 0);
    Fill(dst, 2, 1, 9);
    dst.Blit(0, 0, src, 3);
    EXPECT_EQ(dst.PixelAt(0, 0), 9);
    EXPECT_EQ(dst.PixelAt(1, 0), 101);
}

TEST(PlainPic, RectangleBlitClipsTheSourceRectangleToTheSource) {
    Tqo_PlainPic src, dst;
    Numbered(src, 4, 3);
    // A rectangle sticking out of the source on every side: only real source pixels are
    // drawn and the rectangle's top-left still lands at (x, y).
    Fill(dst, 10, 8, 7);
    dst.BlitRect(2, 2, src, TRect{-1, -2, 6, 5}, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const int sx = x - 2 - 1, sy = y - 2 - 2;  // source pixel (0,0) lands at (3,4)
            const uint16_t want = (sx >= 0 && sx < 4 && sy >= 0 && sy < 3) ? 100 + 10 * sy + sx : 7;
            EXPECT_EQ(dst.PixelAt(x, y), want) << x << "," << y;
        }
    // An inner rectangle clipped by the destination's right edge.
    Fill(dst, 4, 2, 7);
    dst.BlitRect(3, 0, src, TRect{1, 1, 3, 3}, 0);
    EXPECT_EQ(dst.PixelAt(3, 0), 111);
    EXPECT_EQ(dst.PixelAt(3, 1), 121);
    EXPECT_EQ(dst.PixelAt(2, 0), 7);
    // Entirely outside the source: nothing.
    Fill(dst, 4, 2, 7);
    dst.BlitRect(0, 0, src, TRect{10, 10, 20, 20}, 0);
    dst.BlitRectAlpha(0, 0, src, 256, TRect{-5, 0, -1, 2}, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dst.Pixels()[i], 7);
}

TEST(PlainPic, BlendFormsPickTheirKeys) {
    Tqo_PlainPic src, dst;
    src.SetSize(3, 1);
    src.Pixels()[0] = 0x0000;
    src.Pixels()[1] = 0x0841;
    src.Pixels()[2] = 0x1111;  // the colour key
    src.SetColorKey(0x1111);
    src.SetKeyMask(1);
    // Tinted: always the source key.
    Fill(dst, 3, 1, 0x2000);
    dst.BlitTinted(0, 0, src, 0x0001);
    EXPECT_EQ(dst.PixelAt(0, 0), 0x0001);
    EXPECT_EQ(dst.PixelAt(1, 0), 0x0842);
    EXPECT_EQ(dst.PixelAt(2, 0), 0x2000);
    // Scaled unkeyed: key 0, so black is skipped and the colour key is drawn.
    Fill(dst, 3, 1, 0x2000);
    dst.BlitScaled(0, 0, src, 64, 2);
    EXPECT_EQ(dst.PixelAt(0, 0), 0x2000);
    EXPECT_EQ(dst.PixelAt(2, 0), 0x1111);
    // Scaled keyed: the colour key is skipped, black is drawn as black.
    Fill(dst, 3, 1, 0x2000);
    dst.BlitRectScaled(0, 0, src, 64, TRect{0, 0, 3, 1}, 1);
    EXPECT_EQ(dst.PixelAt(0, 0), 0x0000);
    EXPECT_EQ(dst.PixelAt(2, 0), 0x2000);
    // Additive keyed.
    Fill(dst, 3, 1, 0x0841);
    dst.BlitAdditive(0, 0, src, 1);
    EXPECT_EQ(dst.PixelAt(1, 0), 0x1082);
    EXPECT_EQ(dst.PixelAt(2, 0), 0x0841);
    Fill(dst, 3, 1, 0x0841);
    dst.BlitRectAdditive(-1, 0, src, TRect{1, 0, 3, 1}, 2);  // clipped at the left
    EXPECT_EQ(dst.PixelAt(0, 0), 0x1952);  // 0x1111 + 0x0841 per channel
    // Alpha, whole and rectangle.
    Fill(dst, 3, 1, 0x0000);
    dst.BlitAlpha(0, 0, src, 256, 1);
    EXPECT_EQ(dst.PixelAt(1, 0), 0x0841);
    EXPECT_EQ(dst.PixelAt(2, 0), 0x0000);
    Fill(dst, 3, 1, 0x0000);
    dst.BlitRectTinted(1, 0, src, TRect{1, 0, 2, 1}, 0);
    EXPECT_EQ(dst.PixelAt(1, 0), 0x0841);
    EXPECT_EQ(dst.PixelAt(0, 0), 0x0000);
}

TEST(PlainPic, CheckeredDrawsEvenDestinationCellsWherePlaced) {
    Tqo_PlainPic src, dst;
    Fill(src, 3, 3, 0x0F0F);
    for (int ox = 0; ox < 2; ++ox) {
        Fill(dst, 6, 6, 1);
        dst.BlitCheckered(1 + ox, 1, src);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= 1 + ox && x < 4 + ox && y >= 1 && y < 4;
                EXPECT_EQ(dst.PixelAt(x, y), inside && (x + y) % 2 == 0 ? 0x0F0F : 1) << ox << " " << x << "," << y;
            }
    }
    Fill(dst, 6, 6, 0);
    dst.BlitCheckeredTinted(-1, 0, src, 0x0001);
    EXPECT_EQ(dst.PixelAt(0, 0), 0x0F10);
    EXPECT_EQ(dst.PixelAt(1, 0), 0);
    EXPECT_EQ(dst.PixelAt(1, 1), 0x0F10);
}

TEST(PlainPic, PixelColourQueries) {
    Tqo_PlainPic p;
    Numbered(p, 3, 3);
    EXPECT_TRUE(p.IsPixelColor(-1, 0, 0));
    EXPECT_TRUE(p.IsPixelColor(3, 0, 0));
    EXPECT_TRUE(p.IsPixelColor(1, 2, 121));
    EXPECT_FALSE(p.IsPixelColor(1, 2, 0));
    EXPECT_TRUE(p.IsPixelColorCheckered(1, 1, 0));  // even cell: no look at the pixel
    EXPECT_FALSE(p.IsPixelColorCheckered(1, 2, 0));
    EXPECT_TRUE(p.IsPixelColorCheckered(1, 2, 121));
}

class HoverTest : public ::testing::Test {
protected:
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> scoped{MenuHandler(), &handler};
    Tqo_Element* const a = kElementA;
    Tqo_Element* const b = kElementB;
};

TEST_F(HoverTest, HitTestsRecordOnlyVisibleDrawnPixels) {
    Tqo_PlainPic src, dst;
    Numbered(src, 4, 4);
    src.Pixels()[1 * 4 + 1] = 0;  // transparent pixel at (1, 1)
    src.SetKeyMask(1);
    Fill(dst, 10, 10, 0);
    // Keyed: the mouse over the transparent pixel records nothing.
    dst.BlitWithHitTest(a, 3, 3, 2, 2, src, 1);
    EXPECT_EQ(handler.HoverCandidate, nullptr);
    dst.BlitWithHitTest(a, 4, 3, 2, 2, src, 1);
    EXPECT_EQ(handler.HoverCandidate, a);
    // Writers never clear; the last writer wins.
    dst.BlitWithHitTest(b, 0, 0, 2, 2, src, 1);
    EXPECT_EQ(handler.HoverCandidate, a);
    dst.BlitWithHitTest(b, 3, 3, 2, 2, src, 2);  // unkeyed: inside the drawn part is enough
    EXPECT_EQ(handler.HoverCandidate, b);
    // Placed entirely outside: nothing drawn, nothing recorded.
    handler.HoverCandidate = nullptr;
    dst.BlitWithHitTest(a, 0, 0, -4, 0, src, 2);
    EXPECT_EQ(handler.HoverCandidate, nullptr);
    // Clipped away by the destination: a point outside the drawn part is not a hit.
    dst.BlitWithHitTest(a, -1, 0, -2, 0, src, 2);
    EXPECT_EQ(handler.HoverCandidate, nullptr);
}

TEST_F(HoverTest, RectangleAndCheckeredHitTests) {
    Tqo_PlainPic src, dst;
    Numbered(src, 4, 4);
    src.SetKeyMask(1);
    Fill(dst, 10, 10, 0);
    // SrcRect (2,2)-(4,4) drawn at (5,5): the mouse at (5,5) is source pixel (2,2).
    dst.BlitRectWithHitTest(a, 5, 5, 5, 5, src, TRect{2, 2, 4, 4}, 1);
    EXPECT_EQ(handler.HoverCandidate, a);
    EXPECT_EQ(dst.PixelAt(5, 5), 122);
    // Just outside the rectangle (source pixel (1,1) is visible, but it was not drawn).
    handler.HoverCandidate = nullptr;
    dst.BlitRectWithHitTest(a, 4, 4, 5, 5, src, TRect{2, 2, 4, 4}, 1);
    EXPECT_EQ(handler.HoverCandidate, nullptr);
    // Checkered: only source cells with odd x + y count.
    dst.BlitCheckeredWithHitTest(b, 1, 1, 0, 0, src);
    EXPECT_EQ(handler.HoverCandidate, nullptr);
    dst.BlitCheckeredWithHitTest(b, 1, 2, 0, 0, src);
    EXPECT_EQ(handler.HoverCandidate, b);
}

TEST(PlainPic, WithoutAMenuHandlerHitTestsOnlyDraw) {
    ScopedGlobal<Tqo_MenuHandler*> none(MenuHandler(), nullptr);
    Tqo_PlainPic src, dst;
    Numbered(src, 1, 1);
    Fill(dst, 2, 2, 0);
    dst.BlitWithHitTest(kElementA, 1, 1, 1, 1, src, 0);
    EXPECT_EQ(dst.PixelAt(1, 1), 100);
}

TEST(PlainPic, Bgr24ConversionAndChecks) {
    Tqo_PlainPic p;
    p.SetSize(2, 1);
    const uint8_t bgr[6] = {0xFF, 0xFF, 0xFF, 0x07, 0x03, 0x07};
    p.LoadFromBgr24(bgr, sizeof bgr);
    EXPECT_EQ(p.PixelAt(0, 0), 0xFFFF);
    EXPECT_EQ(p.PixelAt(1, 0), 0x0000);
    const uint8_t blue[6] = {0xF8, 0, 0, 0, 0xFC, 0};
    p.LoadFromBgr24(blue, sizeof blue);
    EXPECT_EQ(p.PixelAt(0, 0), 0x001F);
    EXPECT_EQ(p.PixelAt(1, 0), 0x07E0);
    EXPECT_THROW(p.LoadFromBgr24(bgr, 5), RangeError);
}

TEST(PlainPic, CheckerMask) {
    Tqo_PlainPic src, dst;
    Fill(src, 3, 2, 0x1234);
    src.Pixels()[0] = 0x5555;
    src.SetColorKey(0x5555);
    dst.SetSize(3, 2);
    ASSERT_TRUE(Tqo_PlainPic::MakeCheckerMask(src, dst));
    const uint16_t want[6] = {0, 0, 0x0841, 0, 0x0841, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dst.Pixels()[i], want[i]) << i;
    Tqo_PlainPic small;
    small.SetSize(2, 2);
    EXPECT_FALSE(Tqo_PlainPic::MakeCheckerMask(src, small));
}

TEST(PlainPic, SizesAreChecked) {
    Tqo_PlainPic p;
    EXPECT_THROW(p.SetSize(-1, 4), RangeError);
    EXPECT_THROW(p.SetSize(70000, 70000), IntOverflowError);
    EXPECT_EQ(p.Pixels(), nullptr);
    p.SetSize(0, 0);
    EXPECT_NE(p.Pixels(), nullptr);  // an empty picture still has its 8 spare bytes
    Tqo_PlainPic dst;
    Fill(dst, 2, 2, 3);
    dst.Blit(0, 0, p, 0);
    EXPECT_EQ(dst.PixelAt(0, 0), 3);
}

class PlainPicArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { SetDataRoots(dir.path(), dir.path()); }
    std::filesystem::path Write(const std::vector<test::ArchiveEntry>& entries) {
        const auto file = dir.path() / "a.mrg";
        EXPECT_TRUE(test::WriteArchive(file, entries));
        return file;
    }
    ScopedGlobal<std::string> data{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> client{ClientRoot(), ClientRoot()};
    test::TempDir dir;
};

TEST_F(PlainPicArchiveTest, LoadsRawEntriesAndKeepsTheBlockOfTheSameSize) {
    Write({{"one", test::RawPicture8(2, 2, {1, 2, 3, 4})},
           {"two", test::RawPicture8(2, 2, {5, 6, 7, 8})},
           {"short", test::RawPicture8(3, 3, {1, 2})}});
    Tqo_MrgFile archive("a.mrg");
    Tqo_PlainPic p;
    p.LoadFromArchive(archive, archive.FindEntry("one"));
    ASSERT_EQ(p.Width(), 2);
    EXPECT_EQ(p.PixelAt(1, 1), 4);
    const uint16_t* block = p.Pixels();
    p.LoadFromArchive(archive, archive.FindEntry("two"));
    EXPECT_EQ(p.Pixels(), block);
    EXPECT_EQ(p.PixelAt(0, 1), 7);
    // No such entry: unchanged.
    p.LoadFromArchive(archive, -1);
    p.LoadFromArchive(archive, 99);
    EXPECT_EQ(p.PixelAt(0, 1), 7);
    // An entry shorter than it promises: a read error, the picture unchanged.
    EXPECT_THROW(p.LoadFromArchive(archive, archive.FindEntry("short")), ReadError);
    EXPECT_EQ(p.Width(), 2);
    EXPECT_EQ(p.PixelAt(0, 1), 7);
}

}  // namespace
}  // namespace qc
