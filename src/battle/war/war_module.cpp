#include "battle/war/war_module.h"

#include "base/single_state.h"
#include "battle/record/jq_fight.h"
#include "battle/war/war_receiver.h"
#include "battle/war/war_state.h"
#include "battle/war/war_tables.h"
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
#include "windows/qo_controlform.h"
#include "windows/qo_noteform2.h"

namespace qc {

namespace {

// The war screen as the map change and Escape reach it.
class BattleWarScreenLinks final : public WarScreenLinks {
public:
    // The chat-channel pop-up opens beside the war screen's chat line on war maps and
    // beside the control bar's elsewhere. The war screen takes the place of the control
    // bar and of the second message window; off the war maps both come back, the second
    // window only while the bar's second-log button has it shown.
    void ShowWarScreen() override {
        ShowWarkindForm();
        if (ChannelPop()) ChannelPop()->SetLeft(510);
        ShowBarAndSecondLog(false);
    }
    void LeaveWarScreen() override {
        WarClearPlayers();
        CloseAndFreeLater(WarkindForm());
        if (ChannelPop()) ChannelPop()->SetLeft(160);
        ShowBarAndSecondLog(true);
    }
    static void ShowBarAndSecondLog(bool shown) {
        if (ControlForm()) ControlForm()->SetVisible(shown);
        if (NoteForm2()) NoteForm2()->SetVisible(shown && (ControlForm() == nullptr || ControlForm()->LogMode == 0));
    }
    // Escape, the key of the learning panel's cancel button, also leaves that panel.
    void ToggleHud() override {
        Tuvo_Warkind_19_Form* screen = WarkindForm();
        if (screen == nullptr) return;
        screen->CancelLearnMode();
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f && f->FightKind == 19) screen->SetVisible(!screen->Visible);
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

    bool WarChatLine(int32_t map, int32_t sender, const ByteString& text, ByteString& line) override {
        Tuvo_Warkind_19_Form* screen = WarkindForm();
        TJq_Fight* fight = Context().Battle().FightRecord();
        // The pass of the first war maps: the screen's teammates speak under their
        // fighters' names.
        if (screen && fight && map >= 17001 && map <= 17004 && IsMember(*screen, sender)) {
            if (const Human* h = Combatant(*fight, sender)) {
                line = "<雁门关> " + h->Name.substr(0, 29) + ": " + text;
                return true;
            }
        }
        // The sect war maps: a speaker of the own side speaks for his sect.
        if (screen && fight && IsSectWarMap(map)) {
            const Human* h = Combatant(*fight, sender);
            if (h && h->Side == fight->S1(0).Side) {
                line = ByteString(h->Side == 1 ? "<日月神教> " : "<千峰问道> ") + h->Name.substr(0, 29) + ": " + text;
                return true;
            }
        }
        // The temple war maps: a player of the roster speaks as his hero. A roster entry
        // without a hero yet keeps the line as it came (the hero-name table has no
        // entry 0, and the line should not be lost for it).
        if (map >= 17011 && map <= 17090) {
            const WarPlayer* p = sender > 0 ? FindWarPlayer(sender) : nullptr;
            if (p && p->HeroIndex >= 1 && p->HeroIndex <= kWarHeroes) {
                line = "<少林寺> " + WarHeroName(p->HeroIndex) + ": " + text;
                return true;
            }
        }
        return false;
    }

private:
    // The screen's seven teammates are the players its minimap markers follow.
    static bool IsMember(const Tuvo_Warkind_19_Form& screen, int32_t id) {
        if (id <= 0) return false;
        for (size_t i = 1; i < screen.MapMarkers.size(); ++i)
            if (screen.MapMarkers[i].PlayerId == id) return true;
        return false;
    }
    static bool IsSectWarMap(int32_t m) {
        return m == 17128 || m == 17129 || (m >= 17164 && m <= 17172) || m == 17174 || m == 17175 ||
               (m >= 17316 && m <= 17333);
    }
    // The fighter of the battle's 250 combatants that the sender plays.
    static const Human* Combatant(TJq_Fight& fight, int32_t id) {
        for (int32_t i = 0; i < 250; ++i)
            if (fight.S1(i).CharId == id) return &fight.S1(i);
        return nullptr;
    }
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
