/*
 * Checks how an item id or a sprite number becomes a decoded sprite in a cache slot. Archive
 * entries and item records are written first, and Make then builds the object that reads them, so
 * each test does its Add and SetItem calls before Make. The load calls return a slot index, or -1
 * when nothing can be loaded, and the pixels and palette are then read through the matching cache.
 * The cache is also driven alone, with bare keys and sizes, to pin down which slots are replaced,
 * dropped or moved.
 */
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
#include "support/converted_messages.h"
#include "support/archive_writer.h"
#include "support/item_table_writer.h"
#include "support/sprite_writer.h"
#include "support/temp_dir.h"
#include "engine/sprite/composer_fixture.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"

namespace qc {
namespace {

using namespace sprite_test;

// ---- the store ---------------------------------------------------------------

TEST(SpriteNames, PaddingDefaultsAndSuffixes) {
    // Padding fills up to four digits but never cuts, so 10001 keeps its five.
    EXPECT_EQ(PadSpriteNumber(7), "0007");
    EXPECT_EQ(PadSpriteNumber(42), "0042");
    EXPECT_EQ(PadSpriteNumber(123), "0123");
    EXPECT_EQ(PadSpriteNumber(10001), "10001");
    // The default keeps the family and falls back to its first part: "MB0203" gives "MA0100".
    // "WF0305" keeps its second letter and gives "WF0100", while "WG0305" and an empty name come
    // back unchanged.
    EXPECT_EQ(DefaultPartName("MB0203"), "MA0100");
    EXPECT_EQ(DefaultPartName("PD0101"), "PA0100");
    EXPECT_EQ(DefaultPartName("WF0305"), "WF0100");
    EXPECT_EQ(DefaultPartName("WG0305"), "WG0305");
    EXPECT_EQ(DefaultPartName(""), "");
    ByteString s;
    // The return value, not the string, tells whether an action is known: action 4 is valid
    // although its suffix is empty, and action 7 is refused.
    EXPECT_TRUE(NpcActionSuffix(5, s));
    EXPECT_EQ(s, "w-s");
    EXPECT_TRUE(NpcActionSuffix(4, s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(NpcActionSuffix(7, s));
}

// A six-character code splits into an upper-cased part of four characters and a two-digit variant,
// so "mb0203" gives "MB02" and 3. An item with no code at all gives an empty part and variant -1,
// while id 65535 gives the default "MA01" with variant 1.
TEST_F(ComposerTest, PartOfItemByFigure) {
    SetItem(1, 100, "", "mb0203");
    SetItem(2, 101, "pa0302", "");
    SetItem(3, 102, "", "");
    SetItem(4, 103, "ga0104", "ma0205");
    auto role = Make();
    struct Case {
        uint16_t item;
        int figure;
        const char* part;
        int variant;
    };
    const Case cases[] = {
        {100, 1, "MB02", 3},   {100, 5, "MA01", 0},    // figure 5 shows the family default
        {101, 1, "PA03", 2},                           // only a female code: shown on men too
        {101, 20, "PA03", 2},  {102, 1, "", -1},       {103, 128, "GA01", 4}, {103, 2, "MA02", 5},
        {103, 131, "GA01", 4}, {65535, 128, "MA01", 1}, {65535, 7, "MA01", 1},
    };
    for (const Case& c : cases) {
        ByteString part;
        // The starting value 99 is not expected in any case, so a call that leaves the variant
        // unwritten fails the comparison.
        int32_t variant = 99;
        role->PartOfItem(c.item, c.figure, part, variant);
        EXPECT_EQ(part, c.part) << c.item << " on " << c.figure;
        EXPECT_EQ(variant, c.variant) << c.item << " on " << c.figure;
    }
}

TEST_F(ComposerTest, MissingItemFileLeavesThePartTableEmpty) {
    SetItem(1, 100, "", "ma0101");
    test::ConvertedMessages box;
    const std::vector<ByteString>& shown = box.texts;
    auto role = Make(false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("item3.dat not found!"), std::string::npos);
    // Without the item file there is no fallback either: even id 65535, which gives "MA01" in the
    // test above, has an empty code here.
    EXPECT_EQ(role->PartCode(100, 1), "");
    EXPECT_EQ(role->PartCode(65535, 1), "");
}

TEST_F(ComposerTest, LoadersFindEntriesAndHitTheCache) {
    Add("role/boy01.mrg", "role\\m10000.cp2", PerDirection(kBodyPalette, [](int d) { return BodyFrame(d); }));
    Add("role/boy04.mrg", "role\\m4MB01.cp3", PerDirection({}, PartFrame));
    Add("role/Horse.mrg", "role\\m10000.cp8", PerDirection(kBodyPalette, [](int d) { return BodyFrame(d); }));
    Add("role/npc23.mrg", "role\\0042a.cp", NpcEntry(3));
    Add("role/NPC.mrg", "role\\0042a.cp", NpcEntry(3, 0, 0, 0x3000));  // searched before npc23
    Add("role/NPC.mrg", "role\\0007w.cp", test::UniformSpriteEntry({}, 0, 0, 0, 1, 1) /* 0 frames */);
    SetItem(1, 200, "", "mb0100");
    auto role = Make();
    const int32_t body = role->LoadBody(1, 2, 3, 0);
    ASSERT_GE(body, 0);
    // The read counter is taken after the first load. An equal count after the second call proves
    // that the slot came from the cache and no archive entry was read again.
    const int64_t reads = role->EntryReads();
    EXPECT_EQ(role->LoadBody(1, 2, 3, 0), body);
    EXPECT_EQ(role->EntryReads(), reads);
    const SpriteCacheSlot& s = role->BodyCache().Slot(body);
    EXPECT_EQ(s.FrameCount, 1);
    EXPECT_EQ(s.Frames[0].Dx, -2);
    EXPECT_EQ(s.FramePixels(0)[1], 4);  // direction 3
    EXPECT_EQ(s.Palette[4], 0x1004);
    EXPECT_EQ(role->BodyCache().Total(), 16);
    EXPECT_EQ(role->LoadBody(1, 3, 3, 0), -1);  // no such action
    EXPECT_EQ(role->LoadBody(1, 2, 3, 1), -1);  // no shadow entry
    EXPECT_EQ(role->LoadBody(10, 2, 3, 0), -1);
    EXPECT_EQ(role->LoadBody(136, 2, 3, 0), -1);
    EXPECT_GE(role->LoadBody(1, 8, 0, 0), 0);  // riding comes from the horse archive
    // Figure 4 swaps standing and attacking for "MB" parts.
    int32_t variant = -1;
    // Only the cp3 entry exists for figure 4, so action 2 succeeds just because it is turned into
    // 3. Action 3 in turn looks for cp2 and fails.
    EXPECT_GE(role->LoadEquip(4, 2, 0, 200, variant), 0);
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(role->LoadEquip(4, 3, 0, 200, variant), -1);
    EXPECT_EQ(role->LoadEquip(10, 2, 0, 200, variant), -1);
    // Action 3 picks the "a" entry, which both archives hold. The palettes tell them apart: 0x3001
    // at index 1 can only come from the entry whose ramp starts at 0x3000.
    const int32_t npc = role->LoadNpc(42, 3, 1);
    ASSERT_GE(npc, 0);
    EXPECT_EQ(role->NpcCache().Slot(npc).Palette[1], 0x3001);
    EXPECT_EQ(role->NpcCache().Slot(npc).FramePixels(2)[0], 103);
    EXPECT_EQ(role->LoadNpc(42, 3, 8), -1);
    EXPECT_EQ(role->LoadNpc(0, 3, 1), -1);
    const int32_t empty = role->LoadNpc(7, 1, 0);  // fewer than 8 frames: none per direction
    ASSERT_GE(empty, 0);
    EXPECT_EQ(role->NpcCache().Slot(empty).FrameCount, 0);
    // A valid slot index does not promise a frame. Callers have to look at FrameCount or test the
    // frame pointer for null.
    EXPECT_EQ(role->NpcCache().Slot(empty).Frame(0), nullptr);
}

// The palette is found by the part name in upper case with the figure in front, not by the
// variant. A name without a record falls back to index 0, which is also the index of a real
// record, so the index alone does not show that the lookup failed.
TEST_F(ComposerTest, EquipPartTakesItsRolePalette) {
    Add("role/boy01.mrg", "role\\m1MA01.cp2", PerDirection({}, PartFrame));
    Add("role/boy01.mrg", "role\\m1MZ01.cp2", PerDirection({}, PartFrame));
    SetItem(1, 300, "", "ma0102");
    SetItem(2, 301, "", "mz0102");
    auto role = Make();
    int32_t variant = -1;
    const int32_t a = role->LoadEquip(1, 2, 0, 300, variant);
    ASSERT_GE(a, 0);
    EXPECT_EQ(variant, 2);
    EXPECT_EQ(role->EquipCache().Slot(a).PaletteIndex, 1);  // "M1MA01", second record of boy01.pal
    const int32_t b = role->LoadEquip(1, 2, 0, 301, variant);
    ASSERT_GE(b, 0);
    EXPECT_EQ(role->EquipCache().Slot(b).PaletteIndex, 0);  // no "M1MZ01": palette 0
}

TEST_F(ComposerTest, DamagedEntriesAreRefusedOrCut) {
    std::string truncated = NpcEntry(2);
    truncated.resize(truncated.size() - 3);  // the last frame's packed bytes end early
    std::string negative = NpcEntry(1);
    negative[0] = '\xFF', negative[1] = '\xFF', negative[2] = '\xFF', negative[3] = '\xFF';
    // A frame that claims more pixels than its stream gives stays partly transparent.
    std::vector<test::SpriteFrameSpec> frames(8, test::SolidFrame(0, 0, 2, 2, 5));
    frames[0].width = 3;
    Add("role/NPC.mrg", "role\\0001w.cp", truncated);
    Add("role/NPC.mrg", "role\\0002w.cp", negative);
    Add("role/NPC.mrg", "role\\0003w.cp", test::SpriteEntry(test::RampPalette(0), frames));
    Add("role/NPC.mrg", "role\\0004w.cp", std::string(100, '\0'));
    auto role = Make();
    // The entry holds two frames for each of eight directions and only the very last frame is cut
    // short, so the damage shows in direction 7 alone. A load checks the frames of the direction
    // it was asked for.
    EXPECT_EQ(role->LoadNpc(1, 1, 7), -1);
    EXPECT_GE(role->LoadNpc(1, 1, 0), 0);  // direction 0 lies before the damage
    EXPECT_EQ(role->LoadNpc(2, 1, 0), -1);
    const int32_t s = role->LoadNpc(3, 1, 0);
    ASSERT_GE(s, 0);
    const SpriteCacheSlot& slot = role->NpcCache().Slot(s);
    // The slot is sized by the claimed 3 x 2 = 6 pixels, while the stream fills 2 x 2 = 4. Pixel 3
    // is the last one with colour 5, and pixel 5 keeps 0, the transparent index.
    EXPECT_EQ(slot.Size, 6);
    EXPECT_EQ(slot.FramePixels(0)[3], 5);
    EXPECT_EQ(slot.FramePixels(0)[5], 0);
    EXPECT_EQ(role->LoadNpc(4, 1, 0), -1);
}

TEST(SpriteCacheTest, ReplacementAndTrimming) {
    auto slot = [](int32_t key, int32_t size) {
        SpriteCacheSlot s;
        s.Key.Primary = key;
        s.Size = size;
        return s;
    };
    auto keys = [](const SpriteCache& c) {
        std::vector<int32_t> k;
        // Unused slots report key 0, so the keys used in these cases start at 1.
        for (int i = 0; i < c.Capacity(); ++i) k.push_back(c.Slot(i).Key.Primary);
        return k;
    };
    auto load = [&](SpriteCache& c, int32_t key, int32_t size) {
        int32_t target = -1;
        // A miss leaves in target the slot to fill. Store may move entries while it trims, so its
        // return value has to be used as the index, not target.
        const int32_t hit = c.Find(slot(key, size).Key, target);
        return hit >= 0 ? hit : c.Store(target, slot(key, size));
    };
    {
        // With room in the budget a full cache replaces the slot after the rover.
        SpriteCache c(4, 20);
        c.SetBudget(1000);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(load(c, k, 10), k - 1);
        EXPECT_EQ(load(c, 2, 10), 1);  // hit: nothing changes
        EXPECT_EQ(load(c, 5, 10), 0);
        EXPECT_EQ(load(c, 6, 10), 1);
        EXPECT_EQ(keys(c), (std::vector<int32_t>{5, 6, 3, 4}));
        // Over the budget the slots after the rover go first (key 4), then those before it
        // (key 5), and the rest closes up from slot 0.
        c.SetBudget(25);
        // The four sizes add up to 40 after the replacement. Dropping key 4 leaves 30, dropping
        // key 5 leaves 20, and that fits the budget of 25, so keys 6 and 7 move down to slots 0
        // and 1.
        EXPECT_EQ(load(c, 7, 10), 1);  // filled into slot 2, which replaced key 3
        EXPECT_EQ(keys(c), (std::vector<int32_t>{6, 7, 0, 0}));
        EXPECT_EQ(c.Total(), 20);
        EXPECT_EQ(c.Rover(), 1);
    }
    {
        // Oldest before the rover go next; the entry's new index is returned.
        SpriteCache c(4, 20);
        c.SetBudget(30);
        load(c, 1, 10), load(c, 2, 10), load(c, 3, 10);
        // Key 4 fills slot 3 and raises the total to 40. No slot lies after the rover, so key 1
        // goes first and the total of 30 just meets the budget. The others move down by one and
        // key 4 ends in slot 2.
        EXPECT_EQ(load(c, 4, 10), 2);
        EXPECT_EQ(keys(c), (std::vector<int32_t>{2, 3, 4, 0}));
        // An entry larger than the whole budget survives alone in slot 0.
        EXPECT_EQ(load(c, 9, 500), 0);
        EXPECT_EQ(keys(c), (std::vector<int32_t>{9, 0, 0, 0}));
        EXPECT_EQ(c.Total(), 500);
    }
}

TEST_F(ComposerTest, ThreeHundredNpcSpritesThenTheOldestSlotIsReused) {
    for (int s = 1; s <= 302; ++s) Add("role/NPC.mrg", "role\\" + PadSpriteNumber(s) + "w.cp", NpcEntry(1));
    auto role = Make();
    role->SetBudgets(SpriteBudgetsOfClass(3));
    // Sprite s has to land in slot s - 1, which also proves that the budget is large enough: any
    // trimming would have moved the entries and changed the indexes.
    for (int s = 1; s <= 300; ++s) ASSERT_EQ(role->LoadNpc(s, 1, 0), s - 1);
    EXPECT_EQ(role->LoadNpc(301, 1, 0), 0);
    EXPECT_EQ(role->LoadNpc(302, 1, 0), 1);
    EXPECT_EQ(role->NpcCache().Slot(2).Key.Primary, 3);
    EXPECT_EQ(role->NpcCache().UsedSlots(), 300);
}

}  // namespace
}  // namespace qc
