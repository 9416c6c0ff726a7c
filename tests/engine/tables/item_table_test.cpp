/*
 * Checks the loading of the item files into the global item table, the lookups by id and by name,
 * the stone tables and a few fixed item rules. A load descrambles the records, joins Item3 and
 * Item4 and appends three built-in items. The id index is a separate step and has to be filled
 * after the load, before any lookup by id. As the tables are globals, the fixture saves them,
 * points the data root at a temporary directory and restores both afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "engine/util/keys.h"
#include "platform/files.h"
#include "support/bytes.h"
#include "support/item_table_writer.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

namespace fs = std::filesystem;

// The table globals of the program, saved and given back around each test.
struct TableSnapshot {
    // The copies are taken by the member initialisers, so creating the object is enough to save
    // the state. The three largest arrays are held on the heap, which keeps them out of the
    // fixture object itself.
    std::unique_ptr<std::array<ItemRd, kItemTableSize>> items = std::make_unique<std::array<ItemRd, kItemTableSize>>(ItemTable());
    uint16_t count = ItemCount();
    std::unique_ptr<std::array<uint16_t, 65536>> index = std::make_unique<std::array<uint16_t, 65536>>(ItemIdIndex());
    std::array<SuitStoneRd, kSuitStoneTableSize> stones = SuitStoneTable();
    uint16_t stoneCount = SuitStoneCount();
    std::unique_ptr<std::array<InlayStoneRd, kInlayStoneListSize>> inlays =
        std::make_unique<std::array<InlayStoneRd, kInlayStoneListSize>>(InlayStoneList());
    uint16_t inlayCount = InlayStoneCount();
    // Items, count and index go back together. The index holds positions in the item table, so
    // restoring just one of them would leave ids pointing at the wrong records.
    ~TableSnapshot() {
        ItemTable() = *items;
        ItemCount() = count;
        ItemIdIndex() = *index;
        SuitStoneTable() = stones;
        SuitStoneCount() = stoneCount;
        InlayStoneList() = *inlays;
        InlayStoneCount() = inlayCount;
    }
};

class ItemTableTest : public ::testing::Test {
protected:
    ItemTableTest()
        : data_(DataRoot(), dir_.path().string() + "/"),
          sink_([this](LogLevel, std::string_view line) { log_.emplace_back(line); }) {
        platform::CreateDirs(dir_.path() / "Dat");
    }
    fs::path Dat(const char* name) { return dir_.path() / "Dat" / name; }

    test::TempDir dir_;
    ScopedGlobal<std::string> data_;
    TableSnapshot snapshot_;
    std::vector<std::string> log_;
    // The sink appends to log_, so it is declared after it and is destroyed before it. The
    // snapshot and the data root are given back only after logging has stopped.
    ScopedLogSink sink_;
};

// Nearly every field gets its own value, with negative numbers and values near the limits among
// them, so that a field which is skipped, swapped or read with the wrong width or sign shows up
// when the encoded records are compared.
ItemRd FullItem() {
    ItemRd r;
    r.Name.Set(std::string(64, 'N').replace(0, 6, "长剑一"));
    r.Reserved65.fill(0x5A);
    r.Id = 40001;
    r.Category = 2;
    r.Kind = 32;
    r.Bonus1Code = 6205;
    r.Bonus1Value = -7;
    r.Bonus2Code = 0x12345678;
    r.Bonus2Value = -0x7FFFFFFF;
    r.Bonus3Code = 3;
    r.Bonus3Value = 99;
    r.NeedArtId = 65535;
    r.NeedArtLevel = 12;
    r.EquipSlot = 9;
    r.BattleParam = 0xFE;
    r.Reserved164 = 0x11;
    r.NeedRoleType = 2;
    r.NeedCode = 172;
    r.NeedValue = 60000;
    r.Reserved172 = 0x22;
    r.MaxUses = 250;
    r.KindParam = -3;
    r.TradeClass = 11;
    r.Reserved177 = {0x33, 0x44};
    r.Price = 123456789;
    r.Weight = 77;
    r.PictureNo = 40006;
    r.FemalePart.Set("F12345");
    r.Description.Set(std::string(255, 'd').replace(0, 4, "说明"));
    r.Reserved449 = 0x55;
    r.GroundPicture.Set("gd071");
    r.KindValue = -100;
    r.MalePart.Set("M65432");
    r.UseAction = 6;
    r.UseParam = 77777;
    for (size_t i = 0; i < r.UseData.size(); ++i) r.UseData[i] = static_cast<uint8_t>(i * 7);
    return r;
}

TEST_F(ItemTableTest, LoadsBothFilesDescramblesAndAppendsBuiltIns) {
    const ItemRd full = FullItem();
    std::vector<ItemRd> item3 = {test::MakeItem(1, "首"), full, test::MakeItem(7, "七")};
    ASSERT_TRUE(test::WriteItemFile(Dat("Item3.dat"), item3, std::string(100, 'x')));  // partial record ignored
    ASSERT_TRUE(test::WriteItemFile(Dat("Item4.dat"), {test::MakeItem(8, "八"), test::MakeItem(58276, "令")}));
    ASSERT_TRUE(LoadItemTable());
    // Lookups by id go through the index and not through the table, so it has to be filled again
    // after each load.
    FillItemIdIndex();

    // 5 file records: record 0 plus 4 items, then the three built-ins at 5, 6 and 7.
    EXPECT_EQ(ItemCount(), 7);
    const ItemRd& f = ItemTable()[1];
    EXPECT_EQ(test::EncodeItemRecord(f), test::EncodeItemRecord(full));  // every field, reserved bytes too
    EXPECT_EQ(f.Name.Str(), full.Name.Str());
    EXPECT_EQ(f.Description.Str(), full.Description.Str());
    EXPECT_EQ(f.Bonus2Value, -0x7FFFFFFF);
    EXPECT_EQ(f.KindParam, -3);
    // The first record of Item4 is an ordinary item at the record count of Item3.
    EXPECT_EQ(ItemIndexOfId(8), 3);
    EXPECT_EQ(ItemTable()[4].TradeClass, 4);  // id 58276 is always restricted

    // Record 0 is the first stored record as it is in the file, never descrambled.
    const std::string stored = test::ItemFileBytes({item3[0]});
    EXPECT_EQ(test::EncodeItemRecord(ItemTable()[0]), stored);
    uint16_t index = 99;
    EXPECT_EQ(&ItemRecordOfId(12345, index), &ItemTable()[0]);
    EXPECT_EQ(index, 0);

    struct Expect {
        int index;
        const char* name;
        uint16_t id;
        uint8_t kind, slot, byte172, maxUses, tradeClass;
        int32_t price;
        uint16_t picture;
        const char* description;
        const char* ground;
    };
    const Expect builtIns[] = {
        {5, "江湖追杀令", 48036, 38, 0, 0, 30, 10, 1, 40006, "使用後可以直接飞到所欲追杀对象之身边(限定场景)", "gd071"},
        {6, "幸运宝戒", 23052, 13, 8, 200, 200, 1, 1, 23018, "装备後进行打宝，得到的宝物会得到2倍", "g1743"},
        {7, "沧岚代币", 63057, 46, 0, 200, 200, 4, 0, 36003, "沧岚代币", ""},
    };
    for (const Expect& e : builtIns) {
        // The built-ins are fetched by id, which also proves that the index covers the records
        // appended behind those of the files.
        const ItemRd& r = ItemRecordOfId(e.id, index);
        EXPECT_EQ(index, e.index) << e.id;
        EXPECT_EQ(r.Name.Str(), e.name);
        EXPECT_EQ(r.Kind, e.kind);
        EXPECT_EQ(r.EquipSlot, e.slot);
        EXPECT_EQ(r.Reserved172, e.byte172);
        EXPECT_EQ(r.MaxUses, e.maxUses);
        EXPECT_EQ(r.TradeClass, e.tradeClass);
        EXPECT_EQ(r.Price, e.price);
        EXPECT_EQ(r.Weight, 1);
        EXPECT_EQ(r.PictureNo, e.picture);
        EXPECT_EQ(r.Description.Str(), e.description);
        EXPECT_EQ(r.GroundPicture.Str(), e.ground);
        EXPECT_EQ(r.Category, 0);
    }
    // The partial record is not read, but the file is named as damaged (once).
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("data file Dat\\Item3.dat damaged"), std::string::npos) << log_[0];
}

// An item file made by hand to the stored format: the name's first 20 bytes and the
// description's first 254 bytes reversed, each masked field XORed (little-endian) with
// its own constant, every other byte as it is.
TEST_F(ItemTableTest, LoadsAFileMadeByteByByte) {
    // The masks are replaced by known values, so the expected bytes can be worked out by hand and
    // do not depend on the installed settings.
    const KeySettings saved = Keys();
    KeySettings k = saved;
    const std::pair<const char*, const char*> masks[] = {
        {"item_mask_id", "0x1234"},
        {"item_mask_kind", "0x56"},
        {"item_mask_bonus1_code", "0x01020304"},
        {"item_mask_bonus1_value", "0x11111111"},
        {"item_mask_bonus2_code", "0x22222222"},
        {"item_mask_bonus2_value", "0x33333333"},
        {"item_mask_bonus3_code", "0x44444444"},
        {"item_mask_bonus3_value", "0x55555555"},
        {"item_mask_equip_slot", "0x66"},
        {"item_mask_battle_param", "0x77"},
        {"item_mask_max_uses", "0x88"},
        {"item_mask_price", "0x99AABBCC"},
        {"item_mask_weight", "0xDD"},
        {"item_mask_picture_no", "0xEEFF"},
    };
    for (const auto& [name, value] : masks) k.Set(name, value);
    SetKeys(k);

    std::string rec(566, '\0');
    auto put = [&rec](size_t at, const ByteString& bytes) { rec.replace(at, bytes.size(), bytes); };
    // Byte 0 holds the length 3 and stays in place, while the 20 bytes after it are reversed.
    // "abc" with 17 zeros behind it therefore ends up as "cba" at offsets 18 to 20.
    put(0, test::B({3}));                                // name "abc", its 20 bytes reversed
    put(18, "cba");
    // 0x9C41 ^ 0x1234 is 0x8E75, stored low byte first as 75 8E.
    put(130, test::B({0x75, 0x8E}));                     // Id 40001 = 0x9C41 ^ 0x1234
    put(132, test::B({2}));                              // Category, not masked
    put(133, test::B({0x76}));                           // Kind 0x20 ^ 0x56
    put(134, test::B({0x39, 0x1B, 0x02, 0x01}));         // Bonus1Code 6205 ^ 0x01020304
    put(138, test::B({0xE8, 0xEE, 0xEE, 0xEE}));         // Bonus1Value -7 ^ 0x11111111
    // A masked zero is stored as the mask itself, so these bytes simply repeat the four constants.
    put(142, test::B({0x22, 0x22, 0x22, 0x22, 0x33, 0x33, 0x33, 0x33}));  // Bonus2: 0, 0
    put(150, test::B({0x44, 0x44, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55}));  // Bonus3: 0, 0
    put(158, test::B({0x2C, 0x01}));                     // NeedArtId 300, not masked
    put(162, test::B({0x6F, 0x77}));                     // EquipSlot 9 ^ 0x66, BattleParam 0
    put(173, test::B({0x72}));                           // MaxUses 250 ^ 0x88
    put(176, test::B({5}));                              // TradeClass, not masked
    put(179, test::B({0x24, 0xB8, 0xAA, 0x99}));         // Price 1000 ^ 0x99AABBCC
    put(183, test::B({0xDE, 0xC6, 0xDE}));               // Weight 3 ^ 0xDD; PictureNo 12345 ^ 0xEEFF
    // The length byte is at 193 and the reversed 254 bytes fill 194 to 447, so "xyz" ends up as
    // "zyx" at 445. Offset 448 is byte 254 of the text, the one left out of the reversal.
    put(193, test::B({3}));                              // description "xyz", 254 bytes reversed
    put(445, "zyx");
    put(448, "!");                                       // the last description byte stays
    put(450, ByteString(test::B({5})) + "gd071");
    put(456, test::B({7, 0, 0, 0}));                     // KindValue, not masked
    // Record 0 of the file is not an item and is never descrambled.
    const bool written = platform::WriteFileReplacing(Dat("Item3.dat"), std::string(566, '\x5A') + rec);
    const bool loaded = written && LoadItemTable();
    // The saved settings go back before the first assertion. A failed ASSERT leaves the test at
    // once, and later tests would then run with these masks.
    SetKeys(saved);
    ASSERT_TRUE(loaded);
    FillItemIdIndex();

    EXPECT_EQ(ItemCount(), 4);  // one item and the three built-ins
    // The two raw bytes 5A 5A are read as they are. Had the id mask been applied, the value would
    // be 0x5A5A ^ 0x1234.
    EXPECT_EQ(ItemTable()[0].Id, 0x5A5A);
    EXPECT_EQ(ItemIndexOfId(40001), 1);
    const ItemRd& r = ItemTable()[1];
    EXPECT_EQ(r.Name.Str(), "abc");
    EXPECT_EQ(r.Id, 40001);
    EXPECT_EQ(r.Category, 2);
    EXPECT_EQ(r.Kind, 0x20);
    EXPECT_EQ(r.Bonus1Code, 6205);
    EXPECT_EQ(r.Bonus1Value, -7);
    EXPECT_EQ(r.Bonus2Code, 0);
    EXPECT_EQ(r.Bonus2Value, 0);
    EXPECT_EQ(r.Bonus3Code, 0);
    EXPECT_EQ(r.Bonus3Value, 0);
    EXPECT_EQ(r.NeedArtId, 300);
    EXPECT_EQ(r.EquipSlot, 9);
    EXPECT_EQ(r.BattleParam, 0);
    EXPECT_EQ(r.MaxUses, 250);
    EXPECT_EQ(r.TradeClass, 5);
    EXPECT_EQ(r.Price, 1000);
    EXPECT_EQ(r.Weight, 3);
    EXPECT_EQ(r.PictureNo, 12345);
    EXPECT_EQ(r.Description.Str(), "xyz");
    EXPECT_EQ(r.Description.Bytes[254], '!');
    EXPECT_EQ(r.GroundPicture.Str(), "gd071");
    EXPECT_EQ(r.KindValue, 7);
}

TEST_F(ItemTableTest, MasksComeFromTheSettingsAndMustFitTheirFields) {
    // The installed settings hold every constant.
    EXPECT_NO_THROW(ItemMasks::FromKeys(Keys()));
    KeySettings k = Keys();
    // Kind is a single byte, so 0x100 is one more than its mask can hold. The value is refused and
    // not cut to 0, and settings that lack the masks are refused too.
    k.Set("item_mask_kind", "0x100");
    EXPECT_THROW(ItemMasks::FromKeys(k), PlainError);
    EXPECT_THROW(ItemMasks::FromKeys(KeySettings{}), PlainError);
}

TEST_F(ItemTableTest, IdIndexAndNameSearchRules) {
    ASSERT_TRUE(test::WriteItemFile(Dat("Item4.dat"), {
                                                          test::MakeItem(5, "zero"),   // record 0 when only Item4 exists
                                                          test::MakeItem(5, "a"),      // 1
                                                          test::MakeItem(5, "b"),      // 2: named, wins
                                                          test::MakeItem(5, ""),       // 3: nameless, ignored
                                                          test::MakeItem(6, ""),       // 4: first of its id
                                                          test::MakeItem(9, "b"),      // 5
                                                          test::MakeItem(0, "nil"),    // 6: id 0 indexed too
                                                      }));
    ASSERT_TRUE(LoadItemTable());
    FillItemIdIndex();
    // Among records with the same id a later named one replaces an earlier one, but a nameless one
    // does not. A nameless record is indexed only when nothing else has its id, as with id 6.
    EXPECT_EQ(ItemIndexOfId(5), 2);
    EXPECT_EQ(ItemIndexOfId(6), 4);
    EXPECT_EQ(ItemIndexOfId(0), 6);
    EXPECT_EQ(ItemIndexOfId(1000), 0);
    // The name search follows its own rule and returns the highest index, so "b" gives 5 and not
    // 2. It is case-sensitive, and 0 means not found.
    EXPECT_EQ(FindItemByName("b"), 5);  // the highest index
    EXPECT_EQ(FindItemByName("a"), 1);
    EXPECT_EQ(FindItemByName("zero"), 0);  // record 0 is not an item
    EXPECT_EQ(FindItemByName("B"), 0);
    // The file gives records 0 to 6, so the built-ins take 7, 8 and 9, and this one is the second
    // of them.
    EXPECT_EQ(FindItemByName("幸运宝戒"), 8);
}

TEST_F(ItemTableTest, NoItemFileIsReportedAndLeavesTheTableEmpty) {
    // The table starts from cleared memory: a value-initialised record is all zero bytes,
    // and a load clears whatever an earlier use wrote, far records too.
    const auto blank = std::make_unique<ItemRd>();
    const auto* bytes = reinterpret_cast<const unsigned char*>(blank.get());
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(ItemRd), [](unsigned char b) { return b == 0; }));
    ItemTable()[29999].Id = 77;
    ItemTable()[29999].Name.Set("left over");
    EXPECT_FALSE(LoadItemTable());
    EXPECT_EQ(std::memcmp(&ItemTable()[29999], blank.get(), sizeof(ItemRd)), 0);
    FillItemIdIndex();
    // The built-ins are not added when no file gives a record, so their ids and names are not
    // found either.
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_EQ(ItemIndexOfId(48036), 0);
    EXPECT_EQ(FindItemByName("江湖追杀令"), 0);
    // Each file named missing, then the empty table.
    ASSERT_EQ(log_.size(), 3u);
    EXPECT_NE(log_[0].find("data file Dat\\Item3.dat missing"), std::string::npos) << log_[0];
    EXPECT_NE(log_[1].find("data file Dat\\Item4.dat missing"), std::string::npos) << log_[1];
    EXPECT_NE(log_[2].find("no item table"), std::string::npos) << log_[2];
    // An existing but empty file holds no record either.
    ASSERT_TRUE(platform::WriteFileReplacing(Dat("Item3.dat"), "short"));
    EXPECT_FALSE(LoadItemTable());
    EXPECT_EQ(ItemCount(), 0);
}

TEST_F(ItemTableTest, RecordsBeyondTheTableAreCut) {
    std::vector<ItemRd> many(29990, test::MakeItem(100, "x"));
    many[29989] = test::MakeItem(101, "last of Item3");
    ASSERT_TRUE(test::WriteItemFile(Dat("Item3.dat"), many));
    std::vector<ItemRd> more;
    for (uint16_t i = 0; i < 20; ++i) more.push_back(test::MakeItem(static_cast<uint16_t>(200 + i), "more"));
    ASSERT_TRUE(test::WriteItemFile(Dat("Item4.dat"), more));
    ASSERT_TRUE(LoadItemTable());
    FillItemIdIndex();
    // Item3 fills indexes 0 to 29989 and 8 records of Item4 follow up to 29997. The last three
    // places, 29998 to 30000, are kept for the built-ins, so 20 - 8 = 12 records are cut.
    EXPECT_EQ(ItemCount(), 30000);
    EXPECT_EQ(ItemIndexOfId(101), 29989);
    EXPECT_EQ(ItemIndexOfId(207), 29997);  // the 8th record of Item4 is the last one kept
    EXPECT_EQ(ItemIndexOfId(208), 0);
    EXPECT_EQ(ItemIndexOfId(63057), 30000);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("12 cut"), std::string::npos);
}

TEST_F(ItemTableTest, ARangeCheckGuardsTheRecordLookup) {
    // Index 30000 is the last valid one, as the test above shows, so 30001 is the first that has
    // to be refused. The changed index entry is put back at the end of the test.
    ScopedGlobal<uint16_t> bad(ItemIdIndex()[77], 30001);
    uint16_t index = 0;
    EXPECT_THROW(ItemRecordOfId(77, index), RangeError);
}

TEST_F(ItemTableTest, SuitStonesAndInlayList) {
    auto stone = [](uint16_t key, uint8_t kind) {
        SuitStoneRd s;
        s.Key = key;
        s.AttrKind = kind;
        s.LevelCount = 15;
        // The sign follows the key: even keys rise from 10 to 150 and odd ones fall from -10 to
        // -150. Negative levels are covered this way as well.
        for (int l = 0; l < 15; ++l) s.LevelValue[static_cast<size_t>(l)] = (l + 1) * (key % 2 ? -10 : 10);
        return s;
    };
    // A leftover inlay entry is planted first, so that its removal by the stone load can be seen.
    InlayStoneList()[0].Key = 9;
    InlayStoneCount() = 1;
    ASSERT_TRUE(platform::WriteFileReplacing(Dat("SuitStone.dat"),
                                             test::SuitStoneFileBytes({stone(300, 3), stone(301, 4), stone(0, 0), stone(302, 5)})));
    LoadSuitStones();
    EXPECT_EQ(SuitStoneCount(), 2);
    // Positions returned by the search start at 1, while the table itself starts at 0, so the
    // stone found at 2 is read from element 1. A key that is not found gives -1.
    EXPECT_EQ(FindSuitStone(301), 2);
    EXPECT_EQ(SuitStoneTable()[1].LevelValue[14], -150);
    EXPECT_EQ(FindSuitStone(302), -1);  // behind the terminator
    EXPECT_EQ(InlayStoneCount(), 0);      // cleared with the load
    EXPECT_EQ(FindInlayStoneRecord(9), -1);

    // 100 records and no terminator give 100 entries; the 101st is never read.
    std::vector<SuitStoneRd> full;
    for (uint16_t k = 1; k <= 101; ++k) full.push_back(stone(k, 1));
    ASSERT_TRUE(platform::WriteFileReplacing(Dat("SuitStone.dat"), test::SuitStoneFileBytes(full)));
    LoadSuitStones();
    // The limit of 100 ends the read just as a record with key 0 does, so a full table needs no
    // terminator.
    EXPECT_EQ(SuitStoneCount(), 100);
    EXPECT_EQ(FindSuitStone(100), 100);
    EXPECT_EQ(FindSuitStone(101), -1);

    // A file that ends early (and with a partial record) ends the table there.
    ASSERT_TRUE(platform::WriteFileReplacing(Dat("SuitStone.dat"),
                                             test::SuitStoneFileBytes({stone(5, 1), stone(6, 1)}) + "abc"));
    LoadSuitStones();
    EXPECT_EQ(SuitStoneCount(), 2);

    InlayStoneList()[0].Key = 65535;
    InlayStoneList()[1].Key = 65535;
    InlayStoneCount() = 2;
    EXPECT_EQ(FindInlayStoneRecord(65535), 1);
    // The argument is wider than the stored 16-bit key. Cut to 16 bits, both 131071 and -1 would
    // become 65535 and match, so the comparison has to use the full value.
    EXPECT_EQ(FindInlayStoneRecord(65535 + 65536), -1);
    EXPECT_EQ(FindInlayStoneRecord(-1), -1);
}

TEST(ItemRules, SpecialKindsUpgradeClassesAndInlayLimits) {
    struct Kind {
        uint16_t id;
        int32_t kind;
    };
    // The ids sit on the edges of the rules: 11178 and 11180 have a kind while 11179 between them
    // has none, and 11184 still has kind 3 while 11185 has none. An item without a kind gives -1.
    for (const Kind& k : std::initializer_list<Kind>{{11179, -1}, {11178, 1}, {11180, 3}, {11184, 3}, {11185, -1},
                                                     {26099, 1}, {18126, 2}, {61855, 4}, {61856, -1}, {44120, 5},
                                                     {27176, 6}, {0, -1}, {65535, -1}})
        EXPECT_EQ(ItemSpecialKind(k.id), k.kind) << k.id;

    struct Upgrade {
        uint16_t id;
        int32_t cls, level;
    };
    for (const Upgrade& u : std::initializer_list<Upgrade>{{34489, 0, 0}, {34913, 1, 1}, {34481, 1, 1}, {34541, 2, 1},
                                                           {34926, 4, 2}, {34949, 7, 3}, {34463, 8, 3}, {34464, 0, 0},
                                                           {0, 0, 0}}) {
        // The start value -5 shows that the level is written in every case, also when the item has
        // no upgrade class and both results are 0.
        int32_t level = -5;
        EXPECT_EQ(ItemUpgradeClass(u.id, level), u.cls) << u.id;
        EXPECT_EQ(level, u.level) << u.id;
    }

    // No sub-kind is 0 here, not -1 as for the kind. The two numbers are independent: 27176 has
    // kind 6 and sub-kind 4, and 11178 has kind 1 and no sub-kind.
    for (auto [id, sub] : std::initializer_list<std::pair<uint16_t, int32_t>>{
             {25086, 1}, {26103, 2}, {22097, 3}, {27176, 4}, {11178, 0}})
        EXPECT_EQ(ItemSpecialSubKind(id), sub);

    for (uint16_t id : {0, 48036, 65535}) {
        // A refused lookup still clears the count, so the 7 must not survive.
        int32_t count = 7;
        EXPECT_FALSE(GetInlayLimit(id, count));
        EXPECT_EQ(count, 0);
        EXPECT_FALSE(HasInlayLimit(id));
    }
}

}  // namespace
}  // namespace qc
