#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "scene/ground_fixture.h"
#include "support/converted_messages.h"

namespace qc::test {
namespace {

// A 10 x 8 map of grass with a few distinct cells, objects in every list and block bits.
TileMap SmallMap() {
    TileMap m(10, 8);
    m.stepX = 3;
    m.stepY = -2;
    m.Cell(0, 0) = {4, 1, 0, 0, 0};
    m.Cell(9, 7) = {80, 0, 0, 5, 7};
    m.Cell(3, 2) = {44, 0, 1, 0, 0};
    m.lists[0] = {{3290, 2, 2}};
    m.lists[1] = {{10, 4, 4}, {11, 5, 5}};
    m.lists[3] = {{12, 1, 1}};
    m.Block(0, 0);
    m.Block(9, 5);
    m.Block(29, 23);
    return m;
}

using GroundLoadTest = GroundTest;

TEST_F(GroundLoadTest, LoadsCellsListsBlockBitsAndSteps) {
    AddMap("9001", SmallMap());
    AddSea("9001", SeaGrid({{0, 0}, {9, 5}}));
    WriteData();
    TRud_Draw& g = Ground();
    ASSERT_TRUE(g.LoadGround("9001"));
    EXPECT_EQ(g.MapWidth, 10);
    EXPECT_EQ(g.MapHeight, 8);
    EXPECT_EQ(g.WaterStepX, 3);
    EXPECT_EQ(g.WaterStepY, -2);
    EXPECT_EQ(g.CellByte(0, 0, 0), 4);
    EXPECT_EQ(g.CellByte(0, 0, 1), 1);
    EXPECT_EQ(g.CellByte(9, 7, 0), 80);
    EXPECT_EQ(g.CellByte(9, 7, 3), 5);
    EXPECT_EQ(g.CellByte(9, 7, 4), 7);
    EXPECT_EQ(g.CellByte(3, 2, 2), 1);
    EXPECT_EQ(g.CellByte(1, 1, 0), 44);
    EXPECT_EQ(g.List(TRud_Draw::kGroundList).size(), 1u);
    ASSERT_EQ(g.List(TRud_Draw::kStandingList).size(), 2u);
    EXPECT_EQ(g.List(TRud_Draw::kStandingList)[1].Id, 11u);
    EXPECT_EQ(g.List(TRud_Draw::kStandingList)[1].Column, 5);
    EXPECT_TRUE(g.List(TRud_Draw::kUpperList).empty());
    EXPECT_EQ(g.List(TRud_Draw::kTopList).size(), 1u);
    // Block grid: MSB first, byte (u div 8) x 1,441 + v.
    EXPECT_EQ(g.BlockGridBytes()[0], 0x80);
    EXPECT_EQ(g.BlockGridBytes()[1441 + 5], 0x40);
    EXPECT_TRUE(g.IsCellBlocked(0, 0));
    EXPECT_TRUE(g.IsCellBlocked(9, 5));
    EXPECT_FALSE(g.IsCellBlocked(8, 5));
    EXPECT_FALSE(g.IsCellBlocked(9, 4));
    // Sea grid: LSB first, byte (c div 8) x 480 + r.
    EXPECT_EQ(g.SeaGridBytes()[0], 0x01);
    EXPECT_EQ(g.SeaGridBytes()[485], 0x02);
    EXPECT_TRUE(g.IsSeaCell(0, 0));
    EXPECT_TRUE(g.IsSeaCell(9 * 48 + 47, 5 * 48 + 47));
    EXPECT_FALSE(g.IsSeaCell(8 * 48, 5 * 48));
}

TEST_F(GroundLoadTest, QueriesAnswerOutsideTheGrid) {
    AddMap("9001", SmallMap());
    WriteData();
    TRud_Draw& g = Ground();
    // Before any load every sub-cell is blocked and the sea grid reads land.
    EXPECT_TRUE(g.IsCellBlocked(0, 0));
    EXPECT_FALSE(g.IsSeaCell(0, 0));
    ASSERT_TRUE(g.LoadGround("9001"));
    EXPECT_TRUE(g.IsCellBlocked(-1, 0));
    EXPECT_TRUE(g.IsCellBlocked(0, -1));
    EXPECT_TRUE(g.IsCellBlocked(30, 0));
    EXPECT_TRUE(g.IsCellBlocked(0, 24));
    EXPECT_TRUE(g.IsCellBlocked(29, 23));  // the last sub-cell reads its bit
    g.SetCellBlocked(29 * 16, 23 * 16, false);
    EXPECT_FALSE(g.IsCellBlocked(29, 23));
    g.SetCellBlocked(-5, 0, true);  // outside: nothing happens
    g.SetCellBlocked(30 * 16, 0, true);
    EXPECT_TRUE(g.IsSeaCell(-1, 100));
    EXPECT_TRUE(g.IsSeaCell(100, -1));
    // Beyond the 640 x 480 grid: sea, as for negative positions, never a read past it.
    EXPECT_TRUE(g.IsSeaCell(640 * 48, 0));
    EXPECT_TRUE(g.IsSeaCell(0, 480 * 48));
    EXPECT_TRUE(g.IsSeaCell(INT32_MAX, INT32_MAX));
    // Inside the grid but beyond the map the grid bit is read.
    EXPECT_FALSE(g.IsSeaCell(600 * 48, 400 * 48));
}

TEST_F(GroundLoadTest, AliasesAndMapKinds) {
    struct Case {
        const char* id;
        const char* aliased;
    };
    const Case cases[] = {{"9853", "9120"}, {"9856", "9120"}, {"9140", "9122"}, {"9141", "9122"}, {"6457", "1000"},
                          {"8201", "9501"}, {"9302", "9103"}, {"9301", "9104"}, {"9512", "9501"}, {"9599", "9501"},
                          {"9001", "9001"}, {"1000", "1000"}, {"95", "9501"}};
    for (const Case& c : cases) EXPECT_EQ(TRud_Draw::AliasMapId(c.id), c.aliased) << c.id;
    EXPECT_TRUE(TRud_Draw::IsSeaCoastId("9801"));
    EXPECT_TRUE(TRud_Draw::IsSeaCoastId("9120"));
    EXPECT_TRUE(TRud_Draw::IsSeaCoastId("9316"));
    EXPECT_FALSE(TRud_Draw::IsSeaCoastId("9317"));
    EXPECT_FALSE(TRud_Draw::IsSeaCoastId("1000"));
    EXPECT_TRUE(TRud_Draw::IsFlowingGroundId("9130"));
    EXPECT_TRUE(TRud_Draw::IsFlowingGroundId("9306"));
    EXPECT_TRUE(TRud_Draw::IsFlowingGroundId("93125"));  // first four characters
    EXPECT_FALSE(TRud_Draw::IsFlowingGroundId("9135"));
}

TEST_F(GroundLoadTest, AliasedMapsTakeTheirSeaGridFromTheOwnId) {
    TileMap m9120(4, 4, 80);
    TileMap m9501(5, 5);
    TileMap m9114(6, 6);
    AddMap("9120", m9120);
    AddMap("9501", m9501);
    AddMap("9114", m9114);
    AddSea("9853", SeaGrid({{1, 1}}));
    AddSea("9512", SeaGrid({{2, 2}}));
    AddSea("9114", SeaGrid({{3, 3}}));
    AddSea("9120", SeaGrid({{0, 0}}));
    WriteData();
    TRud_Draw& g = Ground();
    ASSERT_TRUE(g.LoadGround("9853"));
    EXPECT_EQ(g.MapWidth, 4);
    EXPECT_TRUE(g.SeaCoast);
    EXPECT_TRUE(g.IsSeaCell(48, 48));
    EXPECT_FALSE(g.IsSeaCell(0, 0));
    ASSERT_TRUE(g.LoadGround("9512"));
    EXPECT_EQ(g.MapWidth, 5);
    EXPECT_FALSE(g.SeaCoast);
    EXPECT_TRUE(g.IsSeaCell(96, 96));
    EXPECT_FALSE(g.IsSeaCell(48, 48));
    ASSERT_TRUE(g.LoadGround("9115"));
    EXPECT_EQ(g.MapWidth, 6);
    EXPECT_TRUE(g.IsSeaCell(144, 144));
}

TEST_F(GroundLoadTest, MapThousandOpensItsFixedPassagesAlsoAs6457) {
    TileMap m(210, 50);
    for (int u = 0; u < 630; ++u)
        for (int v = 0; v < 150; ++v) m.Block(u, v);
    AddMap("1000", m);
    AddSea("6457", SeaGrid({{7, 7}}));
    WriteData();
    TRud_Draw& g = Ground();
    ASSERT_TRUE(g.LoadGround("6457"));
    EXPECT_TRUE(g.IsSeaCell(7 * 48, 7 * 48));
    EXPECT_FALSE(g.IsCellBlocked(9624 / 16, 2011 / 16));
    EXPECT_FALSE(g.IsCellBlocked(9305 / 16, 2200 / 16));
    EXPECT_TRUE(g.IsCellBlocked(9624 / 16 + 1, 2011 / 16));
}

// Every count and size is checked before anything is written: a map that does not fit is
// a failed load and the previous ground stays whole.
TEST_F(GroundLoadTest, EntriesThatDoNotFitFailAndKeepThePreviousGround) {
    AddMap("9001", SmallMap());
    const std::string good = TileMapEntry(SmallMap());
    auto withWord = [&](size_t at, uint32_t v, int bytes) {
        std::string s = good;
        for (int i = 0; i < bytes; ++i) s[at + size_t(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    const size_t listAt = 6 + 10 * 8 * 5;
    TileMap wide(641, 1);
    TileMap tall(1, 481);
    struct Case {
        const char* id;
        std::string packed;
    };
    std::string overLong = LzssLiterals(good);
    overLong[4] = static_cast<char>(overLong[4] + 1);  // header promises one byte more
    const std::vector<Case> cases = {
        {"9101", LzssLiterals(TileMapEntry(wide))},
        {"9102", LzssLiterals(TileMapEntry(tall))},
        {"9103", LzssLiterals(withWord(listAt, 3601, 4))},       // ground list above 3,600
        {"9104", LzssLiterals(withWord(listAt, 3000, 4))},       // count past the bytes left
        {"9105", LzssLiterals(good.substr(0, good.size() - 1))}, // block image one byte short
        {"9106", LzssLiterals(good.substr(0, 5))},               // header cut
        {"9108", LzssLiterals(withWord(0, 11, 2))},              // wider than its bytes
        {"9109", LzssLiterals(good.substr(0, good.size() - 1))}, // also short of its header
    };
    for (const Case& c : cases) AddRawMap(c.id, c.packed);
    // The 9109 entry's header promises the whole map: an expansion that falls short.
    maps_["9109"][4] = overLong[4];
    AddRawMap("9107", overLong);
    WriteData();
    TRud_Draw& g = Ground();
    ASSERT_TRUE(g.LoadGround("9001"));
    for (const Case& c : cases) {
        EXPECT_FALSE(g.LoadGround(c.id)) << c.id;
        EXPECT_EQ(g.MapWidth, 10) << c.id;
        EXPECT_EQ(g.MapHeight, 8) << c.id;
        EXPECT_EQ(g.CellByte(9, 7, 0), 80) << c.id;
        EXPECT_EQ(g.List(TRud_Draw::kStandingList).size(), 2u) << c.id;
        EXPECT_TRUE(g.IsCellBlocked(9, 5)) << c.id;
    }
    EXPECT_FALSE(g.LoadGround("9999"));  // no archive holds it
    EXPECT_EQ(g.MapWidth, 10);
    // An expansion shorter than its header's size is reported and the load goes on with
    // what it gave, which here is the whole map.
    ConvertedMessages shown;
    EXPECT_TRUE(g.LoadGround("9107"));
    EXPECT_EQ(shown.texts, (std::vector<ByteString>{"express error"}));
    EXPECT_EQ(g.MapWidth, 10);
}

TEST_F(GroundLoadTest, FullSizeMapLoads) {
    TileMap m(640, 480);
    for (auto& list : m.lists)
        for (int i = 0; i < 3600; ++i) list.push_back({uint32_t(i % 500), i % 640, i % 480});
    m.Block(1927, 1440);
    AddMap("9002", m);
    WriteData();
    TRud_Draw& g = Ground();
    ASSERT_TRUE(g.LoadGround("9002"));
    EXPECT_EQ(g.MapWidth, 640);
    EXPECT_EQ(g.List(TRud_Draw::kTopList).size(), 3600u);
    EXPECT_FALSE(g.IsCellBlocked(1919, 1439));
    EXPECT_EQ(g.BlockGridBytes()[TRud_Draw::kBlockGridBytes - 1], 0x01);
}

TEST_F(GroundLoadTest, SeaGridOfMap9857ComesFromItsFile) {
    AddMap("9857", TileMap(4, 4));
    WriteData();
    {
        // Missing file: the load ends there and the rest of the ground is not loaded (the
        // ground held before stays whole, here none).
        TRud_Draw& g = Ground();
        EXPECT_FALSE(g.LoadGround("9857"));
        EXPECT_EQ(g.MapWidth, 0);
        EXPECT_FALSE(g.IsSeaCell(0, 0));
    }
    std::string sbk(38400, '\xFF');
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / "9857.sbk", sbk));
    TRud_Draw& g = Ground();
    ASSERT_TRUE(g.LoadGround("9857"));
    EXPECT_TRUE(g.IsSeaCell(0, 0));
    EXPECT_EQ(g.SeaGridBytes()[8736], 0);
    for (int i = 9216; i <= 9219; ++i) EXPECT_EQ(g.SeaGridBytes()[i], 0) << i;
    EXPECT_EQ(g.SeaGridBytes()[9220], 0xFF);
    // Cells 152-159 of rows 96-99 are land: byte 19 x 480 + 96 = 9216.
    EXPECT_FALSE(g.IsSeaCell(152 * 48, 96 * 48));
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / "9857.sbk", std::string(38401, '\x01')));
    EXPECT_FALSE(g.LoadGround("9857"));  // longer than the grid: refused
    EXPECT_TRUE(g.IsSeaCell(0, 0));
}

TEST_F(GroundLoadTest, OverlongSeaEntryFailsTheLoad) {
    AddMap("9001", SmallMap());
    AddSea("9001", std::string(38401, '\0'));
    WriteData();
    EXPECT_FALSE(Ground().LoadGround("9001"));
    EXPECT_EQ(Ground().MapWidth, 0);
}

TEST_F(GroundLoadTest, ZoneSpots) {
    WriteData();
    TRud_Draw& g = Ground();
    struct Case {
        int32_t map, x, y, wantX, wantY;
    };
    const Case cases[] = {
        {1000, 100, 100, 25 * 48, 21 * 48},
        {1000, 2111, 100, 2111, 100},     // on the right edge of zone 0: no zone
        {1000, 100, 1919, 100, 1919},
        {1000, 12814, 9598, 230 * 48, 178 * 48},
        {1000, 12814, 9599, 12814, 9599},
        {1000, 12815, 100, 12815, 100},
        {6000, 3 * 2112 + 5, 1920 + 5, 157 * 48, 58 * 48},
        {5000, 3 * 2112 + 5, 1920 + 5, 153 * 48, 57 * 48},
        {1001, 100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y;
        g.RelocateToZoneSpot(c.map, x, y);
        EXPECT_EQ(x, c.wantX) << c.map << " " << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.map << " " << c.x << "," << c.y;
    }
}

TEST_F(GroundLoadTest, BattleGroundCode) {
    TileMap m(30, 30);  // all grass (group 2)
    m.lists[0] = {{3290, 11, 11}};
    AddMap("9001", m);
    TileMap plain(30, 30);
    AddMap("9002", plain);
    TileMap mixed(30, 30);
    for (int c = 0; c < 30; ++c)
        for (int r = 0; r < 30; ++r) mixed.Cell(c, r)[0] = (c + r) % 2 == 0 ? 44 : 60;
    for (int r = 8; r <= 12; ++r) mixed.Cell(10, r)[0] = 80;  // water W = 5
    mixed.Cell(10, 4)[3] = 4;                                 // mountains M = 1
    AddMap("9003", mixed);
    WriteData();
    TRud_Draw& g = Ground();
    ASSERT_TRUE(g.LoadGround("9001"));
    g.ComputeBattleGround(10 * 48 + 1, 10 * 48 + 1, 0);  // reference cell (11, 11)
    EXPECT_EQ(g.BattleGroundCode, 11314);
    g.ComputeBattleGround(10 * 48 + 1, 10 * 48 + 1, 3);
    EXPECT_EQ(g.BattleGroundCode, 10314);
    g.ComputeBattleGround(20 * 48, 20 * 48, 5);  // landmark not next to (20, 20)
    EXPECT_EQ(g.BattleGroundCode, 11002);
    ASSERT_TRUE(g.LoadGround("9002"));
    g.ComputeBattleGround(0, 0, 1);  // corner: 36 grass cells of the 121, no group above 60 %
    EXPECT_EQ(g.BattleGroundCode, 10001);
    ASSERT_TRUE(g.LoadGround("9003"));
    g.ComputeBattleGround(10 * 48, 10 * 48, 4);  // W 5 > M 1: 200; no group above 60 %: 1
    EXPECT_EQ(g.BattleGroundCode, 10201);
}

}  // namespace
}  // namespace qc::test
