// The services that the composition root builds from the subsystems above the
// application layer, and the core windows of the user interface.
#pragma once

#include <array>

#include "app/services/battle_service.h"
#include "app/services/game_stage_service.h"
#include "app/services/message_log_service.h"
#include "app/services/scene_service.h"
#include "app/services/windows_service.h"
#include "net/net_world.h"

namespace qc {

class Tqo_TextInputForm;

// The user-interface core's windows, created in their order and registered with the menu
// handler (which must exist); freed in reverse order.
void CreateCoreWindows();
void FreeCoreWindows();

// Game-master prompt 0, 1 or 2; the first use creates all three (registered first,
// second, third). Null for another index. The game-master flag arrives with the own
// character's record after login, long after the core was built, so they are made on
// first use.
Tqo_TextInputForm* GmPrompt(int index);
extern std::array<Tqo_TextInputForm*, 3> GmPrompts;

class RootWindowsService final : public WindowsService {
public:
    void CreateCoreWindows() override { ::qc::CreateCoreWindows(); }
    void FreeCoreWindows() override { ::qc::FreeCoreWindows(); }
    void CreateRankingHandler() override;
    void CreateMartialArtObjects(int32_t memoryClass) override;
    void FreeProgramObjects() override;
    void CreateGameWindows(bool restarting) override;
    void FreeGameWindows() override;
    void FreeSessionWindows() override;
    void ShowBoxThen(const ByteString& text, std::function<void()> onClose) override;
    bool PromptText(const ByteString& text, TextCallback callback) override;
    void OpenRegistrationWindow() override;
    void DropRegistrationWindow() override;
    void OpenTopUpWindow() override;
    void CloseSmallGames() override;
    bool ShowNpcTalk(const ByteString& speaker, int32_t npcId, const std::vector<ByteString>& lines) override;
    bool ShowNpcQuestion(const ByteString& speaker, int32_t npcId, const ByteString& text, bool keepText,
                         const std::vector<ByteString>& answers, std::function<void(int32_t)> onChoice) override;
};

// The scene controller of the game stage (SceneCtrl), made and freed with the stage.
class RootSceneService final : public SceneService {
public:
    void CreateWorld() override;
    void FreeWorld() override;
    void SetGameClock(int32_t clock, uint32_t nowMs) override;
    void EnterScene(int32_t mapId) override;
    void Run() override;
    void Draw(platform::Surface& target) override;
    // ---- scene maps and map events ----
    int32_t SceneMode() override;
    int32_t CurrentMapId() override;
    bool MapLoading() override;
    bool IsBusy() override;
    bool IsCellBlocked(int32_t col, int32_t row) override;
    void FinishEffect() override;
    void DrawGroundLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target,
                         std::vector<std::pair<int32_t, int32_t>>& sorted) override;
    void DrawSortedElement(int32_t camX, int32_t camY, int32_t index, Tqo_PlainPic& target) override;
    void DrawTopLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target) override;
    CalendarValues Calendar() override;
};

// The battle-mode controller (Jq) and its two display windows.
class RootBattleService final : public BattleService {
public:
    bool InBattle() override;
    void CreateBattle() override;
    void FreeBattle() override;
    void LoadDisplayParts(const std::string& dataRoot) override;
    void FreeDisplayParts() override;
    void OnActivated() override;
    void AdvanceWithoutDrawing() override;
    void DrawMenu() override;
    TJq_Fight* FightRecord() override;
    void RunFightTick() override;
    void DrawFightScreen(platform::Surface& target) override;
    void LeaveFightMode() override;
    int32_t RunningFightKind() override;
    void MarkOwnValuesChanged() override;
};


// The game stage's work: the auto-reconnect option of the per-role settings; the other
// parts log that they are not built.
class RootGameStageService final : public GameStageService {
public:
    void ShowPlayTimeNotices() override { LogNotBuilt("game stage", "ShowPlayTimeNotices"); }
    void SendAddressReport() override { LogNotBuilt("game stage", "SendAddressReport"); }
    void Walk() override { LogNotBuilt("game stage", "Walk"); }
    void HelperTick() override { LogNotBuilt("game stage", "HelperTick"); }
    bool AutoReconnectOn() override;
    bool CaptureResumeState(Tqo_StageCtrl&) override {
        LogNotBuilt("game stage", "CaptureResumeState");
        return false;
    }
    void SetAutoResume(bool) override { LogNotBuilt("game stage", "SetAutoResume"); }
    ByteString FilterShownText(const ByteString& text) override {
        LogNotBuilt("game stage", "FilterShownText");
        return text;
    }
    bool IsBusyWithWindow() override;
};

// What the net layer asks of the world: the battle record; the rest is not built.
class RootNetWorld final : public NullNetWorld {
public:
    bool BattleRunning() override;
};

}  // namespace qc
