// Code 184's quiz and event answers (sub-codes 96-99, 174-176, 182-185), the own chip count
// of the game-table lobby (43), and the sub-codes the family leaves unused, which do nothing.
#pragma once

#include <cstdint>

namespace qc {

class MessageRegistry;

void RegisterTableQuizHandlers(MessageRegistry& m);

// The own character's chips at the game tables (the server's value less 60,000).
int32_t& OwnTableChips();

}  // namespace qc
