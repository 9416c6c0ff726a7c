// The scene's module: the scene controller's messages (scene effects, map entry), its
// service (the game stage's scene controller, SceneCtrl) and the scene's own input (the
// plain map walk and scene mode 3's mini-game input).
#pragma once

#include <utility>
#include <vector>

#include "base/links.h"
#include "core/client_module.h"
#include "core/services/owed_clear_scene.h"
#include "core/services/scene_service.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_porter_link.h"

namespace qc {

// The scene controller of the game stage (SceneCtrl), made and freed with the stage.
class SceneCtrlService final : public SceneService, public OwedClearScene {
public:
    void CreateWorld() override;
    void FreeWorld() override;
    void SetGameClock(int32_t clock, uint32_t nowMs) override;
    void EnterScene(int32_t mapId) override;
    void Run() override;
    void Draw(platform::Surface& target) override;
    void DrawOverOwedClear(platform::Surface& target, bool& clearOwed) override;
    // ---- scene maps and map events ----
    int32_t SceneMode() override;
    int32_t CurrentMapId() override;
    int MusicKindOfOwnMap() override;
    void StoreMusicKind(int kind) override;
    bool MapLoading() override;
    bool IsBusy() override;
    bool EventsHoldInput() override;
    bool IsCellBlocked(int32_t col, int32_t row) override;
    void SnapToFreeSceneCell(int32_t& x, int32_t& y) override;
    void FinishEffect() override;
    void ReenterSceneAfterFight() override;
    void DrawGroundLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target,
                         std::vector<std::pair<int32_t, int32_t>>& sorted) override;
    void DrawSortedElement(int32_t camX, int32_t camY, int32_t index, Tqo_PlainPic& target) override;
    void DrawTopLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target) override;
    CalendarValues Calendar() override;
    void StartSmallGame(int32_t kind, const TableGameSetup& setup) override;
    void SetPetErrandStart(uint32_t tick) override;
    void SkipHqOwnerCheck() override;
};

class SceneModule final : public ClientModule {
public:
    std::string_view Name() const override { return "scene"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
    // The service windows of the NPC services, filled by the modules that own them.
    NpcServiceWindows& NpcWindows() { return npcWindows_; }
    // The hired porter, installed by the life skills.
    LinksSlot<PorterLink>& Porter() { return porter_; }
    // The advanced life skills' work state, installed by the life skills.
    LinksSlot<AdvancedWorkLink>& AdvancedWork() { return advancedWork_; }

private:
    NpcServiceWindows npcWindows_;
    LinksSlot<PorterLink> porter_;
    LinksSlot<AdvancedWorkLink> advancedWork_;
};

}  // namespace qc
