/*
 * Drives a picture cache through small archives written to a temporary data root. The archives are
 * written before the cache is constructed, because construction builds one index space over them.
 * From then on IndexOfPicture gives an index, DrawPicture loads that entry into a pixel pool, may
 * give it a surface and draws it, and AgeCache ends a frame by lowering the use counts. Those
 * counts decide what may be dropped when the pool or the surface budget runs short. Pool size,
 * display format, data roots and QR streams are process-wide, so they are set through scoped
 * objects that put the old values back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/picturedb/pic_db_globals.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

using Entries = std::vector<test::ArchiveEntry>;

// A picture entry of w x h whose pixels are all `value`.
std::string Solid(int w, int h, uint16_t value) {
    // Two bytes a pixel: a 2 x 2 picture adds 8 to PoolUsed and, once it has a surface, 8 to
    // SurfaceBytes. The byte sums in the tests below rest on this.
    return test::RawPicture12(w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h, value));
}

// Entries named prefix00, prefix01 ... (they sort in that order).
Entries Numbered(const std::string& prefix, int count, int w = 2, int h = 2) {
    Entries e;
    for (int i = 0; i < count; ++i) {
        // The padding covers two digits, so the sort order holds for up to 100 names; the test
        // with 4498 entries depends on their count alone.
        const std::string n = prefix + (i < 10 ? "0" : "") + std::to_string(i);
        // Starts at 1, since 0 is the transparent value in keyed draws.
        e.emplace_back(n, Solid(w, h, static_cast<uint16_t>(i + 1)));
    }
    return e;
}

class PictureDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDataRoots(dir.path(), dir.path());
        std::filesystem::create_directories(dir.path() / "pic");
    }
    void Write(const std::string& name, const Entries& entries) {
        // A failed ASSERT returns from this function only; the calling test carries on.
        ASSERT_TRUE(test::WriteArchive(dir.path() / name, entries));
    }
    std::unique_ptr<Tqo_CachePicDB> Make() {
        // The file need not exist: the information page and QR tests never write it, and the cache
        // still comes up.
        return std::make_unique<Tqo_CachePicDB>(DataRoot() + "pic\\menu.mrg");
    }

    // Each root is set to its own value, which changes nothing yet but has the old one restored
    // after SetUp has moved the roots.
    ScopedGlobal<std::string> data{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> client{ClientRoot(), ClientRoot()};
    // Counted in 16-bit pixels: the compaction test's 10 makes a 20-byte pool, so this is
    // 2,000,000 bytes, roomy enough to keep compaction out of the way.
    ScopedGlobal<int32_t> memory{PictureMemorySize(), 1000000};
    ScopedGlobal<bool> display15{Display15Bit(), false};
    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
    test::TempDir dir;
};

TEST_F(PictureDbTest, IndexSpaceAndSearchOrder) {
    Entries menu = Numbered("a", 10);
    menu.emplace_back("shared", Solid(1, 1, 0x1111));
    Write("pic/menu.mrg", menu);  // 11 entries
    Write("pic/menu2.mrg", Numbered("b", 5));
    Write("pic/menu3.mrg", Numbered("c", 7));
    Write("pic/menu6.mrg", {{"both", Solid(1, 1, 6)}});
    Write("pic/menu7.mrg", {{"both", Solid(1, 1, 7)}});
    Write("pic/smap.mrg", {{"shared", Solid(1, 1, 0x2222)}});
    auto db = Make();
    // The bases follow from the sizes: menu 0, menu2 11, menu3 16, menu6 23, menu7 24, smap 25.
    EXPECT_EQ(db->PictureCount(), 11 + 5 + 7 + 1 + 1 + 1);
    EXPECT_EQ(db->IndexOfPicture("c00"), 16);
    EXPECT_EQ(db->IndexOfPicture("C00"), 16);  // letter case ignored
    // The QR pictures take N + 1 and N + 2, here 27 and 28, not N itself.
    EXPECT_EQ(db->QrIndex1(), db->PictureCount() + 1);
    EXPECT_EQ(db->QrIndex2(), db->PictureCount() + 2);
    // menu6 comes first in the index space, but menu7 is searched first.
    EXPECT_EQ(db->IndexOfPicture("both"), 11 + 5 + 7 + 1);
    // menu holds this name after a00 to a09, at 10, and is searched before smap, so the copy at 25
    // is not returned.
    EXPECT_EQ(db->IndexOfPicture("shared"), 10);
    EXPECT_EQ(db->IndexOfPicture("nothing"), -1);
}

TEST_F(PictureDbTest, TheEdgeCaseSizesOfTheIndexSpace) {
    Write("pic/menu.mrg", Numbered("a", 10));
    Write("pic/menu2.mrg", Numbered("b", 5));
    Write("pic/menu3.mrg", Numbered("c", 7));
    auto db = Make();
    EXPECT_EQ(db->IndexOfPicture("c00"), 15);
    EXPECT_EQ(db->PictureCount(), 22);
    EXPECT_EQ(db->QrIndex1(), 23);
    EXPECT_EQ(db->QrIndex2(), 24);
    platform::Surface target(4, 4);
    // An index this high raises, unlike -1 or an index just beyond QrIndex2, which draw nothing.
    EXPECT_THROW(db->DrawPicture(4500, target, 0, 0, false), RangeError);
}

TEST_F(PictureDbTest, TooLargeAnIndexSpaceIsRefused) {
    Write("pic/menu.mrg", Numbered("a", 4498, 1, 1));
    // QrIndex2 would be 4498 + 2 = 4500, the very index that DrawPicture rejects in the test
    // above.
    EXPECT_THROW(Make(), RangeError);
}

TEST_F(PictureDbTest, InformationPageIndexes) {
    Write("pic/newinfo.mrg", Numbered("p", 12, 1, 1));
    // Only names are looked up here, so the contents need not be pictures. This archive lies in
    // the root, not in pic, and its pages continue at 12: q3 is 12 + 3 = 15.
    Write("newinfo2.mrg", {{"q0", "x"}, {"q1", "x"}, {"q2", "x"}, {"q3", "x"}});
    auto db = Make();
    EXPECT_EQ(db->NewInfoIndex("p03"), 3);
    EXPECT_EQ(db->NewInfoIndex("q3"), 15);
    EXPECT_EQ(db->NewInfoIndex("zz"), -1);
}

TEST_F(PictureDbTest, PortraitTable) {
    Write("pic/menu.mrg", {{"hbd003", Solid(1, 1, 1)}, {"hbd00", Solid(1, 1, 1)}, {"hgd305", Solid(1, 1, 1)}});
    Write("pic/menu2.mrg", {{"hbd10", Solid(1, 1, 1)}});
    Write("pic/menu5.mrg", {{"hgd4001", Solid(1, 1, 1)}, {"Nhg016", Solid(1, 1, 1)}});
    auto db = Make();
    EXPECT_EQ(db->GetPortraitIndex(0, 0, 3), db->IndexOfPicture("hbd003"));
    // Numbers 6 and 16 share hbd00, while number 3 has a picture of its own.
    EXPECT_EQ(db->GetPortraitIndex(0, 0, 6), db->IndexOfPicture("hbd00"));
    EXPECT_EQ(db->GetPortraitIndex(0, 0, 16), db->IndexOfPicture("hbd00"));
    EXPECT_EQ(db->GetPortraitIndex(1, 3, 5), db->IndexOfPicture("hgd305"));
    EXPECT_EQ(db->GetPortraitIndex(0, 1, 7), 3);  // menu2's base + 0
    // hbd10 exists but does not stand in here: number 7 is given it, number 1 is not.
    EXPECT_EQ(db->GetPortraitIndex(0, 1, 1), -1);
    EXPECT_EQ(db->GetPortraitIndex(0, 4, 2), db->IndexOfPicture("hgd4001"));  // only found through all archives
    EXPECT_EQ(db->GetPortraitIndex(1, 4, 16), db->IndexOfPicture("Nhg016"));
    // The first argument must be 0 or 1, the second at most 4 and the third 1 to 16. Arguments
    // outside raise, whereas a valid combination whose picture is absent gives -1.
    for (auto [k, g, n] : {std::tuple{2, 0, 1}, std::tuple{-1, 0, 1}, std::tuple{0, 5, 1}, std::tuple{0, 0, 0},
                           std::tuple{0, 0, 17}})
        EXPECT_THROW(db->GetPortraitIndex(k, g, n), RangeError);
}

TEST_F(PictureDbTest, UsesAgeingSurfacesAndCompaction) {
    Write("pic/menu.mrg", {{"a", Solid(2, 2, 0x1111)}, {"b", Solid(3, 1, 0x2222)}, {"c", Solid(1, 1, 0x3333)}});
    auto db = Make();
    db->SetSurfaceBudget(1000);
    platform::Surface target(8, 8);
    const int32_t a = db->IndexOfPicture("a"), b = db->IndexOfPicture("b"), c = db->IndexOfPicture("c");
    db->DrawPicture(-1, target, 0, 0, false);  // nothing, no error
    EXPECT_EQ(db->SlotCount(), 0);

    // A first draw leaves a count of 2, a later draw adds 1 and AgeCache takes 1 off. So a goes
    // back to 1 after each frame, while b sinks by one a frame.
    for (int frame = 0; frame < 3; ++frame) {
        db->DrawPicture(a, target, 0, 0, false);
        if (frame == 0) db->DrawPicture(b, target, 4, 4, false);
        db->AgeCache();
        EXPECT_EQ(db->UsesOf(a), 1) << frame;
    }
    EXPECT_EQ(target.PixelAt(1, 1), 0x1111);
    EXPECT_EQ(target.PixelAt(6, 4), 0x2222);
    EXPECT_EQ(db->UsesOf(b), -1);  // drawn in frame 0 only: 1, 0, -1
    // An expired count only makes b droppable. Its surface and pixels stay as long as neither the
    // budget nor the pool needs the room.
    EXPECT_TRUE(db->HasSurface(b));
    EXPECT_EQ(db->SurfaceBytes(), 8 + 6);
    EXPECT_EQ(db->PoolUsed(), 8 + 6);
    // A second draw in a frame counts up; ageing takes one off.
    db->DrawPicture(a, target, 0, 0, false);
    db->DrawPicture(a, target, 0, 0, false);
    EXPECT_EQ(db->UsesOf(a), 3);
    db->AgeCache();
    EXPECT_EQ(db->UsesOf(a), 2);
    // Fill the pool so that the next load must compact: b is dropped with its surface, c
    // moves down and still draws its own pixels.
    db->DrawPicture(c, target, 7, 7, false);
    EXPECT_EQ(db->SlotCount(), 3);
    // Nothing dropped yet: b still holds its pixels until an allocation needs the room.
    EXPECT_TRUE(db->InMemory(b));
}

TEST_F(PictureDbTest, CompactionDropsOnlyExpiredSlotsAndMovesTheRest) {
    ScopedGlobal<int32_t> small(PictureMemorySize(), 10);  // a pool of 20 bytes
    Write("pic/menu.mrg", {{"a", Solid(2, 1, 0x1111)}, {"b", Solid(2, 2, 0x2222)}, {"c", Solid(1, 2, 0x3333)},
                           {"d", Solid(2, 2, 0x4444)}, {"huge", Solid(4, 3, 0x5555)}});
    auto db = Make();
    db->SetSurfaceBudget(1000);
    platform::Surface target(8, 8);
    const int32_t a = db->IndexOfPicture("a"), b = db->IndexOfPicture("b"), c = db->IndexOfPicture("c"),
                  d = db->IndexOfPicture("d");
    db->DrawPicture(a, target, 0, 0, false);  // 4 bytes
    db->DrawPicture(b, target, 0, 0, false);  // 8 bytes
    db->DrawPicture(c, target, 0, 0, false);  // 4 bytes
    // All three counts go from 2 to 1 here; from now on only a and c are drawn again.
    db->AgeCache();
    for (int frame = 0; frame < 2; ++frame) {
        db->DrawPicture(a, target, 0, 0, false);
        db->DrawPicture(c, target, 0, 0, false);
        db->AgeCache();  // a and c at 1; b at 0, then -1
    }
    EXPECT_EQ(db->UsesOf(b), -1);
    EXPECT_EQ(db->PoolUsed(), 16);
    // 16 + 8 = 24 does not fit in 20 bytes. Without b's 8 the pool holds 8, and d brings it back
    // to 16.
    db->DrawPicture(d, target, 2, 2, false);  // 8 more bytes: compaction drops b
    EXPECT_FALSE(db->InMemory(b));
    EXPECT_FALSE(db->HasSurface(b));
    EXPECT_EQ(db->SlotCount(), 3);
    EXPECT_EQ(db->PoolUsed(), 16);
    EXPECT_EQ(db->SurfaceBytes(), 4 + 4 + 8);
    // With b gone, c moves from offset 12 to offset 4, right behind a. A slot that kept its old
    // offset would now read d's pixels here.
    EXPECT_EQ(db->GetPixel(c, 0, 1), 0x3333);  // moved down, pixels intact
    EXPECT_EQ(db->GetPixel(d, 1, 1), 0x4444);
    EXPECT_EQ(target.PixelAt(3, 3), 0x4444);
    // A picture larger than the whole pool is skipped: nothing drawn, nothing broken.
    platform::Surface t2(8, 8);
    // 4 x 3 pixels take 24 bytes, more than the 20 of an empty pool, so no compaction could make
    // room.
    db->DrawPicture(db->IndexOfPicture("huge"), t2, 0, 0, false);
    EXPECT_EQ(t2.PixelAt(0, 0), 0);
    EXPECT_FALSE(db->InMemory(db->IndexOfPicture("huge")));
    EXPECT_EQ(db->GetPixel(a, 0, 0), 0x1111);
}

TEST_F(PictureDbTest, DirectModeCopiesWithoutASurface) {
    ScopedGlobal<int32_t> mem(PictureMemorySize(), 1000000);
    std::vector<uint16_t> px(640 * 480, 0x1234);
    px[0] = 0;
    Write("pic/menu.mrg", {{"big", test::RawPicture12(640, 480, px)}});
    for (bool direct : {true, false}) {
        auto db = Make();
        db->ApplyVideoMemoryClass(direct ? 0 : 1);
        // A surface for this picture takes 640 x 480 x 2 = 614400 bytes, more than this budget.
        // Class 0 turns direct mode on and the picture is copied without a surface; with class 1
        // the surface is made all the same.
        db->SetSurfaceBudget(430080);
        EXPECT_EQ(db->DirectMode(), direct);
        const int32_t big = db->IndexOfPicture("big");
        // The second pass draws what the first one left in the cache, so both the loading draw and
        // the repeated draw are checked.
        for (int frame = 0; frame < 2; ++frame) {
            platform::Surface target(800, 600);
            target.Fill(0x0F0F);
            db->DrawPicture(big, target, 10, 20, true);
            EXPECT_EQ(target.PixelAt(10, 20), 0x0F0F);  // transparent pixel
            EXPECT_EQ(target.PixelAt(11, 20), 0x1234);
            // The picture's last pixel: 10 + 639 and 20 + 479.
            EXPECT_EQ(target.PixelAt(649, 499), 0x1234);
            EXPECT_EQ(target.PixelAt(650, 499), 0x0F0F);
            db->AgeCache();
        }
        EXPECT_EQ(db->HasSurface(big), !direct);
        EXPECT_EQ(db->SurfaceBytes(), direct ? 0 : 614400);
    }
}

TEST_F(PictureDbTest, FifteenBitDisplayConvertsOnBothPaths) {
    // RGB565 to RGB555 costs green its lowest bit: 0x07E0 (green 63) becomes 0x03E0 (green 31),
    // and 0x0020 (green 1) becomes 0.
    Write("pic/menu.mrg", {{"p", test::RawPicture12(3, 1, {0xFFFF, 0x07E0, 0x0020})}});
    ScopedGlobal<bool> d15(Display15Bit(), true);
    // The picture needs 6 bytes: a budget of 1000 has room for its surface, while 0 forces the
    // direct copy.
    for (int budget : {1000, 0}) {
        auto db = Make();
        db->SetDirectMode(true);
        db->SetSurfaceBudget(budget);
        platform::Surface target(4, 1);
        target.Fill(0x5555);
        db->DrawPicture(db->IndexOfPicture("p"), target, 0, 0, true);
        EXPECT_EQ(target.PixelAt(0, 0), 0x7FFF) << budget;
        EXPECT_EQ(target.PixelAt(1, 0), 0x03E0) << budget;
        EXPECT_EQ(target.PixelAt(2, 0), 0x5555) << budget;  // becomes 0, the key
        // Unkeyed, so the converted 0 now replaces the 0x5555 that the keyed draw left alone.
        db->DrawPicture(db->IndexOfPicture("p"), target, 0, 0, false);
        EXPECT_EQ(target.PixelAt(2, 0), 0x0000) << budget;
    }
}

TEST_F(PictureDbTest, WithoutDirectModeIdleSurfacesAreReleasedWhenOverBudget) {
    Write("pic/menu.mrg", {{"a", Solid(4, 4, 1)}, {"b", Solid(4, 4, 2)}});
    auto db = Make();
    db->SetSurfaceBudget(40);
    platform::Surface target(8, 8);
    const int32_t a = db->IndexOfPicture("a"), b = db->IndexOfPicture("b");
    db->DrawPicture(a, target, 0, 0, false);
    db->AgeCache();
    db->AgeCache();  // a idle (Uses -1)
    db->DrawPicture(b, target, 0, 0, false);  // 32 + 32 > 40: a's surface goes
    EXPECT_FALSE(db->HasSurface(a));
    // Only the surface is given back. The pixels stay in the pool, and the last draw makes a new
    // surface from them.
    EXPECT_TRUE(db->InMemory(a));
    EXPECT_TRUE(db->HasSurface(b));
    EXPECT_EQ(db->SurfaceBytes(), 32);
    db->DrawPicture(a, target, 0, 0, false);  // b in use: the budget is exceeded
    // The budget is a soft limit: a surface in use is not taken away, so 32 + 32 = 64 stands
    // against 40.
    EXPECT_EQ(db->SurfaceBytes(), 64);
}

TEST_F(PictureDbTest, RectanglesStretchAndPictures) {
    std::vector<uint16_t> px;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) px.push_back(static_cast<uint16_t>(100 + 10 * y + x));
    px[5] = 0;  // (1, 1) transparent
    Write("pic/menu.mrg", {{"p", test::RawPicture12(4, 3, px)}});
    // As in the 15-bit test, 1000 draws through a surface and 0 copies directly; both must give
    // the same pixels.
    for (int budget : {1000, 0}) {
        auto db = Make();
        db->SetDirectMode(true);
        db->SetSurfaceBudget(budget);
        const int32_t p = db->IndexOfPicture("p");
        platform::Surface target(5, 5);
        target.Fill(9);
        // A rectangle sticking out of the picture is limited first; its top-left lands at (x, y).
        db->DrawPictureRect(p, target, 1, 1, TRect{-2, 1, 9, 3}, true);
        EXPECT_EQ(target.PixelAt(1, 1), 110) << budget;
        EXPECT_EQ(target.PixelAt(2, 1), 9) << budget;
        EXPECT_EQ(target.PixelAt(4, 2), 123) << budget;
        EXPECT_EQ(target.PixelAt(1, 3), 9) << budget;
        platform::Surface s(5, 5);
        s.Fill(9);
        // Doubles the picture: target x takes picture column x * 4 / 8, so (4, 4) shows picture
        // pixel (2, 2) = 122. The target is only 5 x 5, and what falls outside it is cut.
        db->StretchDrawPicture(p, s, TRect{0, 0, 8, 6}, TRect{0, 0, 4, 3}, true);
        EXPECT_EQ(s.PixelAt(0, 0), 100) << budget;
        EXPECT_EQ(s.PixelAt(1, 1), 100) << budget;  // 1 x 4 / 8 = 0
        EXPECT_EQ(s.PixelAt(2, 2), 9) << budget;    // picture pixel (1, 1) is transparent
        EXPECT_EQ(s.PixelAt(4, 4), 122) << budget;
        db->StretchDrawPicture(p, s, TRect{0, 0, 0, 5}, TRect{0, 0, 4, 3}, false);  // no width: nothing

        Tqo_PlainPic pic;
        pic.SetSize(3, 3);
        // Picture column 0 falls off the left edge, so (0, 0) receives picture pixel (1, 0).
        db->DrawPictureToPic(p, pic, -1, 0, true);
        EXPECT_EQ(pic.PixelAt(0, 0), 101);
        EXPECT_EQ(pic.PixelAt(0, 1), 0);  // skipped: stays as it was (0)
        EXPECT_EQ(pic.PixelAt(2, 2), 123);
        // (2, 2) held 123 from the draw above, so finding 0 there proves that the transparent
        // value was written. The rest of the rectangle lies outside the 3 x 3 target.
        db->DrawPictureRectToPic(p, pic, 2, 2, TRect{1, 1, 3, 3}, false);
        EXPECT_EQ(pic.PixelAt(2, 2), 0);  // unkeyed: the 0 is copied
        Tqo_PlainPic empty;
        db->DrawPictureToPic(p, empty, 0, 0, true);  // no pixels: nothing
    }
}

TEST_F(PictureDbTest, OpaqueAndPixelQueries) {
    Write("pic/menu.mrg", {{"p", test::RawPicture12(2, 1, {0, 0x1234})}, {"q", Solid(1, 1, 1)}});
    auto db = Make();
    db->SetSurfaceBudget(1000);
    const int32_t p = db->IndexOfPicture("p");
    // The query does not load the picture: pixel (1, 0) is opaque, yet the answer is false until a
    // draw has brought it in.
    EXPECT_FALSE(db->IsOpaqueAt(p, 1, 0));  // never drawn
    platform::Surface target(4, 4);
    db->DrawPicture(p, target, 0, 0, true);
    EXPECT_FALSE(db->IsOpaqueAt(p, 0, 0));
    EXPECT_TRUE(db->IsOpaqueAt(p, 1, 0));
    EXPECT_FALSE(db->IsOpaqueAt(p, 2, 0));  // x = Width
    EXPECT_FALSE(db->IsOpaqueAt(p, -1, 0));
    EXPECT_EQ(db->GetPixel(p, 1, 0), 0x1234);
    // Row 1 is one past the only row. Outside the picture GetPixel answers 0, just as for a
    // transparent pixel, so the value alone cannot tell the two apart.
    EXPECT_EQ(db->GetPixel(p, 1, 1), 0);
    EXPECT_FALSE(db->IsOpaqueAt(-1, 0, 0));
    EXPECT_THROW(db->IsOpaqueAt(4500, 0, 0), RangeError);
}

TEST_F(PictureDbTest, DamagedAndOddEntries) {
    Write("pic/menu.mrg", {{"zero", test::RawPicture12(0, 5, {})},
                           {"shortcount", test::RawPicture12(2, 2, {7, 7, 7, 7}, 4)},
                           {"overcount", test::RawPicture12(2, 1, {7, 7}, 400)},
                           {"cut", test::RawPicture12(4, 4, {7, 7})},
                           {"neg", test::RawPicture12(-2, 1, {7, 7})}});
    auto db = Make();
    db->SetSurfaceBudget(1000);
    platform::Surface target(4, 4);
    target.Fill(9);
    db->DrawPicture(db->IndexOfPicture("zero"), target, 0, 0, false);
    EXPECT_TRUE(db->InMemory(db->IndexOfPicture("zero")));  // occupies a slot
    EXPECT_EQ(target.PixelAt(0, 0), 9);
    // A byte count below the picture's size is read as far as it goes; the rest is 0.
    db->DrawPicture(db->IndexOfPicture("shortcount"), target, 0, 0, false);
    EXPECT_EQ(target.PixelAt(1, 0), 7);
    // The 4 bytes counted are the two pixels of row 0. The draw is unkeyed, so row 1's zeros
    // replace the 9 that was there.
    EXPECT_EQ(target.PixelAt(0, 1), 0);
    // A count above it reads only the picture's pixels.
    db->DrawPicture(db->IndexOfPicture("overcount"), target, 0, 3, false);
    EXPECT_EQ(target.PixelAt(1, 3), 7);
    // A damaged entry is given up: logged once, drawn as nothing, never read again.
    std::vector<std::string> lines;
    // Takes over from the fixture's quiet sink so that lines can be counted: one for "cut" and one
    // for "neg" over all three frames.
    ScopedLogSink sink([&lines](LogLevel, std::string_view l) { lines.emplace_back(l); });
    target.Fill(9);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_NO_THROW(db->DrawPicture(db->IndexOfPicture("cut"), target, 0, 0, false));
        EXPECT_NO_THROW(db->DrawPicture(db->IndexOfPicture("neg"), target, 0, 0, false));
        db->AgeCache();
    }
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(target.PixelAt(0, 0), 9);
    EXPECT_FALSE(db->InMemory(db->IndexOfPicture("cut")));
    EXPECT_TRUE(db->Unloadable(db->IndexOfPicture("cut")));
    EXPECT_TRUE(db->Unloadable(db->IndexOfPicture("neg")));
    // A width of 0 makes an empty picture, not a damaged one.
    EXPECT_FALSE(db->Unloadable(db->IndexOfPicture("zero")));
}

TEST_F(PictureDbTest, RunLengthArchivesAndQrStreams) {
    // The length 4 is passed because the last byte is 0; a string built from the bare literal
    // would end before it.
    Write("pic/KComMrg4.mrg",
          {{"k", test::RlePictureEntry(2, 1, {0x0000, 0xABCD}, std::string("\x01\x01\x01\x00", 4))}});
    ScopedGlobal<TPictureStream> qr1(QrPictureStream1(), TPictureStream{test::RawPicture12(1, 1, {0x4321}), 0});
    ScopedGlobal<TPictureStream> qr2(QrPictureStream2(), TPictureStream{test::RawPicture12(2, 2, {1}), 0});
    auto db = Make();
    db->SetSurfaceBudget(1000);
    platform::Surface target(4, 4);
    db->DrawPicture(db->IndexOfPicture("k"), target, 0, 0, false);
    EXPECT_EQ(target.PixelAt(0, 0), 0xABCD);
    EXPECT_EQ(target.PixelAt(1, 0), 0x0000);
    db->DrawPicture(db->QrIndex1(), target, 3, 3, false);
    EXPECT_EQ(target.PixelAt(3, 3), 0x4321);
    // After a good draw the stream stands at its start again, ready to be read from the header.
    EXPECT_EQ(QrPictureStream1().Position, 0u);
    // A stream that holds less than it promises: a read error, and the stream rewound.
    EXPECT_THROW(db->DrawPicture(db->QrIndex2(), target, 0, 0, false), ReadError);
    EXPECT_EQ(QrPictureStream2().Position, 0u);
    // Beyond N + 2: nothing.
    db->DrawPicture(db->QrIndex2() + 1, target, 0, 0, false);
}

TEST_F(PictureDbTest, InformationPagesDecodeOncePerPage) {
    const auto scene = test::TestSceneBgr(800, 600);
    Write("pic/newinfo.mrg", {{"p0", test::MakeJpegBgr(800, 600, scene)},
                              {"p1", test::MakeJpegBgr(800, 600, std::vector<uint8_t>(800 * 600 * 3, 0))},
                              {"p2", "not a jpeg"}});
    auto db = Make();
    db->SetSurfaceBudget(5242880);
    platform::Surface target(800, 600);
    db->DrawFullScreenPicture(0, target);
    db->DrawFullScreenPicture(0, target);
    EXPECT_EQ(db->PageDecodes(), 1);
    // Same scale as UsesOf: 2 for the first draw and 1 for the second.
    EXPECT_EQ(db->FullScreenUses(), 3);
    EXPECT_TRUE(db->HasFullScreenSurface());
    // 800 x 600 pixels of two bytes; the page's surface counts towards the same total as those of
    // the pictures.
    EXPECT_EQ(db->SurfaceBytes(), 960000);
    const uint16_t page0 = target.PixelAt(799, 300);
    // Page 1 is black, so page 0 must not be black at this point, or the change of page would not
    // show.
    EXPECT_NE(page0, 0);
    db->DrawFullScreenPicture(1, target);
    EXPECT_EQ(db->PageDecodes(), 2);
    EXPECT_EQ(target.PixelAt(799, 300), 0);
    // Ageing frees the surface once the page is no longer shown.
    db->AgeCache();
    db->AgeCache();
    db->AgeCache();
    EXPECT_FALSE(db->HasFullScreenSurface());
    EXPECT_EQ(db->SurfaceBytes(), 0);
    // An undecodable page shows black once and is not decoded again every frame.
    db->DrawFullScreenPicture(2, target);
    db->DrawFullScreenPicture(2, target);
    // The failed attempt counts as a decode; the second draw of the page makes no new attempt.
    EXPECT_EQ(db->PageDecodes(), 3);
    db->DrawFullScreenPicture(3, target);  // outside both archives
    db->DrawFullScreenPicture(-1, target);
    EXPECT_EQ(db->PageDecodes(), 3);
    // Direct mode copies into the target without a surface.
    auto direct = Make();
    direct->ApplyVideoMemoryClass(0);
    platform::Surface t2(800, 600);
    direct->DrawFullScreenPicture(0, t2);
    EXPECT_FALSE(direct->HasFullScreenSurface());
    // The direct copy must give the pixel that the surface path gave for the same page.
    EXPECT_EQ(t2.PixelAt(799, 300), page0);
}

TEST_F(PictureDbTest, DragPictureGoesToTheDragIconSurface) {
    Write("pic/menu.mrg", {{"icon", Solid(40, 40, 0x0101)}});
    auto db = Make();
    db->SetSurfaceBudget(100000);
    // The drag surface is created apart from the cache, so this call has to cope with its absence.
    db->SetDragPicture(db->IndexOfPicture("icon"));  // no surface yet: nothing
    CreateDragIconSurface();
    db->SetDragPicture(db->IndexOfPicture("icon"));
    // The icon is 40 x 40 but only 36 columns arrive: column 35 is drawn, column 36 reads 0.
    EXPECT_EQ(DragIconSurface()->PixelAt(35, 35), 0x0101);
    EXPECT_EQ(DragIconSurface()->PixelAt(36, 0), 0);
    EXPECT_TRUE(DragIconSurface()->HasColorKey());
    // The surface does not belong to db, so it has to be freed by hand or it would outlast this
    // test.
    FreeDragIconSurface();
}

}  // namespace
}  // namespace qc
