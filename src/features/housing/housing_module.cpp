#include "features/housing/housing_module.h"

#include "core/client_context.h"
#include "core/core_module.h"
#include "features/housing/rud_zonework.h"
#include "features/housing/uvo_homework.h"
#include "features/housing/zil_gameboardform.h"
#include "features/housing/zil_homeattform.h"
#include "features/housing/zil_housedialogs.h"
#include "features/housing/zil_permitfrilistform.h"
#include "features/housing/zil_regraterform.h"
#include "features/housing/zil_chandleryform.h"
#include "features/housing/zil_tradeansform.h"
#include "features/housing/headquarters_handlers.h"
#include "features/housing/housing_handlers.h"
#include "features/housing/house_message_handlers.h"
#include "features/housing/house_stalls.h"
#include "features/housing/land_handlers.h"
#include "features/housing/logistics_handlers.h"
#include "features/housing/work_handlers.h"
#include "scene/scene_housing_link.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "windows/windows_module.h"

namespace qc {

void HousingModule::RegisterMessages(MessageRegistry& messages) {
    RegisterHousingHandlers(messages);
    RegisterLandHandlers(messages);
    RegisterHouseMessageHandlers(messages);
    RegisterWorkHandlers(messages);
    RegisterHeadquartersHandlers(messages);
    RegisterStallHandlers(messages);
    RegisterLogisticsHandlers(messages);
}

void HousingModule::Install(ClientContext& context) {
    SetSceneHousing(&HousingLinkInstance());
    // Chained over the scene's plain map walk.
    InstallHousingRouting();
    // Walking on house and headquarters maps consults the layout engines' grids.
    context.layoutGrid.Own(std::make_unique<HousingLayoutGrid>());
    // The command panel's "家的状态" opens the house attribute window after its checks.
    if (WindowsModule* windows = context.FindModule<WindowsModule>())
        windows->Commands().Register(2029, 2029, [](ClientContext&, int32_t) { RunHouseAttributeCommand(); });
    // The game table's NPC service shows the house game board.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener board;
        board.exists = [] { return GameBoardForm() != nullptr; };
        board.open = [](const NpcWindowCall& call) {
            if (call.operation == "FillGames") ShowGameBoard();
        };
        scene->NpcWindows().Register("Tzil_Game_BoardForm", std::move(board));
    }
    WindowFactories& windows = WindowClasses(context);
    windows.Add<Tzil_homeAttForm>("Tzil_homeAttForm");
    windows.Add<TUVO_HomeWorkForm>("TUVO_HomeWorkForm");
    windows.Add<TRud_ZoneWorkForm>("TRud_ZoneWorkForm");
    windows.Add<TRud_BoxSelectMenu>("TRud_BoxSelectMenu");
    windows.Add<TRud_ZoneStoreForm>("TRud_ZoneStoreForm");
    windows.Add<TUVO_HomeStoreForm>("TUVO_HomeStoreForm");
    windows.Add<Tzil_TradeAnsForm>("Tzil_TradeAnsForm");
    windows.Add<Tzil_PermitFriListForm>("Tzil_PermitFriListForm");
    windows.Add<Tzil_Game_BoardForm>("Tzil_Game_BoardForm");
    windows.Add<Tzil_RegraterForm>("Tzil_RegraterForm");
    windows.Add<Tzil_InPutQForm>("Tzil_InPutQForm");
    windows.Add<Tzil_ChandleryForm>("Tzil_ChandleryForm");
    windows.Add<Tzil_Chandlery_BuyerForm>("Tzil_Chandlery_BuyerForm");
    windows.Add<Tzil_OkCancelForm>("Tzil_OkCancelForm");
    windows.Add<Tzil_InPutForm>("Tzil_InPutForm");
    windows.Add<Tzil_PickUpForm>("Tzil_PickUpForm");
}

}  // namespace qc
