/*
 * Drives the item picture cache against small archives written to a temporary data root and checks
 * the pixels that result. A test writes its archives and item records first, then calls Make,
 * which sets the slot counts, builds the cache and opens the archives. A lookup then leads from
 * item id to record, picture name, archive entry and cache slot. Icons are drawn on a surface the
 * test passes in, while ground pictures and silhouettes land in the fixture's work picture through
 * the WorkPic global.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/picturedb/pic_db_globals.h"
#include "engine/archive/data_root.h"
#include "engine/picture/blit16.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/item_table.h"
#include "base/diag.h"
#include "base/globals.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/item_table_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

using Entries = std::vector<test::ArchiveEntry>;

// One flat colour makes a single pixel enough to tell which entry was loaded. Keyed drawing treats
// 0 as transparent, so visible icons need another value.
std::string Icon(uint16_t value, int side = 36) {
    return test::RawPicture8(side, side, std::vector<uint16_t>(static_cast<size_t>(side * side), value));
}

// Saves the item records and id index a test writes and gives them back.
struct ItemSnapshot {
    // Both loops include kRecords itself, so records 0 to 120 are kept. A test that writes a
    // record above 120 would leak it into later tests.
    static constexpr int kRecords = 120;
    std::vector<ItemRd> records;
    uint16_t count = ItemCount();
    // One entry per 16-bit id makes 128 KB, so the copy lives on the heap.
    std::unique_ptr<std::array<uint16_t, 65536>> index = std::make_unique<std::array<uint16_t, 65536>>(ItemIdIndex());
    ItemSnapshot() {
        for (int i = 0; i <= kRecords; ++i) records.push_back(ItemTable()[static_cast<size_t>(i)]);
    }
    ~ItemSnapshot() {
        for (int i = 0; i <= kRecords; ++i) ItemTable()[static_cast<size_t>(i)] = records[static_cast<size_t>(i)];
        ItemCount() = count;
        ItemIdIndex() = *index;
    }
};

// Member order matters: dir comes first because data takes its path, and work precedes workPic, so
// the global is put back before the picture it points at is destroyed.
class ItemPictureTest : public ::testing::Test {
protected:
    ItemPictureTest() {
        platform::CreateDirs(dir.path() / "pic");
        work.SetSize(64, 64);
    }
    // Item `id` at record `id` (ids 1 .. 120).
    void SetItem(uint16_t id, uint16_t pictureNo, const std::string& ground = "") {
        ItemRd r = test::MakeItem(id, "item");
        r.PictureNo = pictureNo;
        r.GroundPicture.Set(ground);
        ItemTable()[id] = r;
        ItemIdIndex()[id] = id;
        ItemCount() = std::max<uint16_t>(ItemCount(), id);
    }
    void Write(const std::string& name, const Entries& entries) {
        // A failed ASSERT_TRUE returns from this helper only; the calling test carries on.
        ASSERT_TRUE(test::WriteArchive(dir.path() / "pic" / name, entries));
    }
    std::unique_ptr<Tqo_DXSurItemDB> Make(bool sheet, int icons = 100, int grounds = 40) {
        // The counts are set before construction so that the new cache already sees them; the
        // scoped members put the old values back after the test.
        IconSlotCount() = icons;
        GroundSlotCount() = grounds;
        auto db = std::make_unique<Tqo_DXSurItemDB>(sheet);
        db->OpenArchives(DataRoot() + "pic\\items.mrg");
        return db;
    }

    test::TempDir dir;
    ScopedGlobal<std::string> data{DataRoot(), dir.path().string() + "/"};
    ItemSnapshot items;
    ScopedGlobal<int32_t> icons{IconSlotCount(), 100};
    ScopedGlobal<int32_t> grounds{GroundSlotCount(), 40};
    ScopedGlobal<bool> display15{Display15Bit(), false};
    Tqo_PlainPic work;
    ScopedGlobal<Tqo_PlainPic*> workPic{WorkPic(), &work};
    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
};

TEST_F(ItemPictureTest, PictureNames) {
    EXPECT_EQ(Tqo_DXSurItemDB::PictureName("jg", 7), "jg00007");
    EXPECT_EQ(Tqo_DXSurItemDB::PictureName("bm", 40006), "bm40006");
    EXPECT_EQ(ItemPictureSettingsOfClass(0).UseIconSheet, false);
    EXPECT_EQ(ItemPictureSettingsOfClass(2).IconSlots, 200);
}

TEST_F(ItemPictureTest, NewestArchiveWins) {
    // Picture 5 is in three archives, picture 6 in two and picture 7 in one. With add3 ahead of
    // add and add ahead of items, items 1, 2 and 3 show 3, 2 and 1.
    Write("items.mrg", {{"bm00005", Icon(1)}, {"bm00006", Icon(1)}, {"bm00007", Icon(1)}});
    Write("add.mrg", {{"bm00005", Icon(2)}, {"bm00006", Icon(2)}});
    Write("add3.mrg", {{"bm00005", Icon(3)}});
    SetItem(1, 5), SetItem(2, 6), SetItem(3, 7);
    auto db = Make(false);
    const uint16_t want[] = {3, 2, 1};
    for (uint16_t id = 1; id <= 3; ++id) {
        const int32_t s = db->IconSlotOf(id);
        EXPECT_EQ(db->IconPicture(s).PixelAt(10, 10), want[id - 1]) << id;
    }
}

TEST_F(ItemPictureTest, IconCacheReplacesTheOldestAndClearsMissingPictures) {
    Write("items.mrg", {{"bm00001", Icon(0x1234)}});
    // Items 1 to 101 share one picture, yet each takes its own slot, because slots belong to items
    // and not to pictures.
    for (uint16_t id = 1; id <= 102; ++id) SetItem(id, id == 102 ? 2 : 1);  // item 102 has no icon
    auto db = Make(false);
    for (uint16_t id = 1; id <= 100; ++id) ASSERT_EQ(db->IconSlotOf(id), id - 1);
    const int32_t loads = db->ArchiveLoads();
    EXPECT_EQ(db->IconSlotOf(50), 49);
    EXPECT_EQ(db->ArchiveLoads(), loads);  // still cached: nothing loaded
    // The 100 slots are full, so item 101 takes slot 0 from item 1 and item 102 takes slot 1 from
    // item 2.
    EXPECT_EQ(db->IconSlotOf(101), 0);
    EXPECT_EQ(db->IconSlotOf(102), 1);
    EXPECT_EQ(db->IconItem(1), 102);
    // The slot that held item 2's icon shows nothing of it now.
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) ASSERT_EQ(db->IconPicture(1).PixelAt(x, y), 0);
    EXPECT_EQ(db->IconPicture(0).PixelAt(0, 0), 0x1234);
}

TEST_F(ItemPictureTest, IconsDrawKeyedWithAndWithoutTheSheet) {
    std::vector<uint16_t> px(36 * 36, 0x0F0F);
    px[0] = 0;  // transparent corner
    Write("items.mrg", {{"bm00001", test::RawPicture8(36, 36, px)}, {"bm00002", Icon(0x2222, 40)}});
    SetItem(1, 1), SetItem(2, 2);
    for (const bool sheet : {false, true}) {
        SCOPED_TRACE(sheet);
        auto db = Make(sheet, 110);
        if (sheet) {
            ASSERT_NE(db->IconSheet(), nullptr);
            EXPECT_EQ(db->IconSheet()->Height(), 6 * 36);  // rounded up: every slot has a cell
        }
        platform::Surface back(100, 100);
        back.Fill(5);
        db->DrawItemIcon(back, 10, 10, 1, true);
        // The corner pixel is 0, so the fill value 5 shows through. The icon covers 10 to 45 in
        // both directions, which leaves (46, 46) untouched.
        EXPECT_EQ(back.PixelAt(10, 10), 5);
        EXPECT_EQ(back.PixelAt(11, 10), 0x0F0F);
        EXPECT_EQ(back.PixelAt(45, 45), 0x0F0F);
        EXPECT_EQ(back.PixelAt(46, 46), 5);
        // Clipped at the surface's edges; a larger picture is cut to 36 x 36.
        db->DrawItemIcon(back, 80, -20, 2, true);
        // From y = -20 a height of 36 ends at row 15. Uncut, the 40-pixel picture would reach row
        // 19 and cover (99, 16).
        EXPECT_EQ(back.PixelAt(99, 15), 0x2222);
        EXPECT_EQ(back.PixelAt(99, 16), 5);
        if (sheet) {
            db->DrawItemIcon(back, 50, 50, 1, false);  // opaque through the sheet
            EXPECT_EQ(back.PixelAt(50, 50), 0);
        }
    }
}

TEST_F(ItemPictureTest, FifteenBitDisplayGetsConvertedPixels) {
    Write("items.mrg", {{"bm00001", Icon(0xFFE0)}});
    SetItem(1, 1);
    // Set before Make so that loading and drawing both run in 15-bit mode; the display15 member
    // restores it.
    Display15Bit() = true;
    for (const bool sheet : {false, true}) {
        auto db = Make(sheet);
        platform::Surface back(40, 40);
        db->DrawItemIcon(back, 0, 0, 1, true);
        EXPECT_EQ(back.PixelAt(5, 5), Rgb565To555(0xFFE0)) << sheet;
    }
}

TEST_F(ItemPictureTest, DraggedIconAndTheWindowBorder) {
    Write("items.mrg", {{"bm00001", Icon(0x0A0A)}});
    SetItem(1, 1);
    auto drag = std::make_unique<platform::Surface>(72, 36);
    drag->SetColorKey(0);
    ScopedGlobal<std::unique_ptr<platform::Surface>> scoped{DragIconSurface(), std::move(drag)};
    for (const bool sheet : {false, true}) {
        auto db = Make(sheet);
        db->SetDragIcon(1);
        EXPECT_EQ(DragIconSurface()->PixelAt(35, 35), 0x0A0A);
        platform::Surface front(200, 200);
        // Without a border the icon's left edge is 50 + 10 = 60, and row 80 is 60 + 20.
        db->DrawHeldIconOnScreen(front, 50, 60, false, 10, 20);
        EXPECT_EQ(front.PixelAt(60, 80), 0x0A0A);
        EXPECT_EQ(front.PixelAt(59, 80), 0);
        platform::Surface framed(200, 200);
        db->DrawHeldIconOnScreen(framed, 50, 60, true, 10, 20);
        // The border moves the left edge 3 further right: 50 + 10 + 3 = 63. Row 105 lies inside
        // the icon, so these checks fix its left edge but not its top.
        EXPECT_EQ(framed.PixelAt(63, 105), 0x0A0A);
        EXPECT_EQ(framed.PixelAt(62, 105), 0);
    }
}

TEST_F(ItemPictureTest, BigPictureDecodesOncePerItemAndNeverShowsAStaleOne) {
    std::vector<uint8_t> bgr(120 * 120 * 3, 0);
    for (size_t i = 0; i < bgr.size(); i += 3) bgr[i + 2] = 255;  // red
    Write("items.mrg", {{"jg00001", test::MakeJpegBgr(120, 120, bgr)}});
    SetItem(1, 1), SetItem(2, 2);
    auto db = Make(false);
    platform::Surface back(200, 200);
    db->DrawItemPicture(back, 5, 5, 1);
    db->DrawItemPicture(back, 5, 5, 1);
    EXPECT_EQ(db->JpegDecodes(), 1);
    // JPEG is lossy, so red may fall a little short of the 5-bit maximum 31, while the lower 11
    // bits, green and blue, must be 0.
    EXPECT_GE(back.PixelAt(60, 60) >> 11, 28);
    EXPECT_EQ(back.PixelAt(60, 60) & 0x7FF, 0);
    db->DrawItemPicture(back, 5, 5, 2);  // no picture: shown empty, not as item 1
    EXPECT_EQ(back.PixelAt(60, 60), 0);
    Tqo_PlainPic mine;
    mine.SetSize(120, 120);
    // The marker shows that a failed load blanks the caller's picture instead of leaving old
    // pixels in it.
    mine.Pixels()[0] = 77;
    db->LoadItemPicture(2, mine);
    EXPECT_EQ(mine.PixelAt(0, 0), 0);
    db->LoadItemPicture(1, mine);
    EXPECT_NE(mine.PixelAt(0, 0), 0);
}

TEST_F(ItemPictureTest, PictureRectToScreenClips) {
    auto db = Make(false);
    Tqo_PlainPic pic;
    pic.SetSize(10, 10);
    for (int i = 0; i < 100; ++i) pic.Pixels()[i] = static_cast<uint16_t>(i);
    platform::Surface back(20, 20);
    back.Fill(9);
    // Rectangle corner (2, 2) lands on (15, -3), so (15, 0) shows picture (2, 5), value 5 * 10 + 2
    // = 52, and (19, 2) shows (6, 7), value 76. Row 3 would be picture row 8, the exclusive
    // bottom, so it keeps 9.
    db->DrawPicRectToScreen(back, 15, -3, pic, TRect{2, 2, 12, 8});  // rect partly outside the picture
    EXPECT_EQ(back.PixelAt(15, 0), 52);  // picture (2, 5)
    EXPECT_EQ(back.PixelAt(19, 2), 76);
    EXPECT_EQ(back.PixelAt(14, 0), 9);
    EXPECT_EQ(back.PixelAt(15, 3), 9);
}

TEST_F(ItemPictureTest, GroundPicturesHitTestAndReduce) {
    std::vector<uint16_t> px(36 * 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) px[static_cast<size_t>(y * 36 + x)] = static_cast<uint16_t>(100 * y + x);
    Write("items.mrg", {{"gd071", test::RawPicture8(36, 36, px)}});
    SetItem(1, 1, "gd071");
    SetItem(2, 1, "gd999");
    auto db = Make(false);
    // The first pair is the tested point and the second the drawing position. The result is true
    // when the point misses the visible pixels, so true means no hit.
    EXPECT_TRUE(db->DrawGroundPicture(10, 10, 10, 10, 1));   // pixel (0, 0) has the value 0
    EXPECT_FALSE(db->DrawGroundPicture(11, 10, 10, 10, 1));  // (1, 0) is visible
    EXPECT_TRUE(db->DrawGroundPicture(50, 50, 10, 10, 1));   // outside
    EXPECT_EQ(work.PixelAt(11, 12), 201);
    const int32_t s = db->GroundSlotOf(1);
    // The 27-pixel copy takes source index i * 4 / 3, rounded down: (1, 3) reads (1, 4) = 401, (3,
    // 1) reads (4, 1) = 104 and (26, 26) reads (34, 34) = 3434.
    EXPECT_EQ(db->GroundPicture27(s).PixelAt(1, 3), 401);
    EXPECT_EQ(db->GroundPicture27(s).PixelAt(3, 1), 104);
    EXPECT_EQ(db->GroundPicture27(s).PixelAt(26, 26), 3434);
    EXPECT_FALSE(db->DrawGroundPictureSmall(31, 30, 30, 30, 1));
    EXPECT_EQ(work.PixelAt(31, 30), 1);
    // A missing ground picture draws nothing and never hits.
    work.SetSize(64, 64);
    EXPECT_TRUE(db->DrawGroundPicture(20, 20, 10, 10, 2));
    // Earlier drawing left 1010 here, so the check also relies on SetSize blanking a picture whose
    // size stays the same.
    EXPECT_EQ(work.PixelAt(20, 20), 0);
    // Half of 36 is 18, so the top left corner falls on (12, 12).
    db->DrawGroundPictureCentred(30, 30, 1);
    EXPECT_EQ(work.PixelAt(12, 12), 0);
    EXPECT_EQ(work.PixelAt(13, 12), 1);
    EXPECT_EQ(work.PixelAt(13, 13), 101);
}

TEST_F(ItemPictureTest, SilhouettesOnlyForCachedItems) {
    Write("items.mrg", {{"gd071", Icon(0x7777)}});
    SetItem(1, 1, "gd071");
    auto db = Make(false);
    db->DrawGroundSilhouette(0, 0, 1, 1);  // never drawn on the ground: nothing
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(work.PixelAt(x, y), 0);
    // Drawing at (40, 40) puts the item in the cache while keeping the area checked below blank.
    db->DrawGroundPicture(0, 0, 40, 40, 1);
    db->DrawGroundSilhouette(0, 0, 1, 1);
    // The checks fit a pattern that paints pixels with an even x + y: (0, 0) and (35, 35) are set,
    // (1, 0) is not.
    EXPECT_EQ(work.PixelAt(0, 0), 0x0841);
    EXPECT_EQ(work.PixelAt(1, 0), 0);
    EXPECT_EQ(work.PixelAt(35, 35), 0x0841);
    EXPECT_EQ(work.PixelAt(36, 36), 0);
    db->DrawGroundSilhouette(0, 0, 1, 2);
    EXPECT_EQ(work.PixelAt(26, 26), 0x0841);
    work.SetSize(64, 64);
    db->DrawGroundSilhouette(0, 0, 1, 3);  // no such kind
    EXPECT_EQ(work.PixelAt(0, 0), 0);
}

TEST_F(ItemPictureTest, MaskPicturesByEntryPosition) {
    Entries masks;
    // Entry i holds the value i + 1, and picture [a][b] comes from entry a * 2 + b: [1][1] is
    // entry 3, value 4, and [3][1] is entry 7, value 8.
    for (int i = 0; i < 8; ++i) masks.emplace_back("m" + std::to_string(i), Icon(static_cast<uint16_t>(i + 1), 4));
    Write("mask.mrg", masks);
    LoadMaskPictures();
    EXPECT_EQ(MaskPictures()[0][0].PixelAt(0, 0), 1);
    EXPECT_EQ(MaskPictures()[1][1].PixelAt(0, 0), 4);
    EXPECT_EQ(MaskPictures()[3][1].PixelAt(3, 3), 8);
    FreeMaskPictures();
}

}  // namespace
}  // namespace qc
