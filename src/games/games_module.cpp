#include "games/games_module.h"

#include "app/client_context.h"
#include "games/lottery_handlers.h"
#include "games/mall_handlers.h"
#include "scene/scene_lottery_link.h"

namespace qc {

void GamesModule::RegisterMessages(MessageRegistry& messages) {
    // The mall takes 93/9 and 172/52 only where their owners left them free, so it comes
    // after every other module's messages.
    RegisterMallHandlers(messages);
    RegisterNumberLotteryHandlers(messages);
}

void GamesModule::Install(ClientContext& context) {
    context.mall.Own(std::make_unique<StoreMallService>());
    // The scene keeps a plain pointer to it, so it lives as long as the program.
    static NumberLotteryLink lotteryLink;
    SetSceneLottery(&lotteryLink);
}

}  // namespace qc
