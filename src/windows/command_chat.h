// The chat and list commands (1000-1012): select a chat channel on the ship windows or the
// control bar, step to the next channel whose cycle flag is set, and open the list windows.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

class CommandFamilies;

void RegisterChatCommands(CommandFamilies& families);

// The next channel after `current` (0..7, after 7 comes 0) whose cycle flag is set, or
// `current` when no other one is.
int32_t NextCycledChannel(int32_t current, const std::array<uint8_t, 8>& cycleFlags);

}  // namespace qc
