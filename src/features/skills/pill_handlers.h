// The server's answers about timed effects (code 188): defence pills (91), pill, heart,
// star and scroll effects (95), the large practice pill's expiry (98), the time left of a
// token (99) and the start of crystal refining (94). They write the one pill record that
// item use reads.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterPillHandlers(MessageRegistry& messages);

}  // namespace qc
