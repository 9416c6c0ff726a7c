// The geometry of prepared arts: the level bands, the light-skill jump table, the local
// fighter's and the side-2 fighters' art ranges by their rules, and the art commands of
// the command bar that prepare them (taking the button's art, the ultimate move bands,
// the shortcut bar's item arts).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/random.h"
#include "battle/ai/fight_ai.h"
#include "battle/battle_fixture.h"
#include "battle/equipment_changes.h"
#include "battle/rules/art_ranges.h"
#include "battle/rules/fight_command.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "kungfu/vy_kfmanager.h"
#include "engine/archive/data_root.h"
#include "support/archive_writer.h"
#include "support/kf_table_writer.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

TEST(ArtBandTest, BandsStartAtTheirLevelsOnBothScales) {
    struct Case {
        int32_t value, scale, band;
    };
    const Case cases[] = {{0, 0, 1},   {2, 0, 1},   {3, 0, 2},   {4, 0, 2},   {5, 0, 3},   {16, 0, 4},  {17, 0, 5},
                          {64, 0, 6},  {65, 0, 7},  {128, 0, 7}, {129, 0, 8}, {9999, 0, 8}, {0, 1, 1}, {1, 1, 2},
                          {69, 1, 2},  {70, 1, 3},  {99, 1, 3},  {100, 1, 4}, {169, 1, 6}, {179, 1, 7}, {180, 1, 8},
                          {-1, 0, 8},  {-5, 1, 8}};
    for (const Case& c : cases) EXPECT_EQ(ArtBand(c.value, c.scale), c.band) << c.value << " scale " << c.scale;
}

TEST(JumpRangeTest, ClassAndLevelGiveTheRangeHalvedWhileSlowed) {
    struct Case {
        int32_t k, level;
        bool slowed;
        int32_t range;
    };
    const Case cases[] = {
        {5, 100, false, 8}, {5, 100, true, 4},  {5, 99, false, 6},  {5, 81, false, 6},  {5, 80, false, 4},
        {5, 1, false, 1},   {5, 1, true, 1},    {0, 30, false, 1},  {0, 31, false, 2},  {0, 600, false, 3},
        {0, 601, false, 0}, {0, 0, false, 0},   {1, 76, false, 4},  {2, 1, false, 2},   {2, 1, true, 1},
        {3, 76, true, 2},   {4, 61, false, 5},  {4, 61, true, 2},   {6, 50, false, 0},  {-1, 50, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JumpRangeFor(c.k, c.level, c.slowed), c.range) << "class " << c.k << " level " << c.level;
}

TEST(WeaponFitTest, ClayDollsAndUltimateArtsFitTheirWeaponClass) {
    // 15904 is a class-12 weapon by its id; 15901 counts as no weapon class.
    EXPECT_TRUE(ClayDollFitsWeapon(58603, 15901));
    EXPECT_FALSE(ClayDollFitsWeapon(58612, 15901));
    EXPECT_TRUE(ClayDollFitsWeapon(58612, 15904));
    EXPECT_TRUE(ClayDollFitsWeapon(58633, 15905));
    EXPECT_FALSE(ClayDollFitsWeapon(58636, 15905));
    EXPECT_FALSE(UltimateFitsClass(5506, 0));
    EXPECT_TRUE(UltimateFitsClass(5500, 0));
    EXPECT_FALSE(UltimateFitsClass(5501, 0));
    EXPECT_TRUE(UltimateFitsClass(5501, 12));
    EXPECT_EQ(ClayDollArt(58604), 550001);
    EXPECT_EQ(ClayDollPower(58604), 250);
    EXPECT_EQ(ClayDollArt(58635), 550901);
    EXPECT_EQ(ClayDollPower(58635), 300);
    EXPECT_EQ(ClayDollArt(58602), 0);
}

class ArtRangeTest : public BattleFixture {
protected:
    ArtRangeTest() {
        client_.Context().messageLog.Set(&notes_);
        role_.Jing = role_.JingMax = 100;
        role_.Shen = role_.ShenMax = 100;
        role_.Neili = role_.NeiliMax = 100;
        OpenCatalogue();
    }
    ~ArtRangeTest() override { client_.Context().messageLog.Set(nullptr); }
    // The martial-arts catalogue the running client makes at start-up. Its one move
    // animation (entry "0" of "dat\KKF.dat", which every move without its own entry
    // takes) has path kind 8, whose effect code is 0: the styles below are the rules'.
    void OpenCatalogue() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "dat");
        EXPECT_TRUE(WriteArchive(dir_.path() / "dat" / "KKF.dat", {{"0", BuildKkfEntry(1, 8, {KkfPageSpec{}})}}));
        catalogue_.OpenArchives(false, nullptr);
    }
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    TVy_KFManager catalogue_;
    ScopedGlobal<TVy_KFManager*> catalogueScope_{KFManager(), &catalogue_};
    TJq_Fight& Ready(uint8_t kind = 1) {
        jq_.LeaveFightMode();
        TJq_Fight& f = Enter(kind, 100);
        Human& own = f.S1(0);
        own.Present = 1;
        own.FighterId = own.CharId = kOwnId;
        own.Gauge = 43;
        own.CellY = 5, own.CellX = 6;
        own.Arrived = 1;
        f.GridSize = 20;
        for (int32_t x = 0; x <= 20; ++x)
            for (int32_t y = 0; y <= 20; ++y) f.Flags(x, y).Passable = 1;
        f.Command.CommandEntryState = 1;
        return f;
    }
    void Learn(uint16_t art, uint16_t level) {
        role_.MartialArts[role_.MartialArtCount].ArtId = art;
        role_.MartialArts[role_.MartialArtCount].Level = level;
        ++role_.MartialArtCount;
    }
    // One art on button `b`'s list, then the button is pressed.
    void Press(TJq_Fight& f, uint8_t b, int32_t art) {
        f.Button(b).EntryCount = 1;
        f.Button(b).Arts[1].ArtId = art;
        f.Command.CommandState = b;
        RunFightCommand(f, true);
    }
    NoteRecorder notes_;
};

TEST_F(ArtRangeTest, LocalRulesFixStyleReachAndArea) {
    struct Case {
        const char* what;
        uint8_t kind, command;
        int32_t doll, artId, power, costume;
        int32_t wantArt, wantPower, wantStyle, wantReach, wantArea;
    };
    const Case cases[] = {
        {"clay doll 58604, command 3", 1, 3, 58604, 380601, 10, 0, 550001, 250, 0, 8, 8},
        {"plain art, band 3 by power 5", 1, 3, 0, 380601, 5, 0, 380601, 5, 0, 3, 3},
        {"area art at power 8 stays without area", 1, 5, 0, 380601, 8, 0, 380601, 8, 0, 3, 0},
        {"area art at power 9 covers one ring", 1, 5, 0, 380601, 9, 0, 380601, 9, 0, 4, 1},
        {"wide art doubles its reach to 10 at most", 1, 5, 0, 101901, 200, 0, 101901, 200, 5, 10, 4},
        {"kind 13 role 22", 13, 5, 0, 380601, 5, 22, 380601, 100, 10, 7, 1},
        {"kind 13 role 10", 13, 5, 0, 380601, 5, 10, 380601, 100, 4, 4, 1},
        {"kind 11 role 30", 11, 5, 0, 380601, 5, 30, 380601, 100, 0, 5, 1},
        {"kind 15 fixed art", 15, 3, 0, 380601, 5, 0, 800901, 300, 5, 1, 0},
        {"art 2613 doubles to 8 at most", 1, 5, 0, 261301, 200, 0, 261301, 200, 0, 8, 1},
        {"tame hint: command 20 no area", 1, 20, 0, 380601, 50, 0, 380601, 50, 0, 6, 0},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ready(c.kind);
        Human& own = f.S1(0);
        f.ClayDollItem = c.doll;
        f.Command.PendingCommand = c.command;
        own.ArtId = c.artId;
        own.ArtPower = static_cast<int16_t>(c.power);
        own.CostumeIndex = static_cast<uint8_t>(c.costume);
        PrepareArtRange(f, false, 0);
        EXPECT_EQ(own.ArtId, c.wantArt) << c.what;
        EXPECT_EQ(own.ArtPower, c.wantPower) << c.what;
        EXPECT_EQ(own.ArtStyle, c.wantStyle) << c.what;
        EXPECT_EQ(own.AttackRange, c.wantReach) << c.what;
        EXPECT_EQ(own.ActionArea, c.wantArea) << c.what;
        if (c.doll != 0) {
            EXPECT_EQ(f.DollSavedArtId, c.artId) << c.what;
            EXPECT_EQ(f.DollSavedArtPower, c.power) << c.what;
        }
    }
}

TEST_F(ArtRangeTest, SideTwoRulesByFighterAndAction) {
    struct Case {
        const char* what;
        int32_t charId, artId, power;
        uint8_t action;
        int32_t linked;
        int32_t wantArt, wantReach, wantArea;
    };
    const Case cases[] = {
        {"44008 always uses 380601 at power 1", 44008, 100101, 200, 0, -1, 380601, 2, 0},
        {"far shooters reach 17", 44003, 100101, 10, 0, -1, 100101, 17, 0},
        {"power 60 covers a ring", 30001, 100101, 60, 0, -1, 100101, 2, 1},
        {"power 59 does not", 30001, 100101, 59, 0, -1, 100101, 2, 0},
        {"hidden weapon action covers a ring", 30001, 100101, 1, 4, -1, 100101, 2, 1},
        {"special attack with style 0 covers its reach", 30001, 100101, 180, 3, -1, 100101, 8, 8},
        {"the bound unit 38179 covers a ring", 38179, 100101, 1, 0, 2, 100101, 2, 1},
        {"38520 reaches by the level scale", 38520, 100101, 17, 0, -1, 100101, 5, 0},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ready();
        Human& h = f.S2(3);
        h.CharId = c.charId;
        h.ArtId = c.artId;
        h.ArtPower = static_cast<int16_t>(c.power);
        h.ActionState = c.action;
        h.LinkedIndex = c.linked;
        h.Name = "x";
        PrepareArtRange(f, true, 3);
        EXPECT_EQ(h.ArtId, c.wantArt) << c.what;
        EXPECT_EQ(h.AttackRange, c.wantReach) << c.what;
        EXPECT_EQ(h.ActionArea, c.wantArea) << c.what;
        if (c.charId == 44008) {
            EXPECT_EQ(h.ArtPower, 1);
            EXPECT_TRUE(h.Name.empty());
        }
        if (c.charId == 38520) {
            EXPECT_EQ(AiByte(f.AiRecords[3], kAiReach), 5);
        }
    }
}

// The fighter's level of the move's art reaches the catalogue's battle rules: arts 1915
// and 3314 of path kind 10 take style 10 from level 50 on (9 below), art 5507 of path kind
// 4 takes style 0 from level 200 on (2 below).
TEST_F(ArtRangeTest, TheFightersArtLevelTurnsTheStyleOfThreeArts) {
    EXPECT_TRUE(WriteArchive(dir_.path() / "dat" / "KKF.dat",
                             {{"0", BuildKkfEntry(1, 8, {KkfPageSpec{}})}, {"191501", BuildKkfEntry(1, 10, {KkfPageSpec{}})},
                              {"331401", BuildKkfEntry(1, 10, {KkfPageSpec{}})},
                              {"550701", BuildKkfEntry(1, 4, {KkfPageSpec{}})}}));
    catalogue_.OpenArchives(false, nullptr);
    struct Case {
        int32_t artId, power, wantStyle;
    };
    const Case cases[] = {{191501, 49, 9}, {191501, 50, 10}, {331401, 50, 10}, {550701, 199, 2}, {550701, 200, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.artId);
        SCOPED_TRACE(c.power);
        TJq_Fight& f = Ready();
        Human& h = f.S2(3);
        h.CharId = 30001;
        h.ArtId = c.artId;
        h.ArtPower = static_cast<int16_t>(c.power);
        h.Name = "x";
        PrepareArtRange(f, true, 3);
        EXPECT_EQ(h.ArtStyle, c.wantStyle);
    }
}

TEST_F(ArtRangeTest, TheArtCommandTakesTheButtonsArtAndMarksItsReach) {
    Learn(3806, 20);
    TJq_Fight& f = Ready();
    Press(f, 3, 3806);
    const Human& own = f.S1(0);
    EXPECT_EQ(own.ArtId, 380601);  // move 1 without the catalogue
    EXPECT_EQ(own.ArtPower, 20);
    EXPECT_EQ(own.AttackRange, 5);
    EXPECT_EQ(f.Command.PendingCommand, 3);
    EXPECT_EQ(f.Command.CommandEntryState, 0);
    // The reach is marked around the fighter: a cell 5 away is, 6 away is not.
    EXPECT_NE(f.Cell(6, 10).AttackMark, 0);
    EXPECT_EQ(f.Cell(6, 11).AttackMark, 0);
    EXPECT_TRUE(notes_.notes.empty());
}

// The light-skill command takes its jump range from the art placed for the light-body
// skill: its class from the catalogue (1 for an art above 9998), its level from the own
// arts, halved while item 27173 is worn; an art the catalogue lacks gives none.
TEST_F(ArtRangeTest, TheLightSkillCommandTakesItsJumpRangeFromThePlacedLightArt) {
    catalogue_.Attributes = ParseKFAtr(BuildKfAtrFile({{1305, 5.0f}, {1306, 2.4f}}));
    Learn(1305, 100);
    Learn(1306, 30);
    Learn(1307, 90);
    Learn(10001, 60);
    struct Case {
        uint16_t art;
        bool slowed;
        uint8_t range;
    } cases[] = {
        {1305, false, 8}, {1305, true, 4},   // class 5, level 100
        {1306, false, 3},                    // class 2.4 rounds to 2, level 30
        {10001, false, 3}, {10001, true, 1}, // above 9998: class 1, level 60
        {1307, false, 0},                    // not in the catalogue
        {0, false, 0},                       // nothing placed
    };
    for (const Case& c : cases) {
        role_.EquippedArts[7] = c.art;
        SlowItem().Worn = c.slowed ? 1 : 0;
        TJq_Fight& f = Ready();
        Press(f, 18, 0);
        EXPECT_EQ(f.S1(0).JumpRange, c.range) << c.art << (c.slowed ? " slowed" : "");
    }
    SlowItem() = SlowItemState{};
}

TEST_F(ArtRangeTest, AButtonWithTwoArtsOnlyOpensItsList) {
    Learn(3806, 20);
    TJq_Fight& f = Ready();
    f.Button(3).EntryCount = 2;
    f.Button(3).Arts[1].ArtId = 3806;
    f.Button(3).Arts[2].ArtId = 3807;
    f.Command.CommandState = 3;
    const int32_t art = f.S1(0).ArtId;
    RunFightCommand(f, true);
    EXPECT_EQ(f.Command.MenuLevel, 1);
    EXPECT_EQ(f.S1(0).ArtId, art);
    EXPECT_EQ(f.Command.CommandEntryState, 1);
}

TEST_F(ArtRangeTest, UltimateMovesFollowThePowerBand) {
    struct Case {
        uint16_t power;
        int32_t lo, hi;
    };
    const Case cases[] = {{185, 11, 15}, {200, 6, 10}, {100, 1, 5}};
    role_.Attr55 = 10000;  // evil aura enough for each level's cost
    for (const Case& c : cases) {
        role_.MartialArtCount = 0;
        Learn(5500, c.power);
        std::set<int32_t> moves;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            ScopedRandom random(seed);
            TJq_Fight& f = Ready();
            // The art list's entry with the own level, and inner force for its cost.
            f.Side1Count = 1;
            f.S1(0).InnerForce = 1000;
            f.Button(27).Arts[1].Level = static_cast<int16_t>(c.power);
            Press(f, 27, 5500);
            moves.insert(f.S1(0).ArtId - 550000);
        }
        EXPECT_EQ(*moves.begin(), c.lo) << c.power;
        EXPECT_EQ(*moves.rbegin(), c.hi) << c.power;
        EXPECT_EQ(moves.size(), 5u) << c.power;
    }
}

TEST_F(ArtRangeTest, ShortcutItemArtsOverrideTheArtCommand) {
    Learn(3806, 20);
    struct Case {
        uint16_t item;
        int32_t art, style, reach, area;
    };
    const Case cases[] = {{30004, 801001, 5, 8, 4}, {28267, 801001, 8, 2, 1}};
    for (const Case& c : cases) {
        TJq_Fight& f = Ready();
        f.S1(0).UseItemId = c.item;
        Press(f, 3, 3806);
        const Human& own = f.S1(0);
        EXPECT_EQ(own.ArtId, c.art) << c.item;
        EXPECT_EQ(own.ArtStyle, c.style) << c.item;
        EXPECT_EQ(own.AttackRange, c.reach) << c.item;
        EXPECT_EQ(own.ActionArea, c.area) << c.item;
    }
}

// The commands that go out as requests of their own: the sect commands by the weapon in
// hand (49/115 for sect weapons, 49/55 for the special weapons, nothing for others), and
// the bomb of fight kind 15 (155/35 with the fighter's cell) and its detonation (155/37).
TEST_F(ArtRangeTest, SectCommandsAndTheKindFifteenBombSendTheirRequests) {
    struct Case {
        const char* what;
        uint8_t kind, button;
        int16_t weapon;
        std::string want;  // empty: nothing sent
    };
    const Case cases[] = {
        {"sect weapon, command 31", 1, 31, 11180, std::string("\x31\x73\x02", 3)},
        {"special weapon, command 30", 1, 30, 15901, std::string("\x31\x37\x01", 3)},
        {"any other weapon", 1, 30, 0, ""},
        {"kind 15 bomb", 15, 3, 0, std::string("\x9B\x23\x05\x06", 4)},
        {"kind 15 detonation", 15, 4, 0, std::string("\x9B\x25", 2)},
    };
    for (const Case& c : cases) {
        SentCapture sent;
        role_.EquipSlots[6].ItemId = c.weapon;
        TJq_Fight& f = Ready(c.kind);
        f.Command.CommandState = c.button;
        RunFightCommand(f, true);
        const std::vector<ByteString> out = sent.Drain();
        if (c.want.empty()) {
            EXPECT_TRUE(out.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0].substr(0, c.want.size()), c.want) << c.what;
    }
    role_.EquipSlots[6].ItemId = 0;
}

}  // namespace
}  // namespace qc::test
