// The battle settings file "setting\Setting.ini": tuning values, test and log switches
// of the battles, read once at start-up into program-wide settings. Of them only the
// practice-time switch (section "SpWugon") changes what the program does: while it is on,
// the scene's three long practice actions last its time instead of their own. The
// settings sit in the core so that the scene and the battle both read them.
//
// A missing file leaves every value as it was (zero at start) and makes nothing; a value
// that is not a number reads as its default.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qc {

struct BattleSettings {
    // "AttackCalculate"
    int32_t Defend1000Open = 0;  // always 0 once read
    int32_t Defend1000AttackRate = 0, Defend1000DefendRate = 0, Defend1000Value = 0;
    // "AllFight_Test" and "Fame_Fight"
    uint8_t FirstForceFightTest = 0;
    int32_t FirstForceFightTestKill = 0;
    uint8_t UnionFightTest = 0;
    int32_t UnionFightTestKill = 0;
    uint8_t ThirdChangeTest = 0;
    int32_t ThirdChangeTestKill = 0;
    uint8_t TotalFightTestSwitch = 0;
    int32_t TotalFightTestSkill = 0;
    uint8_t FameFightTest = 0;
    int32_t FameFightTestKill = 0;
    // "SpWugon": the practice-time switch and its time in milliseconds.
    uint8_t SpWugonOpen = 0;
    int32_t SpWugonProcessTime = 0;
    // "DebugServerNetData", "ShowLog", "TestLog"
    uint8_t DebugServerNetData = 0;
    int32_t DebugServerNetCount = 0;
    uint8_t ShowClientLog = 0;
    uint8_t ClientLogFlag = 0;  // set whenever the file is read
    uint8_t ShowTestServerLog = 0;
    // "TestFightSetting" and "FightTest_FightExpRate"
    float PreventInPowerRate = 0, AttPra2Rate = 0;
    uint8_t MaxLifeOpen = 0;
    float ExpRateAttPra = 0, ExpRateAttPra2 = 0, ExpRatePrvPra = 0, ExpRatePrvPra2 = 0;
    // "ItemPreserveSetting"
    int32_t TestItemPreserve = 0;
    uint8_t TestBasicWugonRandom = 0;
    // "TestNewFightSetting" and "BeiMingWuGongState"
    float AttackCalcRate = 0, PreventCalcRate = 0;
    uint8_t BeimingHuaXueOpen = 0;
    float BeimingHuaXue = 0, BeimingHuaNei = 0;
};

// The settings of the program (zero until the file is read).
BattleSettings& ProgramBattleSettings();

// Reads "setting\Setting.ini" under the data folder into the program's settings.
void ReadSettingIni();
// Reads the file at a host path into `s`; nothing when it does not exist. A practice time
// above 2,147,483 seconds overflows: the reading stops there with a logged error.
void ReadSettingIniFile(const std::filesystem::path& hostPath, BattleSettings& s);

// The duration of the scene's practice actions while the switch is on and its time is
// not negative; `fixed` otherwise.
uint32_t PracticeDuration(uint32_t fixed);

}  // namespace qc
