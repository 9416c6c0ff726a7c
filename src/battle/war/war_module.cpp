#include "battle/war/war_module.h"

#include "base/single_state.h"
#include "battle/record/jq_fight.h"
#include "battle/war/war_receiver.h"
#include "battle/war/war_state.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_shop.h"
#include "core/client_context.h"
#include "core/services/battle_service.h"
#include "core/war_screen_link.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "core/core_module.h"
#include "ui/window_factories.h"
#include "windows/qo_channelpop.h"

namespace qc {

namespace {

// The war screen as the map change and Escape reach it.
class BattleWarScreenLinks final : public WarScreenLinks {
public:
    // The chat-channel pop-up opens beside the war screen's chat line on war maps and
    // beside the control bar's elsewhere.
    void ShowWarScreen() override {
        ShowWarkindForm();
        if (ChannelPop()) ChannelPop()->SetLeft(510);
    }
    void LeaveWarScreen() override {
        WarClearPlayers();
        CloseAndFreeLater(WarkindForm());
        if (ChannelPop()) ChannelPop()->SetLeft(160);
    }
    void ToggleHud() override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f && f->FightKind == 19 && WarkindForm()) WarkindForm()->SetVisible(!WarkindForm()->Visible);
    }
    bool TakeTalkerName(const ByteString& name) override {
        Tuvo_Warkind_19_Form* screen = ShownScreen();
        if (screen) screen->SetTalkerByName(true, name);
        return screen != nullptr;
    }
    bool TakeTalkerId(int32_t playerId) override {
        Tuvo_Warkind_19_Form* screen = ShownScreen();
        if (screen) screen->SetTalkerById(playerId);
        return screen != nullptr;
    }
    bool TakeChannel(int32_t channel) override {
        Tuvo_Warkind_19_Form* screen = ShownScreen();
        if (screen) screen->SelectChannel(channel);
        return screen != nullptr;
    }

private:
    static Tuvo_Warkind_19_Form* ShownScreen() {
        Tuvo_Warkind_19_Form* screen = WarkindForm();
        return screen && screen->Visible ? screen : nullptr;
    }
};

struct BattleWarModuleInstances {
    BattleWarScreenLinks links;
};

}  // namespace

void InstallWarScreenLinks() { WarScreen().Set(&Instance<BattleWarModuleInstances>().links); }

void RegisterWarMode(MessageRegistry& registry) { RegisterWarModeHandlers(registry); }

void InstallWarMode(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add<Tuvo_Warkind_19_Form>("Tuvo_Warkind_19_Form");
    windows.Add<TUvo_DotaStore>("TUvo_DotaStore");
    InstallWarScreenLinks();
    // The scene's shop effect on map 17011 opens the war shop.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener shop;
        shop.exists = [] { return DotaStore() != nullptr; };
        shop.open = [](const NpcWindowCall&) { OpenDotaStore(0); };
        scene->NpcWindows().Register("TUvo_DotaStore", std::move(shop));
    }
}

}  // namespace qc
