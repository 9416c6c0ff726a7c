// Small notices of the stage: a special item's effect over a character (code 158), the
// inlay result (code 190 sub-code 50) and the top organisation's ranking (181/35).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterStageNoticeHandlers(MessageRegistry& messages);

}  // namespace qc
