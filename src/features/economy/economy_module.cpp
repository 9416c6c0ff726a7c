#include "features/economy/economy_module.h"

#include "app/client_context.h"
#include "features/economy/economy_handlers.h"
#include "features/economy/mail_handlers.h"
#include "features/economy/service_results.h"
#include "scene/scene_shop_link.h"

namespace qc {

void EconomyModule::RegisterMessages(MessageRegistry& messages) {
    RegisterEconomyHandlers(messages);
    RegisterMailHandlers(messages);
    RegisterServiceResultHandlers(messages);
}

void EconomyModule::Install(ClientContext& context) {
    SetSceneNpcShop(&EconomyNpcShop());
}

}  // namespace qc
