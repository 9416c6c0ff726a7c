/*
 * Ties the event features into the rest of the client. RegisterMessages passes the message
 * registry to the feature groups in turn, and Install registers window classes, battle hooks and
 * NPC service openers with the context. Other features reach the event rules through one
 * EventsRuleLinks object placed in the rule slot, which mostly forwards to free functions and to
 * the values behind EventRole. The hooks and openers are lambdas that look up their windows when
 * called, so registering them opens nothing.
 */
#include "features/events/events_module.h"

#include <algorithm>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/battle_window_closers.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/main_window_link.h"
#include "features/events/campaign_history.h"
#include "features/events/campaign_lobby.h"
#include "features/events/event_utils.h"
#include "features/events/event_values.h"
#include "features/events/campaign_windows.h"
#include "features/events/fighter_pickers.h"
#include "features/events/fireworks_begging.h"
#include "features/events/scene_rules.h"
#include "features/events/gm_views.h"
#include "features/events/item_rules.h"
#include "features/events/king_contest_windows.h"
#include "features/events/maze_map.h"
#include "features/events/move_timing.h"
#include "features/events/prize_hunter.h"
#include "features/events/query_popup.h"
#include "features/events/quiz_contest.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "features/events/lottery_licence.h"
#include "features/events/organisation_war.h"
#include "features/events/partners_pills.h"
#include "features/events/sect_war.h"
#include "features/events/sect_war_shop.h"
#include "features/events/server_event.h"
#include "features/events/shortcut_rules.h"
#include "features/events/wedding.h"
#include "net/qo_comm.h"
#include "windows/windows_module.h"
#include "core/core_module.h"

namespace qc {
namespace {

// Holds no data of its own. Answers come from the rule functions or from EventRole at the moment
// of the call, so after ResetOwnValues the next OwnBattleValue or KillList already gives the
// starting values.
class EventsRuleLinks final : public EventRuleLinks {
public:
    bool IsPaceFreeArt(int32_t moveId) override { return IsFixedSpeedMove(moveId); }
    int32_t ArtAnimLength(int32_t moveId, int32_t pace) override {
        // The frame rate is read on each call, so a changed display rate counts from the next
        // length asked for.
        return LoadedMoveTimes().MoveDuration(moveId, pace, MainWindowLink().DisplayFrameRate);
    }
    // The qc:: prefix picks the free function. Without it the name would resolve to this member,
    // which would call itself without end; the same goes for the other overrides that share a name
    // with their free function.
    bool IsRestrictedItem(uint16_t itemId) override { return qc::IsRestrictedItem(itemId); }
    bool IsSpecialPracticeArt(int32_t art) override { return qc::IsSpecialPracticeArt(art); }
    void CloseQueryPopup(bool battle) override {
        Tuvo_Pop_5* pop = QueryPopup();
        // With battle set, a pop-up of any kind closes. Otherwise only kinds 3 and 4 do, and a
        // question of another kind stays open.
        if (pop != nullptr && (battle || pop->Kind == 3 || pop->Kind == 4)) pop->Close();
    }
    void OpenSiegeEntryQuery(int32_t siegeMap, uint8_t kind, uint8_t lines) override {
        // OpenQueryPopup takes the line count first and the kind second, the reverse of this
        // method's own parameters. The map is then stored on the window it returns.
        OpenQueryPopup(lines, kind).SiegeMap = siegeMap;
    }
    void OpenCoinExchangeQuery() override {
        // An open pop-up of whatever kind is left alone: the request is dropped rather than
        // replacing the question on screen.
        if (QueryPopup() == nullptr) OpenQueryPopup(2, 251);
    }
    bool IsInWarScene() override { return qc::IsInWarScene(); }
    void ResetOwnValues() override { ResetEventRoleValues(); }
    void CancelPendingActions() override { qc::CancelPendingActions(); }
    void RemoveShortcutItem(uint16_t itemId) override { qc::RemoveShortcutItem(itemId); }
    void AddShortcutItem(uint16_t itemId, uint16_t variant, uint8_t itemByte) override {
        qc::AddShortcutItem(itemId, variant, itemByte);
    }
    int32_t ManualLevel(uint16_t itemId) override { return qc::ManualLevel(itemId); }
    ByteString CheckArtListFull() override { return qc::CheckArtListFull(); }
    ByteString CheckSpecialArtItem(uint16_t itemId) override { return qc::CheckSpecialArtItem(itemId); }
    ByteString CheckArtScroll(int32_t art) override { return qc::CheckArtScroll(art); }
    ByteString CheckBattleArtItem(uint16_t itemId) override { return qc::CheckBattleArtItem(itemId); }
    bool IsSpecialBattle() override { return qc::IsSpecialBattle(); }
    uint16_t OwnBattleValue() override { return EventRole().BattleValue; }
    bool CheckSceneRestriction(uint8_t kind) override { return qc::CheckSceneRestriction(kind); }
    ByteString CheckSupremeArtCost(int32_t art, uint16_t level) override { return qc::CheckSupremeArtCost(art, level); }
    void ApplyFighterStatus(const ByteString& entries) override { qc::ApplyFighterStatus(entries); }
    // The roster's eight places show as the kill list's entries 1-8; the loot money is the
    // sect-battle money.
    OwnKillList KillList() override {
        OwnKillList list;
        const TEventRoleValues& role = EventRole();
        // The list counts places from 1 and the roster from 0, so KillRoster[0] goes to Entries[1]
        // and KillRoster[7] to Entries[8]. Entries[0] keeps its default.
        for (size_t i = 0; i < role.KillRoster.size(); ++i)
            list.Entries[i + 1] = {role.KillRoster[i].Kills, role.KillRoster[i].Name};
        // The money is signed here and unsigned in the list. Without the floor at 0, a value of -5
        // would turn into 4294967291.
        list.LootMoney = static_cast<uint32_t>(std::max(role.SectBattleMoney, 0));
        return list;
    }
};

struct EventsRuleLinkInstances {
    EventsRuleLinks Links;
};

}  // namespace

// The slot gets a plain pointer, so the object has to outlive this call; that is why it sits in
// the state store and not in a local variable.
void InstallEventRuleLinks() { EventRuleSlot().Set(&Instance<EventsRuleLinkInstances>().Links); }

void EventsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterEventHandlers(messages);
    RegisterSceneRuleHandlers(messages);
    RegisterOrganisationWarHandlers(messages);
    RegisterLotteryLicenceHandlers(messages);
    RegisterFireworksBeggingHandlers(messages);
    RegisterWeddingHandlers(messages);
    RegisterPartnerPillHandlers(messages);
    RegisterGmViewHandlers(messages);
}

// The windows and scene modules are both optional. Without the first the command probe is not set,
// and without the second the six NPC openers at the end are not registered; everything between
// them is installed either way.
void EventsModule::Install(ClientContext& context) {
    // While the famous-family fight window exists no command runs.
    if (WindowsModule* windows = context.FindModule<WindowsModule>())
        windows->Commands().Probes.famousFightWindowExists = [] { return SectWarCampWindow() != nullptr; };
    // In cross-server play a battle start closes the camp window and the battle menu.
    SetBattleWindowCloser("events", [] {
        // The link is tested when the closer runs, not when it is installed, so one registration
        // serves both kinds of play. A zero CrossServerLink leaves both windows open.
        if (Commute() == nullptr || Commute()->CrossServerLink == 0) return;
        if (WCGSelParty() != nullptr) WCGSelParty()->Close();
        if (WCGForm() != nullptr) WCGForm()->Close();
    });
    WindowFactories& windows = WindowClasses(context);
    windows.Add<TUvo_WCGForm>("TUvo_WCGForm");
    windows.Add<TUvo_WCGSelParty>("TUvo_WCGSelParty");
    windows.Add<TUvo_WCGHistoryForm>("TUvo_WCGHistoryForm");
    windows.Add<Tuvo_ShowMap>("Tuvo_ShowMap");
    InstallMazeMapLinks();
    InstallEventRuleLinks();
    InstallCrossServerNpcLinks();
    InstallCampButtonCursors();
    InstallCampaignOwnerArts();
    windows.Add<TQV_KingForm>("TQV_KingForm");
    windows.Add<TQV_KingBox>("TQV_KingBox");
    InstallKingContestLinks();
    windows.Add<Tuvo_StitchQA>("Tuvo_StitchQA");
    windows.Add<Tuvo_Inquire_QA>("Tuvo_Inquire_QA");
    windows.Add<Tuvo_QA_Exchange>("Tuvo_QA_Exchange");
    windows.Add<Tuvo_SelFamousFight_Num>("Tuvo_SelFamousFight_Num");
    windows.Add<Tuvo_RankPop>("Tuvo_RankPop");
    windows.Add<Tuvo_FamousFight>("Tuvo_FamousFight");
    windows.Add<Tuvo_Pop_5>("Tuvo_Pop_5");
    windows.Add<Tuvo_Famous_BuyItem>("Tuvo_Famous_BuyItem");
    windows.Add<Tuvo_FamousSelNpc>("Tuvo_FamousSelNpc");
    windows.Add<TEminentFight_SelectNpc>("TEminentFight_SelectNpc");

    // The bounty hunter's two NPC services; the object lives until the licence answer.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        // An opener pairs a test for a live window with an action that opens it. The name given to
        // Register is the key callers pass to Exists and Open, so the two spellings must agree
        // exactly.
        NpcServiceWindows::Opener hunter;
        hunter.exists = [] { return PrizeHunterHandle() != nullptr; };
        hunter.open = [](const NpcWindowCall& call) {
            // The operation text selects the service. Any other text matches neither test and does
            // nothing, without reaching EnsurePrizeHunter.
            if (call.operation == "AskTarget") EnsurePrizeHunter().PostBounty();
            if (call.operation == "ApplyLicence") EnsurePrizeHunter().RequestLicence();
        };
        // The opener is moved into the registry, so the local variable must not be used after this
        // line.
        scene->NpcWindows().Register("TVy_PrizeHunterHandle", std::move(hunter));
        NpcServiceWindows::Opener inquiry;
        inquiry.exists = [] { return QuizInquiryWindow() != nullptr; };
        inquiry.open = [](const NpcWindowCall&) { OpenQuizInquiry(); };
        scene->NpcWindows().Register("Tuvo_Inquire_QA", std::move(inquiry));
        // The query pop-up: values line count, kind and, for the task kinds, the tick the
        // task's time counts from (else now).
        NpcServiceWindows::Opener pop;
        pop.exists = [] { return QueryPopup() != nullptr; };
        pop.open = [](const NpcWindowCall& call) {
            // Values missing from the call read as 0, so a short list is accepted and never
            // indexed past its end.
            auto value = [&call](size_t i) { return i < call.values.size() ? call.values[i] : 0; };
            // The size is tested instead of the value because 0 is a possible tick. Values {5, 3}
            // start the count now, while {5, 3, 0} start it at tick 0.
            const uint32_t start = call.values.size() > 2 ? static_cast<uint32_t>(value(2)) : TickNow();
            Tuvo_Pop_5& p = OpenQueryPopup(static_cast<uint8_t>(value(0)), static_cast<uint8_t>(value(1)));
            // Set after the opening, so the caller's start tick is the one that stands.
            p.StartTick = start;
        };
        scene->NpcWindows().Register("Tuvo_Pop_5", std::move(pop));
        NpcServiceWindows::Opener shop;
        shop.exists = [] { return SectWarShop() != nullptr; };
        shop.open = [](const NpcWindowCall&) { OpenSectWarShop(); };
        scene->NpcWindows().Register("Tuvo_Famous_BuyItem", std::move(shop));
        NpcServiceWindows::Opener hire;
        hire.exists = [] { return FamousFighterPicker() != nullptr; };
        hire.open = [](const NpcWindowCall&) { OpenFamousFighterPicker(); };
        scene->NpcWindows().Register("Tuvo_FamousSelNpc", std::move(hire));
        // The duel: values side, mode and, for the bride contest, the selection to start at.
        NpcServiceWindows::Opener duel;
        duel.exists = [] { return DuelCharacterPicker() != nullptr; };
        duel.open = [](const NpcWindowCall& call) {
            // Each value is cut to a byte. A missing third value becomes 0, which the duel picker
            // takes as keeping its present selection: {1, 0} opens side 1 in mode 0, and {1, 1,
            // 22} opens mode 1 with entry 22 chosen.
            auto value = [&call](size_t i) { return static_cast<uint8_t>(i < call.values.size() ? call.values[i] : 0); };
            OpenDuelCharacterPicker(value(0), value(1), value(2));
        };
        scene->NpcWindows().Register("TEminentFight_SelectNpc", std::move(duel));
    }
}

}  // namespace qc
