#include "games/games_module.h"

#include "core/core_module.h"
#include "core/client_context.h"
#include "games/board/mj_handlers.h"
#include "games/dice_handlers.h"
#include "games/lix_selectform.h"
#include "games/lix_store.h"
#include "games/lix_unit.h"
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
}

void GamesModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add<TLix_SelectForm>("TLix_SelectForm");
    windows.Add<TLix_store>("TLix_store");
    windows.Add<TLix_ShowHint>("TLix_ShowHint");
    windows.Add<TB_SelectNumForm>("TB_SelectNumForm");
    windows.Add<TB_SelectNumPop>("TB_SelectNumPop");

    context.mall.Own(std::make_unique<StoreMallService>());
    // The scene keeps a plain pointer to it, so it lives as long as the program.
    static NumberLotteryLink lotteryLink;
    SetSceneLottery(&lotteryLink);
}

}  // namespace qc
