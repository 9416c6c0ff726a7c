// The fight set-up the scene supplies: the request fields of a battle request from the
// place it starts, the headquarters behind a battle's map value, and the cell files.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "scene/rud_event.h"
#include "scene/scene_fight_setup.h"
#include "scene/scene_npc_battle.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

// FillFightPlace turns a FightPlaceSource (mode, map, ground code and a fourth number) into the
// place kind and value of a request, and may change the target, which it takes by reference.
// FillFightPlaceEx takes no target but two ship arguments, which matter on some sea maps.
TEST(FightSetup, ThePlaceOfARequestFollowsTheSceneModeAndTheSeaMaps) {
    struct Case {
        const char* what;
        FightPlaceSource place;
        uint8_t optionB;
        uint8_t placeKind;
        int32_t placeValue;
        int64_t target;  // from 2001
    };
    // Place kind 7 and value 77 are marks that no place rule in the table yields, so the battle
    // mode row can show that both fields were left alone.
    const FightRequestFields before{0, 0, 0, 7, 77, 0, 0, 0};
    // Mode 1 packs map and fourth number into one value: 1001 * 100 + 6 = 100106. Mode 0 passes
    // the ground code 315 on, and mode 6 the map itself. Map 1801 wins over its mode. Option B 0
    // adds 100000000 to the target, so 2001 becomes 100002001.
    for (const Case& c : std::vector<Case>{
             {"tile map 1000", {0, 1000, 315, 0}, 1, 4, 315, 2001},
             {"scene map 1001", {1, 1001, 315, 6}, 1, 1, 100106, 2001},
             {"headquarters", {6, 9603, 0, 0}, 1, 5, 9603, 2001},
             {"battle mode keeps the place", {2, 1000, 315, 6}, 1, 7, 77, 2001},
             {"1801 in any mode", {3, 1801, 315, 6}, 1, 8, 990200, 2001},
             {"option B 0 marks the target", {0, 1000, 315, 0}, 0, 4, 315, 100002001},
         }) {
        FightRequestFields f = before;
        int64_t target = 2001;
        FillFightPlace(f, target, 1, 1, c.optionB, 1, 3, c.place, 4242);
        EXPECT_EQ(f.PlaceKind, c.placeKind) << c.what;
        EXPECT_EQ(f.PlaceValue, c.placeValue) << c.what;
        EXPECT_EQ(target, c.target) << c.what;
        EXPECT_EQ(f.Kind, 1);
        EXPECT_EQ(f.OptionB, c.optionB);
        EXPECT_EQ(f.Side1, 1);
        EXPECT_EQ(f.Side2, 3);
        EXPECT_EQ(f.Seed, 4242);
    }
    struct Sea {
        int32_t map;
        bool shipManager;
        int32_t shipState;
        uint8_t placeKind;
        int32_t placeValue;
    };
    // On 9805 and 9852 the ship state picks the value: 1 or 2 gives 990300, while 3 or -1 falls
    // back to 990200. Without a ship manager 9852 counts as land and keeps the ground code. 1801
    // stays at 990200 even in state 1.
    for (const Sea& c : std::vector<Sea>{{9805, true, 1, 8, 990300},
                                         {9805, true, 3, 8, 990200},
                                         {9805, true, -1, 8, 990200},
                                         {1801, true, 1, 8, 990200},
                                         {9851, true, 1, 4, 315},
                                         {9852, false, 1, 4, 315},
                                         {9852, true, 2, 8, 990300},
                                         {1000, true, 1, 4, 315}}) {
        FightRequestFields f;
        FillFightPlaceEx(f, 1, 1, 2, 0, 0, FightPlaceSource{0, c.map, 315, 0}, c.shipManager, c.shipState, 7);
        EXPECT_EQ(f.PlaceKind, c.placeKind) << c.map << " " << c.shipState;
        EXPECT_EQ(f.PlaceValue, c.placeValue) << c.map << " " << c.shipState;
    }
}

// The war record's opponent decides the branch: with none the place comes from the tile and the
// sides from setting 3; with one the opponent's id becomes the place value and the portrait gives
// the sides.
TEST(FightSetup, AWarEffectsRequestTakesItsSidesFromTheWarRecordAndThePortrait) {
    struct Case {
        const char* what;
        bool hunter;
        int32_t opponent;
        uint8_t setting3;
        int portraitByte;  // -1: no portrait read
        uint8_t optionB, placeKind;
        int32_t placeValue;
        uint8_t side1, side2;
        bool npcBattle;
    };
    // Setting 3 gives sides 1 and 3 when set, 0 and 0 when clear. With an opponent it no longer
    // counts: the row without a portrait has it set and still expects 0 and 1. Portrait side 1
    // faces 3, and side 2 faces 1.
    const std::vector<Case> cases = {
        {"no opponent, setting 3 set", false, 0, 1, -1, 0, 4, 77, 1, 3, false},
        {"no opponent, setting 3 clear", false, 0, 0, -1, 0, 4, 77, 0, 0, false},
        {"a hunter without opponent", true, 0, 0, -1, 2, 4, 77, 0, 0, false},
        {"opponent 2001 without portrait", false, 2001, 1, -1, 0, 3, 2001, 0, 1, true},
        {"opponent 2001, portrait side 1", false, 2001, 0, 1, 0, 3, 2001, 1, 3, true},
        {"opponent 2001, portrait side 2", false, 2001, 0, 2, 0, 3, 2001, 2, 1, true},
    };
    FightPlaceSource tile;
    tile.SceneMode = 0;
    tile.MapId = 1000;
    tile.GroundCode = 77;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRud_War war;
        war.OpponentId = c.opponent;
        war.Setting3 = c.setting3;
        std::array<WarPortrait, 2> portraits{};
        // Byte 16 of the first portrait holds the side that becomes Side1.
        if (c.portraitByte >= 0) portraits[0][16] = static_cast<uint8_t>(c.portraitByte);
        // A mark in the second portrait shows that both portraits are copied into the request, not
        // just the one the side is read from.
        portraits[1][0] = 9;
        NpcBattleRequest r;
        // A null portrait pointer means none was read: PortraitsRead stays false and the side
        // counts as 0.
        FillNpcBattleRequest(r, c.hunter, war, tile, false, -1, 1234, c.portraitByte >= 0 ? &portraits : nullptr);
        EXPECT_EQ(r.Fields.Kind, 1);
        EXPECT_EQ(r.Fields.OptionA, 1);
        EXPECT_EQ(r.Fields.OptionB, c.optionB);
        EXPECT_EQ(r.Fields.PlaceKind, c.placeKind);
        EXPECT_EQ(r.Fields.PlaceValue, c.placeValue);
        EXPECT_EQ(r.Fields.Side1, c.side1);
        EXPECT_EQ(r.Fields.Side2, c.side2);
        EXPECT_EQ(r.Fields.Seed, 1234);
        EXPECT_EQ(r.NpcBattle, c.npcBattle);
        EXPECT_EQ(r.PortraitsRead, c.portraitByte >= 0);
        if (c.portraitByte >= 0) {
            EXPECT_EQ(r.Portraits[1][0], 9);
        }
    }
    // At sea the place is the sea battle until the war record names an opponent.
    FightPlaceSource sea;
    sea.SceneMode = 0;
    sea.MapId = 1801;
    NpcBattleRequest r;
    TRud_War war;
    FillNpcBattleRequest(r, false, war, sea, false, -1, 0, nullptr);
    EXPECT_EQ(r.Fields.PlaceKind, 8);
    EXPECT_EQ(r.Fields.PlaceValue, 990200);
}

TEST(FightSetup, HeadquartersBattlesAndTheirCellFiles) {
    // Two ranges lead to the same maps by their last digit: 999903 gives 9603 and 999914 gives
    // 9604. Past 999915, or for a map id passed in directly, the answer is 0.
    EXPECT_EQ(HeadquartersFightMap(999914), 9604);
    EXPECT_EQ(HeadquartersFightMap(999911), 9601);
    EXPECT_EQ(HeadquartersFightMap(999903), 9603);
    EXPECT_EQ(HeadquartersFightMap(999915), 9605);
    EXPECT_EQ(HeadquartersFightMap(999916), 0);
    EXPECT_EQ(HeadquartersFightMap(9604), 0);
    // Kind 15 at 999914 reads the bomb file numbered 9604 mod 9600.
    EXPECT_EQ(FightCellFileName(true, HeadquartersFightMap(999914) % 9600), "\\dat\\Bomb4.dat");
    EXPECT_EQ(FightCellFileName(false, 1), "\\dat\\NpcRace1.dat");

    // A record is four bytes, starting with kind, X and Y. Record 2999 fills bytes 11996 to 11999,
    // so it checks that the last one is read too.
    std::string cells(kFightCellFileSize, '\0');
    cells.replace(0, 4, std::string("\x05\x0A\x0B\x63", 4));
    // The explicit length 4 keeps the zero bytes, at which a plain literal would end. FF and FB
    // must come back as 255 and 251, so the bytes are read unsigned.
    cells.replace(4 * 2999, 4, std::string("\xFF\xFB\x00\x00", 4));
    cells.replace(4 * 7, 4, std::string("\x00\x01\x02\x03", 4));  // kind 0: empty
    const std::vector<FightCellPiece> pieces = ParseFightCells(cells);
    // Empty records are dropped and the rest close up in file order, so record 2999 becomes piece
    // 1.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].Kind, 5);
    EXPECT_EQ(pieces[0].X, 10);
    EXPECT_EQ(pieces[0].Y, 11);
    EXPECT_EQ(pieces[1].Kind, 255);
    EXPECT_EQ(pieces[1].X, 251);
    // A file one record short or one byte long is refused whole; no pieces are taken from the part
    // that could be read.
    EXPECT_TRUE(ParseFightCells(cells.substr(0, 11996)).empty());
    EXPECT_TRUE(ParseFightCells(cells + "x").empty());

    TempDir dir;
    // Both guards must be made before SetDataRoots, while the old roots can still be saved for the
    // tests that follow.
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "dat");
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // LoadFightCells opens the file.
    std::ofstream(dir.path() / "dat" / "Bomb4.dat", std::ios::binary) << cells;
    std::ofstream(dir.path() / "dat" / "NpcRace2.dat", std::ios::binary) << cells.substr(0, 8000);
    EXPECT_EQ(LoadFightCells(true, 4).size(), 2u);
    std::vector<std::string> lines;
    const LogSink before = SetLogSink([&lines](LogLevel, std::string_view l) { lines.emplace_back(l); });
    EXPECT_TRUE(LoadFightCells(false, 2).empty());
    EXPECT_TRUE(LoadFightCells(false, 3).empty()) << "a missing file places nothing, silently";
    // The sink holds a reference to the local lines, so the old one goes back before the ASSERT
    // below, which leaves the function when it fails.
    SetLogSink(before);
    // One line for two failed loads: the file cut to 8000 bytes is logged, the missing one is not.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("NpcRace2"), std::string::npos);
}

}  // namespace
}  // namespace qc::test
