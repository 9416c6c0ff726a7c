// Code 177: fireworks at a place, text fireworks and the map camera's firework shows; code
// 178: the results of begging for items and of asking for alms.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qc {

class MessageRegistry;

// The bursts a text firework over the own avatar starts for a text of `length` bytes.
int32_t TextFireworkBursts(std::size_t length);

void RegisterFireworksBeggingHandlers(MessageRegistry& m);

}  // namespace qc
