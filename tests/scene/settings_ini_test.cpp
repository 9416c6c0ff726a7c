// The battle settings file: its conversions, the practice time's overflow, a missing file
// that changes nothing and makes nothing, and the practice times the scene takes from it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/globals.h"
#include "core/main_window_link.h"
#include "core/settings_ini.h"
#include "scene/qo_scenectrl.h"
#include "ui/qo_cursor.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

class SettingsIni : public ::testing::Test {
protected:
    // Binary mode keeps each "\n" of the text a single byte on Windows too. The unnamed stream
    // closes at the end of its statement, so the text is on disk before the path is handed back.
    std::filesystem::path Write(const std::string& text) {
        const auto p = dir_.path() / "Setting.ini";
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Reading starts from a freshly made BattleSettings, so a field that the reader leaves alone
    // shows its initial value.
    BattleSettings Read(const std::string& text) {
        BattleSettings s;
        ReadSettingIniFile(Write(text), s);
        return s;
    }
    TempDir dir_;
};

TEST_F(SettingsIni, DefaultsOfAnEmptyFile) {
    const BattleSettings s = Read("");
    EXPECT_EQ(s.Defend1000AttackRate, 10000);
    EXPECT_EQ(s.Defend1000Value, 4);
    EXPECT_FLOAT_EQ(s.PreventInPowerRate, 0.0035f);
    EXPECT_FLOAT_EQ(s.AttPra2Rate, 8.0f);
    EXPECT_FLOAT_EQ(s.ExpRateAttPra2, 500.0f);
    EXPECT_FLOAT_EQ(s.AttackCalcRate, 1.0f);
    EXPECT_FLOAT_EQ(s.BeimingHuaNei, 1.0f);
    // A file that exists but is empty still turns this flag on. With no file at all it stays 0,
    // which the missing-file test relies on to tell the two apart.
    EXPECT_EQ(s.ClientLogFlag, 1);
    EXPECT_EQ(s.SpWugonOpen, 0);
}

TEST_F(SettingsIni, Conversions) {
    struct Case {
        const char* text;
        float BattleSettings::*field;
        float want;
    };
    // Zero, negative and non-numeric rates fall back to the field's default: -5 gives 250, abc
    // gives 1.0. The calculation rates are stored in ten-thousandths, so 5000 reads as 0.5 and
    // 25000 as 2.5.
    const Case cases[] = {
        {"[FightTest_FightExpRate]\nFightTest_FightExpRate_AttPra=0\n", &BattleSettings::ExpRateAttPra, 250},
        {"[FightTest_FightExpRate]\nFightTest_FightExpRate_AttPra=-5\n", &BattleSettings::ExpRateAttPra, 250},
        {"[FightTest_FightExpRate]\nFightTest_FightExpRate_AttPra=7\n", &BattleSettings::ExpRateAttPra, 7},
        {"[FightTest_FightExpRate]\nFightTest_FightExpRate_PrvPra2=-1\n", &BattleSettings::ExpRatePrvPra2, 500},
        {"[TestNewFightSetting]\nNewFightTest_AttackCalc_Rate=0\n", &BattleSettings::AttackCalcRate, 1.0f},
        {"[TestNewFightSetting]\nNewFightTest_AttackCalc_Rate=5000\n", &BattleSettings::AttackCalcRate, 0.5f},
        {"[TestNewFightSetting]\nNewFightTest_PreventCalc_Rate=abc\n", &BattleSettings::PreventCalcRate, 1.0f},
        {"[BeiMingWuGongState]\nBeiMingWuGongState_HUAXUE=25000\n", &BattleSettings::BeimingHuaXue, 2.5f},
    };
    // Each Read writes the same path again and truncates it, so no row sees the keys of an earlier
    // one.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Read(c.text).*c.field, c.want) << c.text;

    const BattleSettings s = Read(
        "[AttackCalculate]\nDefend1000_Open=1\n[BeiMingWuGongState]\nOpenBeimingWuGongHuaXueState=7\n"
        "[SpWugon]\nSp_Wugon_Open=1\nSp_Wugon_ProcessTime=90\n[ShowLog]\nShowClientLog=1\n");
    EXPECT_EQ(s.Defend1000Open, 0);
    // A switch value other than 0 or 1 is brought to 1 here, and the 90 seconds of the process
    // time become 90000 milliseconds.
    EXPECT_EQ(s.BeimingHuaXueOpen, 1);
    EXPECT_EQ(s.SpWugonOpen, 1);
    EXPECT_EQ(s.SpWugonProcessTime, 90000);
    EXPECT_EQ(s.ShowClientLog, 1);
}

TEST_F(SettingsIni, APracticeTimeThatOverflowsEndsTheReadingThere) {
    // 2147484 seconds times 1000 is 2147484000, above the int32_t limit of 2147483647. The switch
    // read before it keeps its 1, the time stays 0, and the ShowLog section behind it is not
    // reached.
    const BattleSettings s = Read("[SpWugon]\nSp_Wugon_Open=1\nSp_Wugon_ProcessTime=2147484\n[ShowLog]\nShowClientLog=1\n");
    EXPECT_EQ(s.SpWugonOpen, 1);
    EXPECT_EQ(s.SpWugonProcessTime, 0);
    EXPECT_EQ(s.ShowClientLog, 0);
    EXPECT_EQ(s.ClientLogFlag, 0);
    // One second less gives 2147483000, which still fits.
    EXPECT_EQ(Read("[SpWugon]\nSp_Wugon_ProcessTime=2147483\n").SpWugonProcessTime, 2147483000);
}

TEST_F(SettingsIni, AMissingFileChangesNothingAndMakesNothing) {
    BattleSettings s;
    // These values differ from the defaults (4 for Defend1000Value), so a reader that filled in
    // defaults would be noticed.
    s.SpWugonOpen = 1;
    s.SpWugonProcessTime = 5;
    s.Defend1000Value = 9;
    const auto p = dir_.path() / "Setting.ini";
    ReadSettingIniFile(p, s);
    EXPECT_EQ(s.SpWugonOpen, 1);
    EXPECT_EQ(s.SpWugonProcessTime, 5);
    EXPECT_EQ(s.Defend1000Value, 9);
    EXPECT_EQ(s.ClientLogFlag, 0);
    EXPECT_FALSE(platform::FileExists(p));
}

TEST(PracticeTimes, TheSwitchOfTheSettingsFileSetsTheLongPracticeTimes) {
    ScopedGlobal<BattleSettings> settings{ProgramBattleSettings(), BattleSettings{}};
    ScopedGlobal<TMainWindowLink> link{MainWindowLink(), TMainWindowLink{}};
    MainWindowLink().PointPoolA = 1;  // the edition's times: 180, 600 and 450 seconds
    Tqo_Cursor cursor;
    struct Case {
        uint8_t open;
        int32_t ms;
        int32_t cursor;
        uint32_t duration;
    } cases[] = {
        {1, 3000, 47, 3000},    {1, 3000, 65, 3000}, {1, 0, 67, 0},         {1, 3000, 48, 2500},
        {1, -1000, 47, 180000}, {0, 3000, 47, 180000}, {0, 3000, 67, 450000},
    };
    for (const Case& c : cases) {
        ProgramBattleSettings().SpWugonOpen = c.open;
        ProgramBattleSettings().SpWugonProcessTime = c.ms;
        cursor.CursorNumber = c.cursor;
        // The switch is widened to int because a uint8_t would be printed as a character.
        EXPECT_EQ(CursorActionDuration(cursor), c.duration) << int(c.open) << " " << c.ms << " " << c.cursor;
    }
}

}  // namespace
}  // namespace qc::test
