// TJq: the battle-mode controller. One instance lives for the whole run (created by the
// main window); it holds the battle request that the battle start fills, the battle
// random table, the switches and counters the battle screen and the control bar read,
// and it is the only place where the battle record (TJq_Fight) is created and
// destroyed: the record is reached through the controller (the battle service hands it
// out), never copied.
// TJq_Menu / TJq_Handle: the small battle menu and its input handler, rebuilt with the
// surfaces.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/bytestring.h"
#include "battle/menu/jq_menu.h"
#include "battle/record/jq_fight.h"
#include "battle/view/battle_animations.h"
#include "battle/view/battle_pictures.h"

namespace qc {

class Tqo_PlainPic;
namespace platform {
class Surface;
}

// The sources of the memory check, replaceable by tests: the bytes of physical and
// virtual memory still available.
struct MemoryFigures {
    uint64_t availablePhysical = 0;
    uint64_t availableVirtual = 0;
};
using MemoryFiguresSource = bool (*)(MemoryFigures& out);
void SetMemoryFiguresSource(MemoryFiguresSource source);

// Developer features of a battle (trace, AI hold, overlays) are offered only to the fighter
// ids listed in the settings file ("battle_developer_ids"); none by default.
bool IsDeveloperFighterId(int32_t id);

class TJq {
public:
    TJq();
    ~TJq();
    TJq(const TJq&) = delete;
    TJq& operator=(const TJq&) = delete;

    // Sets the data root and loads the battle files (the random table, then the battle
    // pictures); run each time the display surfaces are built.
    void LoadBattleFiles(const std::string& dataRoot);
    void LoadRandomTable();
    void LoadBattlePictures();
    void LoadCreaturePictures();
    // Frees every battle picture and empties every field.
    void FreeBattlePictures();
    // The battle record exists only while a battle runs.
    bool BattleRunning() const { return fight_ != nullptr; }
    TJq_Fight* Fight() const { return fight_.get(); }
    // Advances the running battle by one tick without drawing it.
    void AdvanceWithoutDrawing();

    // ---- entering and leaving ----
    // Prepares a battle whose request the battle start stored; creates the record when
    // there is none (an existing one is kept). When the record cannot be made the entry
    // stops, logs and leaves the battle mode again: nothing writes into a missing record.
    void EnterFightMode();
    // Restores the map screen and destroys the battle record with its side effects.
    void LeaveFightMode();
    void CloseWindowsForBattle();
    void ClearBarValues();
    // Mode 2 starts the battle music (remembering the track playing), mode 1 restores it.
    void PlayBattleMusic(int32_t mode);
    bool IsMemoryLow(uint8_t showNote);
    void LoadBattleLimits(const ByteString& fileName);
    // The files of a prepared battle (fight kind 3), each archive's entry named after
    // the file: the cell NPCs ("rol\Rol.mrg"), the story ("rol\Tlk.mrg"), the scene and
    // its grid ("rol\Sce.mrg"), the AI records ("rol\Beh.mrg") and the limits; a missing
    // entry leaves its part as it was.
    void LoadBattleMapFiles(const ByteString& fileName);
    void LoadCellNpcs(const ByteString& fileName);
    void LoadBattleStory(const ByteString& fileName);
    void LoadAiRecords(const ByteString& fileName);
    void LoadBattleScene(const ByteString& fileName);
    // The kind-3 file name of a war map: DataRoot + "rol\" + the map number + ".xxx".
    ByteString PreparedBattleFileName(int32_t warMapId) const;
    // The entry name of a battle file: after the last '\' and before the last '.'.
    static ByteString BattleEntryName(const ByteString& fileName);

    // ---- the battle's ground and per-tick run ----
    // Acts once per battle, on the first tick at which the battle has started and the
    // fighters have arrived: loads the ground and runs the set-up.
    void LoadBattleGround();
    void PrepareBattleGrid(int32_t number);
    // The fix-ups of particular fight kinds and maps to one cell's flags as the scene gave
    // them (`war`: the war maps 9601 to 9603).
    static void SetUpArenaDuelStory(TJq_Fight& f);
    static void SetUpSectDuelStory(TJq_Fight& f);
    void FixUpGroundCell(TJq_Fight& f, int32_t x, int32_t y, bool war) const;
    // The scene's per-tick battle code: ground, per-frame run.
    void RunFightTick();
    // The battle frame: as far as it is built, the battle ground and the top layer.
    void DrawFightScreen(platform::Surface& target);
    void DrawBattleGround(Tqo_PlainPic& target);
    void DrawBattleTopLayer(Tqo_PlainPic& target);

    // TableRandom: the diagonal of the random table at (index + RandomOffset) mod 256,
    // modulo `modulus`.
    uint8_t TableRandom(uint32_t index, uint8_t modulus) const;

    std::string DataRoot;
    bool BattlePicturesLoaded = false;
    BattlePictures Pictures;
    // Frame counters of the animation tick that the fighter drawing reads.
    int32_t BlinkCount = 0, WaveCount = 0, BombFrame = 5, LampFrame = 0, ScrollFrame = 0;
    BattleAnimationCounters AnimationCounters;
    // Frames the battle screen waits after a reactivation before it draws again.
    int32_t SettleCounter = 0;
    int32_t WatchedCharacterId = 0;
    int32_t GmShownValue = 0;
    uint64_t AdvancedTicks = 0;
    // What a battle start stores: the battle number and the fight kind.
    uint16_t BattleKind = 0;  // the battle number
    uint8_t BattleType = 0;   // the fight kind
    bool BattleStarted = false;
    bool PictureFlag = false;
    // The battle settings of code 182.
    uint8_t LastSettingSubCode = 0;
    int32_t SettingValues[3] = {0, 0, 0};
    uint8_t SettingByte = 0;
    uint8_t FlagSlots[9] = {};
    uint16_t BattleValue = 0;

    // The battle request and the controller's battle state.
    uint8_t FightOption = 0;
    int32_t FightPlace = 0;
    std::array<int32_t, 8> GateFighters{};  // entries 1..7
    std::vector<uint8_t> RandomTable = std::vector<uint8_t>(65536, 0);
    uint8_t FightRecordFailed = 0;
    uint8_t StoryShowing = 0;
    // A copy of the own fighter's record as it left the battle (BattleFighterLeft).
    Human LastOwnFighter;
    uint8_t FightersArrived = 0;
    uint8_t OpeningPending = 0;
    uint8_t HudBlinkCount = 0;
    int32_t Camp1Score = 0, Camp2Score = 0;
    int32_t EnemiesLeft = 0;
    std::array<int32_t, 6> ContestValues{};
    uint16_t SiegeAnchorColumn = 0, SiegeAnchorRow = 0;
    uint8_t SiegeAnchorDone = 0, SiegeAnchorCount = 0;
    uint8_t MovingPicturePending = 0;
    std::array<uint8_t, 2> BarBytes{};
    uint16_t BarWord = 0;
    std::array<int32_t, 3> BarInts{};
    uint8_t SceneSlot = 0;
    uint8_t SpecialGround = 0;
    uint8_t SavedMaskKind = 0, SavedMaskBlink = 0;
    // The headquarters' White Tiger (白虎) and Qilin (麒麟) guardians, which grow the
    // siege buildings 44005 and 44007. No server message names the guardians yet, so
    // both stay clear.
    uint8_t WhiteTigerGuardian = 0, QilinGuardian = 0;
    bool ThirteenPicturesLoaded = false;
    ByteString SavedMusicName;
    // Test hook: a failure to make the battle record (as lack of memory would give).
    bool FailNextRecord = false;

private:
    std::unique_ptr<TJq_Fight> fight_;
};

TJq*& Jq();

}  // namespace qc
