#include "app/chat_handlers.h"

#include <string>

#include "app/client_context.h"
#include "app/game_set.h"
#include "base/errors.h"

namespace qc {

uint8_t ChatAllowed = 1;
uint8_t PublicChatAllowed = 1;

namespace {

constexpr uint8_t kChatLine = 4;
// History kinds run 0-16; a channel beyond them has no colours.
constexpr uint8_t kHighestKind = 16;

bool IsBlocked(int32_t sender) {
    if (GameSet == nullptr) return false;
    const ByteString id = std::to_string(sender);
    for (const ByteString& blocked : GameSet->BlockIds)
        if (blocked == id) return true;
    return false;
}

// Channel byte, LE32 sender id, then the link declaration (count byte, 5 bytes per
// link) and the text.
void HandleChatLine(ClientContext& context, PayloadReader& in) {
    const uint8_t channel = in.Byte();
    const int32_t sender = in.Int32();
    ByteString text = in.Rest();
    if (channel > kHighestKind) throw RangeError("chat line on channel " + std::to_string(channel));
    MessageLogService& log = context.MessageLog();
    if (!log.SetAllowedLinks(text)) throw RangeError("chat line with a malformed link declaration");
    if (IsBlocked(sender)) return;
    log.AddChatLineFrom(text, channel, true, sender);
}

// Sub-code 1 mutes every channel, 2 lifts both mutes, 3 mutes the public channels.
void HandleMute(ClientContext& context, PayloadReader& in) {
    switch (in.Byte()) {
        case 1:
            context.MessageLog().AddNote("您已经被禁言了", 0);
            ChatAllowed = 0;
            break;
        case 2:
            context.MessageLog().AddNote("您已经被解言了", 0);
            ChatAllowed = 1;
            PublicChatAllowed = 1;
            break;
        case 3:
            context.MessageLog().AddNote("您已经被禁言了", 0);
            PublicChatAllowed = 0;
            break;
        default: break;
    }
}

}  // namespace

void RegisterChatHandlers(MessageRegistry& registry) {
    registry.Register(kChatLine, "ChatLine", HandleChatLine);
    registry.Register(140, 1, 3, "MuteAndBattleTally: mutes", HandleMute);
}

}  // namespace qc
