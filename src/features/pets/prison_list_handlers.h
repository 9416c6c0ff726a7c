// The jail list's messages of code 175: the prisoner list (sub-code 1) and the result of
// a rescue (sub-code 2). The window they fill is this subsystem's.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterPrisonListHandlers(MessageRegistry& messages);

}  // namespace qc
