// Outgoing messages of codes 147 (the guild headquarters) and 148 (the common requests of
// skill commands, cursor actions, quizzes, the auction query and renaming), each built by
// one group operation that decides by sub-code which fields follow.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

// Code 147 with sub-codes 1 to 15; any other sub-code raises before anything is built.
void SendHeadquartersRequest(Tqo_MsgSender& s, int64_t subCode, int64_t value, std::string_view text);
// Code 148 with sub-codes 1 to 23; values the sub-code does not use are ignored.
void SendCommonRequest(Tqo_MsgSender& s, int64_t subCode, int64_t value, std::string_view text, int64_t byteValue);

}  // namespace qc
