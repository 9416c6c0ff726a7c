/*
 * Fills a BattleSettings from an ini file, one key at a time in a fixed order, and answers the
 * practice duration from the result. ReadSettingIni finds the file and hands the program's shared
 * settings object to ReadSettingIniFile, which writes straight into it. A read that stops midway
 * therefore leaves the earlier keys new and the later ones as they were. PracticeDuration looks at
 * the same shared object on each call, so it follows the latest read and gives back the caller's
 * own time while nothing has been read.
 */
#include "core/settings_ini.h"

#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "platform/inifile.h"

namespace qc {

namespace {
struct CoreSettingsIniInstances {
    BattleSettings settings;
};

// A rate kept as value / 10000 in single precision.
float SettingsRate(int32_t v) { return static_cast<float>(static_cast<double>(v) / 10000.0); }
// A value that must be above 0; `fallback` otherwise.
int32_t SettingsPositive(int32_t v, int32_t fallback) { return v > 0 ? v : fallback; }
}  // namespace

BattleSettings& ProgramBattleSettings() { return Instance<CoreSettingsIniInstances>().settings; }

void ReadSettingIniFile(const std::filesystem::path& hostPath, BattleSettings& s) {
    if (!platform::FileExists(hostPath)) return;
    // Built before the try block, so an error raised here would go to the caller; only a GameError
    // raised while the values are read is logged below.
    const platform::IniFile ini(hostPath);
    auto get = [&ini](const char* section, const char* key, int32_t def) { return ini.ReadInteger(section, key, def); };
    // Keeps the low byte alone: 1 stays 1, but 256 becomes 0.
    auto flag = [](int32_t v) { return static_cast<uint8_t>(v); };
    try {
        s.Defend1000Open = get("AttackCalculate", "Defend1000_Open", 0);
        s.Defend1000AttackRate = get("AttackCalculate", "Defend1000_AttackRate", 10000);
        s.Defend1000DefendRate = get("AttackCalculate", "Defend1000_DefendRate", 10000);
        s.Defend1000Value = get("AttackCalculate", "Defend1000_value", 4);
        s.Defend1000Open = 0;
        s.FirstForceFightTest = flag(get("AllFight_Test", "FirstForceFight_Test", 0));
        s.FirstForceFightTestKill = get("AllFight_Test", "FirstForceFight_TestKill", 0);
        s.UnionFightTest = flag(get("AllFight_Test", "UnionFight_Test", 0));
        s.UnionFightTestKill = get("AllFight_Test", "UnionFight_TestKill", 0);
        s.ThirdChangeTest = flag(get("AllFight_Test", "ThirdChange_Test", 0));
        s.ThirdChangeTestKill = get("AllFight_Test", "ThirdChange_TestKill", 0);
        s.TotalFightTestSwitch = flag(get("AllFight_Test", "ToTalFight_TestSwitch", 0));
        s.TotalFightTestSkill = get("AllFight_Test", "ToTalFight_TestSkill", 0);
        s.FameFightTest = flag(get("Fame_Fight", "FameFight_Test", 0));
        s.FameFightTestKill = get("Fame_Fight", "FameFight_TestKill", 0);
        s.SpWugonOpen = flag(get("SpWugon", "Sp_Wugon_Open", 0));
        // The file gives seconds and the field holds milliseconds: 5 becomes 5000. 2147483 still
        // fits in 32 bits; 2147484 does not, and the error leaves this field and those assigned
        // after it at their former values, with SpWugonOpen already stored.
        s.SpWugonProcessTime = CheckedMul(get("SpWugon", "Sp_Wugon_ProcessTime", 0), 1000);
        s.DebugServerNetData = flag(get("DebugServerNetData", "debug", 0));
        s.DebugServerNetCount = get("DebugServerNetData", "count", 0);
        s.ShowClientLog = flag(get("ShowLog", "ShowClientLog", 0));
        s.ClientLogFlag = 1;
        s.ShowTestServerLog = flag(get("TestLog", "ShowTestServerLog", 0));
        // The default 35 gives 0.0035 and the next line's 80000 gives 8.0. Zero and negative
        // numbers pass through here, unlike in the rates that go through SettingsPositive.
        s.PreventInPowerRate = SettingsRate(get("TestFightSetting", "FightTest_Prevent_InPowerRate", 35));
        s.AttPra2Rate = SettingsRate(get("TestFightSetting", "FightTest_AttPra2_Rate", 80000));
        s.MaxLifeOpen = flag(get("TestFightSetting", "FightTest_MaxLifeOpen", 0));
        // The four experience rates are stored as plain numbers, not divided by 10000: 250 stays
        // 250.0. The default appears twice because ReadInteger's covers a missing key, while
        // SettingsPositive's covers a stored 0 or negative number.
        s.ExpRateAttPra = static_cast<float>(SettingsPositive(get("FightTest_FightExpRate", "FightTest_FightExpRate_AttPra", 250), 250));
        s.ExpRateAttPra2 = static_cast<float>(SettingsPositive(get("FightTest_FightExpRate", "FightTest_FightExpRate_AttPra2", 500), 500));
        s.ExpRatePrvPra = static_cast<float>(SettingsPositive(get("FightTest_FightExpRate", "FightTest_FightExpRate_PrvPra", 250), 250));
        s.ExpRatePrvPra2 = static_cast<float>(SettingsPositive(get("FightTest_FightExpRate", "FightTest_FightExpRate_PrvPra2", 500), 500));
        s.TestItemPreserve = get("ItemPreserveSetting", "Test_Item_Preserve", 0);
        s.TestBasicWugonRandom = flag(get("ItemPreserveSetting", "Test_Basic_Wugon_Random", 0));
        // The positive check comes before the scaling, so a stored 0 becomes 10000 and then 1.0,
        // never a rate of zero.
        s.AttackCalcRate = SettingsRate(SettingsPositive(get("TestNewFightSetting", "NewFightTest_AttackCalc_Rate", 10000), 10000));
        s.PreventCalcRate = SettingsRate(SettingsPositive(get("TestNewFightSetting", "NewFightTest_PreventCalc_Rate", 10000), 10000));
        // Reduced to 0 or 1 by comparison instead of a byte cast, so 256 counts as on.
        s.BeimingHuaXueOpen = get("BeiMingWuGongState", "OpenBeimingWuGongHuaXueState", 0) != 0 ? 1 : 0;
        s.BeimingHuaXue = SettingsRate(get("BeiMingWuGongState", "BeiMingWuGongState_HUAXUE", 10000));
        s.BeimingHuaNei = SettingsRate(get("BeiMingWuGongState", "BeiMingWuGongState_HUANEI", 10000));
    } catch (const GameError& e) {
        LogError(std::string("setting\\Setting.ini: ") + e.what());
    }
}

void ReadSettingIni() {
    const auto p = DataPath("setting\\Setting.ini");
    // Without a path the settings keep what they hold.
    if (p) ReadSettingIniFile(*p, ProgramBattleSettings());
}

uint32_t PracticeDuration(uint32_t fixed) {
    const BattleSettings& s = ProgramBattleSettings();
    // The test for a negative time also guards the cast, which would turn -1000 into a huge
    // unsigned duration. A time of 0 passes it and is returned as 0, not replaced by `fixed`.
    if (s.SpWugonOpen && s.SpWugonProcessTime >= 0) return static_cast<uint32_t>(s.SpWugonProcessTime);
    return fixed;
}

}  // namespace qc
