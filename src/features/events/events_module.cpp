#include "features/events/events_module.h"

#include "core/battle_window_closers.h"
#include "core/client_context.h"
#include "features/events/campaign_history.h"
#include "features/events/campaign_windows.h"
#include "features/events/fireworks_begging.h"
#include "features/events/gm_views.h"
#include "features/events/king_contest_windows.h"
#include "features/events/maze_map.h"
#include "features/events/prize_hunter.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "features/events/lottery_licence.h"
#include "features/events/organisation_war.h"
#include "features/events/partners_pills.h"
#include "features/events/server_event.h"
#include "features/events/wedding.h"
#include "net/qo_comm.h"
#include "core/core_module.h"

namespace qc {

void EventsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterEventHandlers(messages);
    RegisterOrganisationWarHandlers(messages);
    RegisterLotteryLicenceHandlers(messages);
    RegisterFireworksBeggingHandlers(messages);
    RegisterWeddingHandlers(messages);
    RegisterPartnerPillHandlers(messages);
    RegisterGmViewHandlers(messages);
}

void EventsModule::Install(ClientContext& context) {
    // In cross-server play a battle start closes the camp window and the battle menu.
    SetBattleWindowCloser("events", [] {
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
    windows.Add<TQV_KingForm>("TQV_KingForm");
    windows.Add<TQV_KingBox>("TQV_KingBox");
    InstallKingContestLinks();

    // The bounty hunter's two NPC services; the object lives until the licence answer.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener hunter;
        hunter.exists = [] { return PrizeHunterHandle() != nullptr; };
        hunter.open = [](const NpcWindowCall& call) {
            if (call.operation == "AskTarget") EnsurePrizeHunter().PostBounty();
            if (call.operation == "ApplyLicence") EnsurePrizeHunter().RequestLicence();
        };
        scene->NpcWindows().Register("TVy_PrizeHunterHandle", std::move(hunter));
    }
}

}  // namespace qc
