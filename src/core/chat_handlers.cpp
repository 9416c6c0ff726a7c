#include "core/chat_handlers.h"

#include <string>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct AppChatHandlersInstances {
    uint8_t ChatAllowed = 1;
    uint8_t PublicChatAllowed = 1;
};

uint8_t& ChatAllowed() { return Instance<AppChatHandlersInstances>().ChatAllowed; }
uint8_t& PublicChatAllowed() { return Instance<AppChatHandlersInstances>().PublicChatAllowed; }

namespace {

// Sub-code 1 mutes every channel, 2 lifts both mutes, 3 mutes the public channels.
void HandleMute(ClientContext& context, PayloadReader& in) {
    switch (in.Byte()) {
        case 1:
            context.MessageLog().AddNote("您已经被禁言了", 0);
            ChatAllowed() = 0;
            break;
        case 2:
            context.MessageLog().AddNote("您已经被解言了", 0);
            ChatAllowed() = 1;
            PublicChatAllowed() = 1;
            break;
        case 3:
            context.MessageLog().AddNote("您已经被禁言了", 0);
            PublicChatAllowed() = 0;
            break;
        default: break;
    }
}

}  // namespace

void RegisterChatHandlers(MessageRegistry& registry) {
    registry.Register(140, 1, 3, "MuteAndBattleTally: mutes", HandleMute);
}

}  // namespace qc
