// The composer fixture shared by the sprite tests: a data root with the three required
// palette files, an item file and role archives that each test fills.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/item_table.h"
#include "base/diag.h"
#include "base/globals.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/item_table_writer.h"
#include "support/sprite_writer.h"
#include "support/temp_dir.h"

namespace qc::sprite_test {

// Not 0, so a transparent pixel that was written instead of skipped shows up.
inline constexpr uint16_t kBackground = 7;
// Index i becomes 0x1000 + i, which tells body pixels from part pixels by their high byte.
inline const std::vector<uint16_t> kBodyPalette = test::RampPalette(0x1000);

// Saves the item records a test writes and gives them back.
struct ItemSnapshot {
    // The loops run to kRecords inclusive, so records 0 to 8 are restored. A test that writes a
    // higher index would leak it into later tests.
    static constexpr int kRecords = 8;
    std::vector<ItemRd> records;
    uint16_t count = ItemCount();
    ItemSnapshot() {
        for (int i = 0; i <= kRecords; ++i) records.push_back(ItemTable()[static_cast<size_t>(i)]);
    }
    ~ItemSnapshot() {
        for (int i = 0; i <= kRecords; ++i) ItemTable()[static_cast<size_t>(i)] = records[static_cast<size_t>(i)];
        ItemCount() = count;
    }
};

// A body frame for direction d: 4 x 4 of index 1 + d, its top-left pixel transparent.
inline test::SpriteFrameSpec BodyFrame(int d, int16_t dx = -2, int16_t dy = -3) {
    // The index depends on the direction, so a frame from the wrong direction shows as a wrong
    // colour: direction 3 has index 4, colour 0x1004.
    auto f = test::SolidFrame(dx, dy, 4, 4, static_cast<uint8_t>(1 + d));
    f.pixels[0] = 0;
    return f;
}
// A worn-part frame for direction d: 2 x 2 of [10 + d, 0; 20 + d, 30 + d].
inline test::SpriteFrameSpec PartFrame(int d) {
    // The zero at (1, 0) lets the body show through the part.
    test::SpriteFrameSpec f{-1, -2, 2, 2, {}};
    f.pixels = {static_cast<uint8_t>(10 + d), 0, static_cast<uint8_t>(20 + d), static_cast<uint8_t>(30 + d)};
    return f;
}
// Frames are stored in direction order, one each. Parts pass an empty palette because their
// colours come from the palette files.
inline std::string PerDirection(const std::vector<uint16_t>& palette, const std::function<test::SpriteFrameSpec(int)>& make) {
    std::vector<test::SpriteFrameSpec> frames;
    for (int d = 0; d < 8; ++d) frames.push_back(make(d));
    return test::SpriteEntry(palette, frames);
}
// An NPC entry: `perDirection` 1 x 1 frames whose index is 1 + frame (+ 100 for
// direction 1), at offset (dx, dy).
inline std::string NpcEntry(int perDirection, int16_t dx = 0, int16_t dy = 0, uint16_t paletteBase = 0x2000) {
    // Frame f of direction d is stored at d * perDirection + f. With 8 per direction, frame 2 of
    // direction 1 is entry 10 and has index 103.
    std::vector<test::SpriteFrameSpec> frames;
    for (int d = 0; d < 8; ++d)
        for (int f = 0; f < perDirection; ++f)
            frames.push_back(test::SolidFrame(dx, dy, 1, 1, static_cast<uint8_t>(1 + f + (d == 1 ? 100 : 0))));
    return test::SpriteEntry(test::RampPalette(paletteBase), frames);
}

// Tests describe archives, palettes and items first and then call Make, which writes the files and
// builds the role object. An Add after Make reaches no file unless Make runs again.
class ComposerTest : public ::testing::Test {
protected:
    ComposerTest() {
        platform::CreateDirs(dir.path() / "role");
        platform::CreateDirs(dir.path() / "pic");
        platform::CreateDirs(dir.path() / "dat");
        pic.SetSize(48, 96);
        for (int i = 0; i < 48 * 96; ++i) pic.Pixels()[i] = kBackground;
        // Each colour variant lies 0x100 above the one before: variant 1 of a record based at
        // 0x4000 turns index 10 into 0x410A.
        palettes["girl.pal"] = test::SimplePaletteRecord("G1MA01", 0x5000);
        // Two records joined in one file, so lookups by name must also get past the first.
        palettes["boy01.pal"] = test::SimplePaletteRecord("M1MA01", 0x4000) +
                                test::SimplePaletteRecord("M5MA01", 0x6000);
        palettes["boy02.pal"] = test::SimplePaletteRecord("M2MA01", 0x7000);
    }
    void Add(const std::string& archive, const std::string& name, const std::string& data) {
        archives[archive].emplace_back(name, data);
    }
    void SetItem(int index, uint16_t id, const std::string& female, const std::string& male) {
        ItemRd r = test::MakeItem(id, "item");
        r.FemalePart.Set(female);
        r.MalePart.Set(male);
        ItemTable()[static_cast<size_t>(index)] = r;
        // The count only grows: setting item 1 after item 2 leaves it at 2.
        ItemCount() = std::max<uint16_t>(ItemCount(), static_cast<uint16_t>(index));
    }
    std::unique_ptr<Tmainrole> Make(bool withItemFile = true) {
        for (auto& [name, bytes] : palettes) EXPECT_TRUE(platform::WriteFileReplacing(dir.path() / "role" / name, bytes));
        if (withItemFile) {
            EXPECT_TRUE(platform::WriteFileReplacing(dir.path() / "dat" / "item3.dat", "x"));
        }
        for (auto& [name, entries] : archives) EXPECT_TRUE(test::WriteArchive(dir.path() / name, entries));
        // Built last, when the files are already on disk.
        return std::make_unique<Tmainrole>();
    }
    uint16_t At(int x, int y) const { return pic.PixelAt(x, y); }

    // Declared before data, which takes its path from it and is destroyed first.
    test::TempDir dir;
    ScopedGlobal<std::string> data{DataRoot(), dir.path().string() + "/"};
    // Must stay ahead of count, so that the snapshot takes the real item count before it is set to
    // 0.
    ItemSnapshot items;
    ScopedGlobal<uint16_t> count{ItemCount(), 0};
    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
    // Keyed by file name, so a test can replace or erase a palette file before Make.
    std::map<std::string, std::string> palettes;
    std::map<std::string, std::vector<test::ArchiveEntry>> archives;
    Tqo_PlainPic pic;
};

}  // namespace qc::sprite_test
