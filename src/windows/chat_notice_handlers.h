// Chat lines (code 4), the server's notices (code 20) and trade adverts (code 120): who
// speaks, whether the line shows at all, its channel tag, and where it goes (the message
// log, the second chat window, the kill logs, a speech bubble).
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

void RegisterChatNoticeHandlers(MessageRegistry& registry);

// The notice of sub-code `subCode` (values a, b, c for the session values).
void ShowNotice(uint8_t subCode, const ByteString& text, int32_t a, int32_t b, int32_t c);

}  // namespace qc
