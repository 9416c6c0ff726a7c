// The sect messages that reach the sect windows (code 191 sub-codes 7 and 36).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterSectsHandlers(MessageRegistry& messages);

}  // namespace qc
