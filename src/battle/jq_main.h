// TJq: the battle-mode controller, as far as the main window drives it so far: created at
// start-up, its data root and battle files loaded by each surface initialisation, its
// battle pictures freed by each surface finalisation, its settle counter set when the
// window is activated, and its battle advanced without drawing while nothing is drawn.
// TJq_Menu / TJq_Handle: the small battle menu and its input handler, rebuilt with the
// surfaces. The battle subsystem grows these classes.
#pragma once

#include <cstdint>
#include <string>

namespace qc {

class TJq {
public:
    // Sets the data root and loads the battle files (none are read yet).
    void LoadBattleFiles(const std::string& dataRoot);
    void FreeBattlePictures() { BattlePicturesLoaded = false; }
    // The battle record exists only while a battle runs.
    bool BattleRunning() const { return BattleRecordExists; }
    // Advances the running battle by one tick without drawing it.
    void AdvanceWithoutDrawing();

    std::string DataRoot;
    bool BattlePicturesLoaded = false;
    bool BattleRecordExists = false;
    // Frames the battle screen waits after a reactivation before it draws again.
    int32_t SettleCounter = 0;
    int32_t WatchedCharacterId = 0;
    int32_t GmShownValue = 0;
    uint64_t AdvancedTicks = 0;
    // What a battle start stores: the battle's kind and type, and its two flags.
    uint16_t BattleKind = 0;
    uint8_t BattleType = 0;
    bool BattleStarted = false;
    bool PictureFlag = false;
    // The battle settings of code 182: the last sub-code, a value per sub-code 0 to 2,
    // the setting byte, nine flag slots and the 16-bit battle value.
    uint8_t LastSettingSubCode = 0;
    int32_t SettingValues[3] = {0, 0, 0};
    uint8_t SettingByte = 0;
    uint8_t FlagSlots[9] = {};
    uint16_t BattleValue = 0;
};

class TJq_Handle {};

class TJq_Menu {
public:
    // Draws the menu's three windows (none are built yet).
    void Draw() {}
};

extern TJq* Jq;
extern TJq_Handle* JqHandle;
extern TJq_Menu* JqMenu;

}  // namespace qc
