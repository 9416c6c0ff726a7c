// Code 191, sub-codes 1-51: the news of player-founded sects: founding and the votes for
// it, leadership, members joining and leaving, titles, duties, punishments and warnings,
// sect money, dissolving, and the sect windows. The sect status (7) and the own flags
// (36) are the sect windows' own handlers.
#pragma once

#include <cstdint>

namespace qc {

class MessageRegistry;

void RegisterSectNewsHandlers(MessageRegistry& m);

// The own character's sect byte (191/36's fourth byte, 191/51).
uint8_t& OwnSectByte();

}  // namespace qc
