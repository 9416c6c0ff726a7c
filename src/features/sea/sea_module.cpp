#include "features/sea/sea_module.h"

#include "base/single_state.h"
#include "core/core_module.h"
#include "core/client_context.h"
#include "features/sea/clr_learnpt.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_boatmenutemp.h"
#include "features/sea/mav_boat.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_workerpop.h"
#include "features/sea/mav_allotwork.h"
#include "features/sea/mav_invitman.h"
#include "features/sea/mav_seasupply.h"
#include "features/sea/mav_donewboat.h"
#include "features/sea/mav_doshipitem.h"
#include "features/sea/mav_mainselform.h"
#include "features/sea/mav_selrebuildship.h"
#include "features/sea/hoj_feedstbeast.h"
#include "features/sea/hoj_inquiredepot.h"
#include "features/sea/sea_build.h"
#include "features/sea/sea_handlers.h"
#include "features/sea/sea_zone.h"
#include "features/sea/ship_news_handlers.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_sea_link.h"
#include "windows/command_gates.h"
#include "windows/item_feature_windows.h"
#include "windows/windows_module.h"

namespace qc {

namespace {

// The ship items' questions: the ship the own character is aboard is known by its id,
// which is its captain's character id.
class SeaShipCrew final : public ShipCrewLink {
public:
    bool CaptainsBoardedShip() override {
        const TMav_BoatManager* ships = BoatManager();
        const int32_t own = Context().OwnCharacter().OwnId();
        return ships != nullptr && ships->OwnShip != nullptr && ships->Boarded && ships->OwnAboardShipId != 0 &&
               ships->OwnAboardShipId == own;
    }
    int32_t BoardedShip() override { return BoatManager() != nullptr ? BoatManager()->OwnAboardShipId : 0; }
    bool GhostShipControlled() override { return CtrlBoat() != nullptr && CtrlBoat()->ShipKind == 7; }
};

struct SeaShipCrewInstances {
    SeaShipCrew Crew;
};

}  // namespace

void SeaModule::RegisterMessages(MessageRegistry& messages) {
    RegisterSeaHandlers(messages);
    RegisterShipNewsHandlers(messages);
    RegisterSeaZoneHandlers(messages);
}

namespace {
// The deck's fittings follow the ship: no field of the control window bears the name of
// the sailing state, and its ship kind is the value whose 2-6 tell the decks' ships
// apart (the deck maps themselves are chosen by the kind).
class SeaDeckLinks final : public SceneSeaLinks {
public:
    int32_t DeckSailState() override { return CtrlBoat() ? CtrlBoat()->ShipKind : 0; }
};
}  // namespace

void SeaModule::Install(ClientContext& context) {
    static SeaDeckLinks deck;
    SceneSeaSlot().Set(&deck);
    WindowFactories& windows = WindowClasses(context);
    windows.Add<TMav_CtrlBoat>("TMav_CtrlBoat");
    windows.Add<TMav_WorkerPop>("TMav_WorkerPop");
    windows.Add<TMav_InvitManGetOnShip>("TMav_InvitManGetOnShip");
    windows.Add<TMav_AllotWork>("TMav_AllotWork");
    windows.Add<TMav_SeaSupply>("TMav_SeaSupply");
    windows.Add<TMav_BuildStock>("TMav_BuildStock");
    windows.Add<TMav_DoShipItem>("TMav_DoShipItem");
    windows.Add<TMav_SelReBuildShip>("TMav_SelReBuildShip");
    windows.Add<TMav_DoNewBoat>("TMav_DoNewBoat");
    windows.Add<TSea_Build>("TSea_Build");
    windows.Add<THoj_InquireDepotForm>("THoj_InquireDepotForm");
    windows.Add<THoj_FeedStBeast>("THoj_FeedStBeast");
    windows.Add<THoj_FeedStBeastForm>("THoj_FeedStBeastForm");
    windows.Add<THoj_RewardFeedForm>("THoj_RewardFeedForm");
    windows.Add("TMav_MainSelForm", []() -> Tqo_GrBasic* { return new TMav_MainSelForm(1, 2); });
    windows.Add("TMav_ChannelPop", []() -> Tqo_GrBasic* { return new TMav_ChannelPop(1); });

    // The chat commands choose their channel on the ship bars while these show, and the
    // fight command asks for the kind of the ship the player is on.
    if (WindowsModule* commands = context.FindModule<WindowsModule>()) {
        CommandProbes& probes = commands->Commands().Probes;
        probes.selectShipChannel = [](int32_t channel, bool partWindow) {
            if (CtrlBoat() && CtrlBoat()->Visible) {
                CtrlBoat()->SelectChannel(channel);
                return true;
            }
            if (partWindow && BuildStock()) {
                BuildStock()->SelectChannel(channel);
                return true;
            }
            return false;
        };
        probes.currentShipKind = []() -> int32_t {
            return BoatManager() && BoatManager()->OwnShip ? BoatManager()->OwnShip->Kind : 0;
        };
        probes.shipControlChannel = []() -> int32_t {
            return CtrlBoat() && CtrlBoat()->Visible && CtrlBoat()->ChannelButton ? CtrlBoat()->ChannelButton->Channel : -1;
        };
        probes.showShipControlChannel = [](int32_t channel) {
            if (CtrlBoat()) CtrlBoat()->ShowChannel(channel);
        };
    }

    // The ship's layer ranks above housing's, so on the sea the ship sees a press first.
    InstallSeaServices(context);
    ShipCrewSlot().Set(&Instance<SeaShipCrewInstances>().Crew);
    InstallShipWindowLinks();

    // The learning-point conversion of item 48035: the item use opens it, it asks at once
    // and the item use closes it again.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener convert;
        convert.exists = [] { return ClrLearnPt() != nullptr; };
        convert.open = [](const NpcWindowCall& call) {
            if (call.operation == "Open") OpenClrLearnPt();
            if (call.operation == "Close") CloseClrLearnPt();
        };
        scene->NpcWindows().Register("TClrLearnPt", std::move(convert));
        // The shipyard's and harbours' menus of the map events: kind and menu type.
        NpcServiceWindows::Opener shipyard;
        shipyard.exists = [] { return MainSelForm() != nullptr; };
        shipyard.open = [](const NpcWindowCall& call) {
            if (call.operation == "FillChoices" && call.values.size() >= 2)
                OpenMainSelForm(static_cast<uint8_t>(call.values[0]), static_cast<uint8_t>(call.values[1]), call.text);
        };
        scene->NpcWindows().Register("TMav_MainSelForm", std::move(shipyard));
        // The passenger boat bar: the transport opens it when a boat ride begins and
        // closes it when the ride ends.
        NpcServiceWindows::Opener boatBar;
        boatBar.exists = [] { return BoatMenuTemp() != nullptr; };
        boatBar.open = [](const NpcWindowCall& call) {
            if (call.operation == "Open") OpenBoatMenuTemp();
            if (call.operation == "Close") CloseBoatMenuTemp();
        };
        scene->NpcWindows().Register("TMav_BoatMenuTemp", std::move(boatBar));
        // The headquarters depot of command 5025: created before its query goes out.
        NpcServiceWindows::Opener depot;
        depot.exists = [] { return InquireDepotForm() != nullptr; };
        depot.open = [](const NpcWindowCall& call) {
            if (call.operation == "Open") OpenInquireDepotForm(SeaZone().StoredObjects);
        };
        scene->NpcWindows().Register("THoj_InquireDepotForm", std::move(depot));
        // The headquarters list's holy-beast choices: the beast window with its query, and
        // the leader's feeding-unit prompt.
        NpcServiceWindows::Opener beast;
        beast.exists = [] { return FeedStBeast() != nullptr; };
        beast.open = [](const NpcWindowCall& call) {
            if (call.operation == "Open") OpenFeedStBeast();
        };
        scene->NpcWindows().Register("THoj_FeedStBeast", std::move(beast));
        NpcServiceWindows::Opener reward;
        reward.exists = [] { return RewardFeedForm() != nullptr; };
        reward.open = [](const NpcWindowCall& call) {
            if (call.operation == "Open") OpenRewardFeedForm();
        };
        scene->NpcWindows().Register("THoj_RewardFeedForm", std::move(reward));
        // A battle while the ship is sailed gives the screen to the control bar, and its end
        // gives it back to the ship control window. The sea scene's map event asks for its
        // ship request once until the captain steers again or the ship departs (the bar's
        // request flag); without a bar it asks nothing.
        NpcServiceWindows::Opener shipBar;
        shipBar.exists = [] { return CtrlBoat() != nullptr; };
        shipBar.open = [](const NpcWindowCall& call) {
            if (call.operation == "WeighAnchorForFight") return WeighAnchorForFight();
            if (call.operation == "RequestShip") {
                if (!CtrlBoat() || CtrlBoat()->EventRequest != 0) return;
                CtrlBoat()->EventRequest = 1;
                if (MsgSender()) SendShipRequest(*MsgSender(), 19, ByteString());
                return;
            }
            if (!CtrlBoat() || !BoatManager() || !BoatManager()->AtSea) return;
            if (call.operation == "EnterBattle") CtrlBoat()->HideBar();
            if (call.operation == "LeaveBattle") CtrlBoat()->ShowBar();
        };
        scene->NpcWindows().Register("TMav_CtrlBoat", std::move(shipBar));
    }
}

}  // namespace qc
