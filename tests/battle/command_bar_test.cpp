// The command bar's buttons: the layout files (own, shipped, defaults; another
// character's file; damaged files) and the file written back, the buttons a battle
// offers, and the art lists built from the prepared arts and the weapon.
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <string>

#include "base/globals.h"
#include "battle/battle_fixture.h"
#include "base/errors.h"
#include "battle/rules/command_bar.h"
#include "battle/rules/fight_command.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/command_bar_draw.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "support/log_lines.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string Layout(std::initializer_list<std::pair<int32_t, int32_t>> records) {
    ByteString s;
    for (auto [x, y] : records) {
        BattlePut(s, static_cast<uint32_t>(x), 4);
        BattlePut(s, static_cast<uint32_t>(y), 4);
    }
    return s;
}

class CommandBarTest : public BattleFixture {
protected:
    static constexpr int32_t kRole = 77;
    CommandBarTest() { fs::create_directories(dir_.path() / "prlfile"), fs::create_directories(dir_.path() / "FightDat"); }
    void Write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / name, bytes));
    }
    std::string OwnFile() { return platform::ReadWholeFile(dir_.path() / "prlfile" / "Btn77.prl").value_or("<none>"); }
    TJq_Fight& Fight() {
        TJq_Fight& f = Enter();
        f.S1(0).FighterId = kOwnId;
        return f;
    }
    void Load(TJq_Fight& f) { LoadButtonLayout(f, dir_.path(), kRole, kOwnId); }
    TempDir dir_;
};

// A display entry shows its face (its flash pictures) unless it fell, or it is another
// fighter seen wearing a mask of kind 1; the own character always does.
TEST_F(CommandBarTest, AFighterIsUnmaskedUnlessFallenOrVisiblyMaskedByKindOne) {
    struct Case {
        const char* what;
        int32_t charId;
        uint8_t fallen, hidden, maskKind;
        bool unmasked;
    };
    const Case cases[] = {
        {"plain", 500, 0, 0, 0, true},          {"mask kind 1", 500, 0, 0, 1, false},
        {"mask kind 2", 500, 0, 0, 2, true},    {"hidden, mask kind 1", 500, 0, 1, 1, true},
        {"fallen", 500, 1, 0, 0, false},        {"own, mask kind 1", kOwnId, 0, 0, 1, true},
        {"own, fallen", kOwnId, 1, 0, 0, false},
    };
    TJq_Fight& f = Fight();
    for (const Case& c : cases) {
        Human& d = f.Display(3);
        d.CharId = c.charId;
        d.Fallen = c.fallen;
        d.Hidden = c.hidden;
        d.MaskKind = c.maskKind;
        EXPECT_EQ(IsFighterUnmasked(f, 3), c.unmasked) << c.what;
    }
}

TEST_F(CommandBarTest, WithoutAnyFileTheDefaultsApplyAndTheOwnFileIsWritten) {
    TJq_Fight& f = Fight();
    f.S1(0).FighterId = 999;  // record 0 of the new file is the local fighter's id
    Load(f);
    const std::pair<int32_t, int32_t> want[] = {{22, 30}, {23, 70}, {25, 150}, {26, 15}, {30, 50}, {33, 182}, {34, 700}};
    for (auto [n, x] : want) EXPECT_EQ(f.Button(n).X, x) << n;
    EXPECT_EQ(f.Button(22).Y, 400);
    EXPECT_EQ(f.Button(26).Y, 440);
    EXPECT_EQ(f.Button(30).Y, 15);
    EXPECT_EQ(f.Button(34).Y, 370);
    EXPECT_EQ(f.Button(3).X, 0);
    const std::string file = OwnFile();
    ASSERT_EQ(file.size(), 35u * 8);
    EXPECT_EQ(file.substr(0, 4), std::string("\xE7\x03\x00\x00", 4));
    EXPECT_EQ(file.substr(22 * 8, 8), std::string("\x1E\x00\x00\x00\x90\x01\x00\x00", 8));  // (30, 400)
}

TEST_F(CommandBarTest, TheOwnFileGivesEveryPlaceAndKeepsItsSectBarsUnlessAllAreZero) {
    struct Case {
        const char* what;
        int32_t x22;
        int32_t want22;
    };
    const Case cases[] = {{"placed sect bars stay", 5, 5}, {"all zero take the defaults", 0, 30}};
    for (const Case& c : cases) {
        Write("prlfile/Btn77.prl", Layout({{kOwnId, 0}, {0, 0}, {0, 0}, {300, 520}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                           {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                           {0, 0}, {0, 0}, {0, 0}, {c.x22, 1}, {c.x22 ? 6 : 0, 1}, {c.x22 ? 7 : 0, 1},
                                           {c.x22 ? 8 : 0, 1}, {9, 9}}));
        TJq_Fight& f = Fight();
        Load(f);
        EXPECT_EQ(f.Button(3).X, 300) << c.what;
        EXPECT_EQ(f.Button(3).Y, 520) << c.what;
        EXPECT_EQ(f.Button(22).X, c.want22) << c.what;
        EXPECT_EQ(f.Button(26).X, c.x22 ? 9 : 15) << c.what;
        // Its own file is not written again.
        EXPECT_EQ(OwnFile().size(), 27u * 8) << c.what;
        jq_.LeaveFightMode();
    }
}

TEST_F(CommandBarTest, AnotherCharactersLayoutIsReadOnlyToItsOwner) {
    Write("FightDat/Button.dat", Layout({{5555, 0}, {0, 0}, {0, 0}, {300, 520}}));
    TJq_Fight& f = Fight();
    Load(f);
    EXPECT_EQ(f.Button(0).X, 5555);
    EXPECT_EQ(f.Button(3).X, 0);
    EXPECT_EQ(f.Button(22).X, 30);
    EXPECT_EQ(f.Button(26).X, 15);
    EXPECT_EQ(f.Button(34).X, 700);
    EXPECT_EQ(OwnFile().size(), 35u * 8);
}

TEST_F(CommandBarTest, TheShippedDefinitionFillsAForeignLayoutAndADamagedOneIsReported) {
    struct Case {
        const char* what;
        std::string define;
        int32_t want3;
        int reported;
    };
    const Case cases[] = {
        {"whole", Layout({{1, 1}, {0, 0}, {0, 0}, {410, 555}}), 410, 0},
        {"cut after button 3", Layout({{1, 1}, {0, 0}, {0, 0}, {410, 555}}) + std::string("\x01\x02", 2), 410, 1},
        {"too long", std::string(36 * 8, '\0'), 0, 1},
    };
    for (const Case& c : cases) {
        Write("FightDat/BtDefine.dat", c.define);
        TJq_Fight& f = Fight();
        LogLines log;
        Load(f);
        EXPECT_EQ(f.Button(3).X, c.want3) << c.what;
        EXPECT_EQ(log.Count("BtDefine.dat Error"), c.reported) << c.what;
        EXPECT_EQ(f.Button(30).X, 50) << c.what;  // still placed by default
        fs::remove(dir_.path() / "prlfile" / "Btn77.prl");
        jq_.LeaveFightMode();
    }
}

TEST_F(CommandBarTest, SavingReplacesTheFileWithTheCurrentPlaces) {
    TJq_Fight& f = Fight();
    Load(f);
    f.Button(5).X = 123, f.Button(5).Y = -4;
    ASSERT_TRUE(SaveButtonLayout(f, dir_.path(), kRole));
    const std::string file = OwnFile();
    ASSERT_EQ(file.size(), 35u * 8);
    EXPECT_EQ(file.substr(5 * 8, 8), std::string("\x7B\x00\x00\x00\xFC\xFF\xFF\xFF", 8));
    // Read back, the moved button keeps its place.
    jq_.LeaveFightMode();
    TJq_Fight& g = Fight();
    Load(g);
    EXPECT_EQ(g.Button(5).X, 123);
    EXPECT_EQ(g.Button(5).Y, -4);
}

TEST_F(CommandBarTest, ArtListsFollowThePreparedSlotsAndTheWeapon) {
    role_.EquippedArts = {};
    role_.EquippedArts[6] = 3806;   // slot 6: button 19, listed with no weapon class
    role_.EquippedArts[11] = 3806;  // slot 11: button 3
    role_.EquippedArts[2] = 3806;   // slot 2 needs class 12: not listed
    role_.EquippedArts[4] = 5500;   // an ultimate art that fits no weapon: button 27
    role_.EquippedArts[5] = 1000;   // internal art: button 17 shows 7 rows
    role_.EquippedArts[8] = 1101;   // poison
    role_.EquippedArts[9] = 1101;   // medicine, the same art
    TJq_Fight& f = Fight();
    BuildCommandArtLists(f);
    EXPECT_EQ(f.Button(3).EntryCount, 1);
    EXPECT_EQ(f.Button(3).Arts[1].ArtId, 3806);
    EXPECT_EQ(f.Button(19).EntryCount, 1);
    EXPECT_EQ(f.Button(27).EntryCount, 1);
    EXPECT_EQ(f.Button(27).Arts[1].ArtId, 5500);
    EXPECT_EQ(f.Button(17).EntryCount, 7);
    EXPECT_EQ(f.Button(5).EntryCount, 1);
    EXPECT_EQ(f.Button(6).EntryCount, 1);
    EXPECT_EQ(f.Button(21).EntryCount, 10);
    EXPECT_EQ(f.ArtListsChanged, 1);

    // An art prepared twice for one button is listed once.
    role_.EquippedArts[0] = 0;
    role_.EquippedArts[6] = 0;
    role_.EquippedArts[3] = 0;
    role_.EquippedArts[11] = 3806;
    role_.EquippedArts[1] = 0;
    BuildCommandArtLists(f);
    EXPECT_EQ(f.Button(3).EntryCount, 1);
}

TEST_F(CommandBarTest, KindTenBarsTheArtsOfOtherSects) {
    struct Case {
        int32_t art, sect;
        bool barred;
    };
    const Case cases[] = {{1901, 19, false}, {1001, 19, true},  {1001, 12, true}, {1201, 12, false},
                          {1201, 15, true},  {1501, 15, false}, {3601, 32, true}, {3201, 32, false},
                          {1001, 7, false},  {2601, 26, false}, {2601, 12, true}};
    TJq_Fight& f = Fight();
    f.FightKind = 10;
    for (const Case& c : cases) EXPECT_EQ(IsArtBarredInKind10(f, c.art, c.sect), c.barred) << c.art << " sect " << c.sect;
    f.FightKind = 1;
    EXPECT_FALSE(IsArtBarredInKind10(f, 1001, 19));
}

TEST_F(CommandBarTest, TheBattleDecidesWhichButtonsAreOffered) {
    ScopedGlobal<std::string> root{DataRoot(), dir_.path().string() + "/"};
    struct Case {
        uint8_t kind;
        std::vector<int32_t> on, off;
        int32_t warMap = 7;
    };
    const Case cases[] = {
        {1, {1, 2, 3, 4, 5, 9, 10, 12, 20}, {8, 11, 21, 22, 26, 27, 28, 30, 34}},
        // War map 211400 keeps only the move and the system menu (the control bar's
        // battle flag, which would close those too, is never set).
        {14, {1, 14}, {2, 7, 13, 15, 21, 27}, 211400},
        {14, {1, 2, 13, 14, 20}, {8, 11, 21}},
        {11, {1, 2, 3, 4, 6, 9}, {5, 7, 8, 10, 13, 15, 21, 27}},
        {15, {1, 2, 3, 4, 10, 14}, {5, 9, 11, 13, 15, 21}},
        {26, {34}, {}},
        {25, {3, 7}, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Fight();
        f.FightKind = c.kind;
        f.WarMapId = c.warMap;
        InitFightCommandButtons(f);
        for (int32_t n : c.on) EXPECT_EQ(f.Button(n).Present, 1) << "kind " << int(c.kind) << " button " << n;
        for (int32_t n : c.off) EXPECT_EQ(f.Button(n).Present, 0) << "kind " << int(c.kind) << " button " << n;
        jq_.LeaveFightMode();
    }
    TJq_Fight& f = Fight();
    f.FightKind = 15;
    InitFightCommandButtons(f);
    EXPECT_EQ(f.Button(3).Caption, ByteString("放置炸弹(S)"));
    f.FightKind = 1;
    InitFightCommandButtons(f);
    EXPECT_EQ(f.Button(3).Caption, ByteString("特殊攻击(S)"));
    EXPECT_EQ(f.Button(27).Caption, ByteString("绝学(F)"));
}

// Buttons 30 to 33 (the weapon's moves 1 to 4) are offered when the own weapon record of
// the weapon in hand (the server's event 50/74 for the special weapons 15901-15906,
// 50/105 for the attribute weapons) has that move among its two attribute kinds; another
// weapon key, another weapon or no record offers none.
TEST_F(CommandBarTest, TheWeaponMovesComeFromTheOwnWeaponRecords) {
    ScopedGlobal<std::string> root{DataRoot(), dir_.path().string() + "/"};
    // A record: key, owner, then (first kind) name index and flags, or (second kind) the
    // item id and flags; then attribute A kind and value, B kind and value; the rest 0.
    auto record = [](bool special, uint16_t key, uint8_t a, uint8_t b) {
        ByteString r;
        BattlePut(r, key, 2), BattlePut(r, kOwnId, 4);
        if (special) r += {1, 0};
        else BattlePut(r, 12182, 2), r.push_back(0);
        r += {static_cast<char>(a), 5, static_cast<char>(b), 5};
        r.resize(special ? 24 : 25, '\0');
        return r;
    };
    Send(50, ByteString(1, 74) + record(true, 777, 2, 4));
    Send(50, ByteString(1, static_cast<char>(105)) + record(false, 888, 1, 9));
    struct Case {
        int16_t weapon, key;
        std::vector<int32_t> on;
    } cases[] = {
        {15903, 777, {31, 33}},  // moves 2 and 4
        {15903, 778, {}},        // another key
        {12182, 888, {30}},      // move 1 (kind 9 is no move)
        {12182, 777, {}},        // the special record does not serve an attribute weapon
        {11001, 777, {}},        // a weapon without moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weapon << "/" << c.key);
        role_.EquipSlots[6].ItemId = c.weapon;
        role_.EquipSlots[6].Variant = c.key;
        TJq_Fight& f = Fight();
        f.FightKind = 1;
        InitFightCommandButtons(f);
        for (int32_t n = 30; n <= 33; ++n)
            EXPECT_EQ(f.Button(n).Present, std::count(c.on.begin(), c.on.end(), n) ? 1 : 0) << "button " << n;
        jq_.LeaveFightMode();
    }
    role_.EquipSlots[6] = TEquipSlot{};
}

TEST_F(CommandBarTest, ButtonsAreHitInsideTheirCircleAndTheSectBarInsideItsRectangle) {
    TJq_Fight& f = Fight();
    f.Button(3).Present = 1, f.Button(3).X = 100, f.Button(3).Y = 200;  // centre (124, 224)
    f.Button(26).Present = 1, f.Button(26).X = 15, f.Button(26).Y = 440;
    struct Case {
        int32_t n, x, y;
        bool over;
    };
    const Case cases[] = {
        {3, 124, 224, true},  {3, 147, 224, true},  {3, 148, 224, false},  // 23 / 24 px to the right
        {3, 124, 200, false}, {3, 140, 240, true},  {3, 141, 241, false},  // 22.6 / 24.04 on the diagonal
        {26, 16, 441, true},  {26, 316, 465, true}, {26, 317, 441, false}, {26, 16, 466, false}, {26, 15, 450, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOverButton(f, c.n, c.x, c.y), c.over) << c.n << " at " << c.x << "," << c.y;
    // The first present button under the mouse; an absent one is passed over.
    f.MouseX = 124, f.MouseY = 224;
    EXPECT_EQ(HoveredButton(f), 3);
    f.Button(3).Present = 0;
    EXPECT_EQ(HoveredButton(f), 0);
    EXPECT_THROW(IsOverButton(f, 35, 0, 0), RangeError);
}

TEST_F(CommandBarTest, TheListOpensBesideItsButtonAndItsRowsAreTwentyPixelBands) {
    struct Case {
        int32_t x, y, shiftX, shiftY;
    };
    const Case cases[] = {{640, 100, -150, 0}, {100, 270, 0, -200}, {630, 260, 0, 0}, {631, 261, -150, -200}};
    for (const Case& c : cases) {
        int32_t sx = 1, sy = 1;
        ListShiftFor(c.x, c.y, sx, sy);
        EXPECT_EQ(sx, c.shiftX) << c.x << "," << c.y;
        EXPECT_EQ(sy, c.shiftY) << c.x << "," << c.y;
    }
    TJq_Fight& f = Fight();
    f.Command.PendingCommand = 3;
    f.Button(3).X = 100, f.Button(3).Y = 100, f.Button(3).EntryCount = 2;
    const std::array<std::array<int32_t, 3>, 6> rows = {{{120, 116, 1}, {120, 134, 1}, {120, 135, 0}, {120, 136, 2},
                                                         {120, 156, 0}, {250, 120, 0}}};
    for (const auto& r : rows) {
        f.MouseX = r[0], f.MouseY = r[1];
        EXPECT_EQ(HoveredListRow(f), r[2]) << r[0] << "," << r[1];
    }
}

TEST_F(CommandBarTest, ARightPressDragsTheHoveredButtonAndTheReleaseWritesTheLayout) {
    ScopedGlobal<std::string> root{DataRoot(), dir_.path().string() + "/"};
    TJq_Fight& f = Fight();
    f.Button(3).Present = 1, f.Button(3).X = 100, f.Button(3).Y = 200;
    f.Command.CommandEntryState = 1, f.Command.MenuLevel = 1;
    HandleFightMouseMove(f, 120, 220);
    EXPECT_EQ(f.Command.HoverButton, 3);
    HandleFightClick(f, 120, 220, 1);
    EXPECT_EQ(f.Command.ButtonDragging, 1);
    HandleFightMouseMove(f, 300, 320);
    EXPECT_EQ(f.Button(3).X, 276);
    EXPECT_EQ(f.Button(3).Y, 296);
    HandleFightMouseMove(f, 300, 520);  // not below the bar's last line
    EXPECT_EQ(f.Button(3).Y, 296);
    HandleFightMouseUp(f);
    EXPECT_EQ(f.Command.ButtonDragging, 0);
    const auto file = platform::ReadWholeFile(dir_.path() / "prlfile" / "Btn0.prl");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->substr(3 * 8, 8), std::string("\x14\x01\x00\x00\x28\x01\x00\x00", 8));
}

TEST_F(CommandBarTest, TheBarReopensForAReadyFighterAndTheListTakesItsPlaceBesideTheButton) {
    TJq_Fight& f = Fight();
    BattlePictures none;
    f.S1(0).Gauge = 43;
    f.ReopenBarWhenReady = 1;
    f.Button(3).Present = 1, f.Button(3).X = 640, f.Button(3).Y = 270;
    f.Button(4).Present = 1, f.Button(4).X = 100, f.Button(4).Y = 100;
    f.Command.HoverButton = 3;
    f.Button(4).HoverTimerStarted = 1;
    DrawBattleCommands(f, none);
    EXPECT_EQ(f.Command.CommandEntryState, 1);
    EXPECT_EQ(f.Command.MenuLevel, 1);
    EXPECT_EQ(f.ReopenBarWhenReady, 0);
    // The hovered button starts its caption delay; the others forget theirs.
    EXPECT_EQ(f.Button(3).HoverTimerStarted, 1);
    EXPECT_EQ(f.Button(4).HoverTimerStarted, 0);

    // The list of button 3 opens up and to the left near the corner; its rows follow.
    f.Command.MenuLevel = 2;
    f.Command.PendingCommand = 3;
    f.Button(3).EntryCount = 2;
    f.MouseX = 520, f.MouseY = 80;  // above row 1 of a list at (490, 70)
    DrawBattleCommands(f, none);
    EXPECT_EQ(f.Command.ListShiftX, -150);
    EXPECT_EQ(f.Command.ListShiftY, -200);
    EXPECT_EQ(HoveredListRow(f), 0);  // 80 is not below 70 + 15
    f.MouseY = 90;
    EXPECT_EQ(HoveredListRow(f), 1);
}

TEST(CommandBarDrawTest, GaugeWidthAndFixedLabels) {
    EXPECT_EQ(SectGaugeWidth(49), 274);
    EXPECT_EQ(SectGaugeWidth(50), 280);
    EXPECT_EQ(SectGaugeWidth(0), 0);
    EXPECT_EQ(FixedListLabel(17, 7, false), ByteString("     取消     "));
    EXPECT_EQ(FixedListLabel(17, 7, true), ByteString("   菩提结界   "));
    EXPECT_EQ(FixedListLabel(17, 9, true), ByteString("     取消     "));
    EXPECT_TRUE(FixedListLabel(17, 8, false).empty());
    EXPECT_EQ(FixedListLabel(21, 10, false), ByteString("     取消     "));
    EXPECT_TRUE(FixedListLabel(3, 1, false).empty());
    for (int32_t row = 1; row <= 6; ++row) EXPECT_EQ(FixedListLabel(17, row, false).size(), 14u) << row;
}

TEST(StateBitTest, BitsOneToEight) {
    EXPECT_TRUE(HasStateBit(1, 0x01));
    EXPECT_TRUE(HasStateBit(8, 0x80));
    EXPECT_FALSE(HasStateBit(2, 0x01));
    EXPECT_FALSE(HasStateBit(0, 0xFF));
    EXPECT_FALSE(HasStateBit(9, 0xFF));
}

}  // namespace
}  // namespace qc::test
