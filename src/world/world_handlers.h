// The world model's server messages: characters that come into view, walk and leave it.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterWorldHandlers(MessageRegistry& m);

}  // namespace qc
