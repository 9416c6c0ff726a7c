// The server messages of the transport and headquarters windows: the carts (code 185,
// sub-codes 0 to 11) and the headquarters' siege-time and talk messages (code 181,
// sub-codes 9 to 12).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterTransportHandlers(MessageRegistry& messages);

}  // namespace qc
