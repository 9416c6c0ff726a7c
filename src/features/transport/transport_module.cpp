#include "features/transport/transport_module.h"

#include "core/core_module.h"
#include "core/client_context.h"
#include "features/transport/mav_cartgoal.h"
#include "features/transport/mav_cartmanager.h"
#include "features/transport/mav_cartschedule.h"
#include "features/transport/mav_cartticket.h"
#include "features/transport/mav_npctalk.h"
#include "features/transport/mav_orgfightday.h"
#include "features/transport/transport_handlers.h"
#include "features/transport/transport_service.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "ui/input_layers.h"

namespace qc {

void TransportModule::RegisterMessages(MessageRegistry& messages) {
    RegisterTransportHandlers(messages);
}

void TransportModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add("TMav_NpcTalk", []() -> Tqo_GrBasic* { return new TMav_NpcTalk(1); });
    windows.Add<TMav_SetOrgFightDay>("TMav_SetOrgFightDay");
    windows.Add("TMav_OrgFightTimePop",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_OrgFightTimePop, TMav_SetOrgFightDay>(); });
    windows.Add<TMav_ViewOrgFightDay>("TMav_ViewOrgFightDay");

    windows.Add<TMav_CartTicket>("TMav_CartTicket");
    windows.Add("TMav_CartTicketPop1",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_CartTicketPop1, TMav_CartTicket>(); });
    windows.Add("TMav_CartTicketPop2",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_CartTicketPop2, TMav_CartTicket>(); });
    windows.Add("TMav_CartTicketPop3",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_CartTicketPop3, TMav_CartTicket>(); });
    windows.Add<TMav_CartGoal>("TMav_CartGoal");
    windows.Add<TMav_CartSchedule>("TMav_CartSchedule");
    windows.Add("TMav_CartSchedulePop",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_CartSchedulePop, TMav_CartSchedule>(); });
    windows.Add("TMav_CartGoalPop",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_CartGoalPop, TMav_CartGoal>(); });

    context.carts.Own(std::make_unique<TransportCartService>());
    InputLayers().Push(InputRank::Carts, CartInputLayer());

    // The station's ticket office (NPC service 5, whose value is the station id).
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener ticket;
        ticket.exists = [] { return CartTicketWindow() != nullptr; };
        ticket.open = [](const NpcWindowCall& call) {
            if (!call.values.empty()) OpenCartTicketWindow(call.values.front());
        };
        scene->NpcWindows().Register("TMav_CartTicket", std::move(ticket));
        // The station's timetable (NPC service 6, whose value is the station id).
        NpcServiceWindows::Opener schedule;
        schedule.exists = [] { return CartScheduleWindow() != nullptr; };
        schedule.open = [](const NpcWindowCall& call) {
            if (!call.values.empty()) OpenCartScheduleWindow(call.values.front());
        };
        scene->NpcWindows().Register("TMav_CartSchedule", std::move(schedule));
    }
}

}  // namespace qc
