#include "app/chat_handlers.h"

#include <string>

#include "app/client_context.h"
#include "app/game_set.h"
#include "base/errors.h"

namespace qc {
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

}  // namespace

void RegisterChatHandlers(MessageRegistry& registry) { registry.Register(kChatLine, "ChatLine", HandleChatLine); }

}  // namespace qc
