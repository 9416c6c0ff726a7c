#include "games/games_module.h"

#include "core/core_module.h"
#include "core/client_context.h"
#include "base/single_state.h"
#include "core/casino_link.h"
#include "games/casino/casino_messages.h"
#include "games/casino/gup_laba.h"
#include "games/casino/uvo_laba.h"
#include "games/casino/uvo_showbmp.h"
#include "games/casino/gup_keyking.h"
#include "games/casino/uvo_laba_select2.h"
#include "games/casino/xq_online_laba.h"
#include "games/uvo_happypoke.h"
#include "games/board/dice_table_link_impl.h"
#include "games/board/mj_handlers.h"
#include "games/tables/table_handlers.h"
#include "games/board/table_handlers.h"
#include "games/dice_handlers.h"
#include "games/lix_ballform.h"
#include "games/lix_gushitem.h"
#include "games/lix_inlay.h"
#include "games/lix_logoutstudy.h"
#include "games/lix_mapform.h"
#include "games/lix_selectform.h"
#include "games/lix_store.h"
#include "games/lix_unit.h"
#include "games/sharks/lix_shark_menu.h"
#include "games/sharks/lix_shark_rooms.h"
#include "games/lottery/lottery_anim.h"
#include "games/lottery/num_gift_form.h"
#include "games/lottery/uvo_lotto2.h"
#include "games/lottery/vy_lotteryhandle.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "games/lottery_handlers.h"
#include "games/lottery_window.h"
#include "games/mall_handlers.h"
#include "scene/scene_lottery_link.h"

namespace qc {

void GamesModule::RegisterMessages(MessageRegistry& messages) {
    // The mall takes 93/9 and 172/52 only where their owners left them free, so it comes
    // after every other module's messages.
    RegisterMallHandlers(messages);
    RegisterNumberLotteryHandlers(messages);
    RegisterDiceHandlers(messages);
    RegisterMahjongHandlers(messages);
    RegisterTableGameHandlers(messages);
    RegisterBoardTableHandlers(messages);
}

void GamesModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add<TLix_SelectForm>("TLix_SelectForm");
    windows.Add<TLix_store>("TLix_store");
    windows.Add<TLix_ShowHint>("TLix_ShowHint");
    windows.Add<TB_SelectNumForm>("TB_SelectNumForm");
    windows.Add<TB_SelectNumPop>("TB_SelectNumPop");
    windows.Add<TB_Num_Gift_Form>("TB_Num_Gift_Form");
    windows.Add<TB_LotteryAnim>("TB_LotteryAnim");
    windows.Add<TB_DataForm>("TB_DataForm");
    windows.Add<TUvo_Lotto2>("TUvo_Lotto2");
    windows.Add<TVy_LotteryHandle>("TVy_LotteryHandle");
    windows.Add<TUvo_Laba>("TUvo_Laba");
    windows.Add<TGup_Laba>("TGup_Laba");
    windows.Add<TUvo_ShowBmp>("TUvo_ShowBmp");
    windows.Add<TUvo_Laba_Select2>("TUvo_Laba_Select2");
    windows.Add<TUvo_HappyPoke>("TUvo_HappyPoke");
    windows.Add<TXq_Online_Laba>("TXq_Online_Laba");
    windows.Add<TGup_KeyKing>("TGup_KeyKing");
    windows.Add<TLix_MapForm>("TLix_MapForm");
    windows.Add<TLix_LogoutStudy>("TLix_LogoutStudy");
    windows.Add<TLix_Inlay>("TLix_Inlay");
    InstallRegionMapLinks();
    windows.Add<TLix_SelBallForm>("TLix_SelBallForm");
    windows.Add<TLix_BallForm>("TLix_BallForm");
    InstallZodiacWindows(context);
    windows.Add<TLix_SharkRaceMenu>("TLix_SharkRaceMenu");
    windows.Add<TLix_SmallMenu>("TLix_SmallMenu");
    windows.Add<TLix_SharkMenu>("TLix_SharkMenu");
    windows.Add<TLix_SharkPoint>("TLix_SharkPoint");
    InstallSharkWindowLinks();

    context.mall.Own(std::make_unique<StoreMallService>());
    InstallGushItemLinks();
    // The scene keeps a plain pointer to it, so it lives as long as the program.
    static NumberLotteryLink lotteryLink;
    SetSceneLottery(&lotteryLink);
    // Kept in the store of the context in use, with the slot that points to it.
    struct GamesCasinoInstances {
        GamesCasinoLink Link;
    };
    CasinoLinks().Set(&Instance<GamesCasinoInstances>().Link);
    struct GamesDiceTableInstances {
        GamesDiceTableLink Link;
    };
    DiceTableLinks().Set(&Instance<GamesDiceTableInstances>().Link);
    // The map-event service that opens the field-number lottery.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener entry;
        entry.exists = [] { return LotteryHandle() != nullptr; };
        entry.open = [](const NpcWindowCall& call) {
            if (call.operation == "ShowEntry") TVy_LotteryHandle::ShowEntry();
        };
        scene->NpcWindows().Register("TVy_LotteryHandle", std::move(entry));
        // NPC service 160: the slot machine's prize-group choice.
        NpcServiceWindows::Opener laba;
        laba.exists = [] { return LabaSelect2() != nullptr; };
        laba.open = [](const NpcWindowCall&) { TUvo_Laba_Select2::ShowChoices(); };
        scene->NpcWindows().Register("TUvo_Laba_Select2", std::move(laba));
        // NPC service 149: the item mall, made and registered on first use, opened.
        NpcServiceWindows::Opener mall;
        mall.exists = [] { return Lix_Store() != nullptr; };
        mall.open = [](const NpcWindowCall&) { EnsureMallWindow()->Open(); };
        scene->NpcWindows().Register("TLix_store", std::move(mall));
        // Service effect 206 and the study item open the offline study; the server's art
        // table (art, level, value triples) fills the open one.
        NpcServiceWindows::Opener study;
        study.exists = [] { return LogoutStudyWindow() != nullptr; };
        study.open = [](const NpcWindowCall& call) {
            if (call.operation != "FillArtTable") return OpenLogoutStudy();
            if (LogoutStudyWindow() == nullptr) return;
            std::vector<TLix_LogoutStudy::ArtTableEntry> records;
            for (size_t i = 0; i + 2 < call.values.size(); i += 3)
                records.push_back({static_cast<uint16_t>(call.values[i]), static_cast<uint16_t>(call.values[i + 1]),
                                   call.values[i + 2]});
            LogoutStudyWindow()->FillArtTable(records);
        };
        scene->NpcWindows().Register("TLix_LogoutStudy", std::move(study));
        // NPC action 150 and the list pop-up's inlay choices open the workbench; the
        // strengthening result reaches the open one.
        NpcServiceWindows::Opener inlay;
        inlay.exists = [] { return InlayWindow() != nullptr; };
        inlay.open = [](const NpcWindowCall& call) {
            if (call.operation == "Show" && !call.values.empty() && call.values[0] >= 1 && call.values[0] <= 4)
                OpenInlay(static_cast<uint8_t>(call.values[0]));
            if (call.operation == "ShowInlayResult" && call.values.size() >= 2 && InlayWindow() != nullptr)
                InlayWindow()->ShowResult(static_cast<uint8_t>(call.values[0]), static_cast<uint8_t>(call.values[1]));
        };
        scene->NpcWindows().Register("TLix_Inlay", std::move(inlay));
        // A gush burst makes the pool when none is in flight.
        NpcServiceWindows::Opener gush;
        gush.exists = [] { return GushItemPool() != nullptr; };
        gush.open = [](const NpcWindowCall& call) { MakeGushItemPool().Launch(call.text); };
        scene->NpcWindows().Register("TLix_GushItemMrg", std::move(gush));
        // The race hall's map event has sent its own request: the list shows empty.
        NpcServiceWindows::Opener race;
        race.exists = [] { return Lix_SharkRaceMenu() != nullptr; };
        race.open = [](const NpcWindowCall& call) {
            if (call.operation == "ShowRoom") SharkRaceMenu().ShowList({});
        };
        scene->NpcWindows().Register("TLix_SharkRaceMenu", std::move(race));
        NpcServiceWindows::Opener pet;
        pet.exists = [] { return Lix_SharkMenu() != nullptr; };
        pet.open = [](const NpcWindowCall& call) {
            if (call.operation == "ShowShark") SharkMenu().Open();
        };
        scene->NpcWindows().Register("TLix_SharkMenu", std::move(pet));
    }
}

}  // namespace qc
