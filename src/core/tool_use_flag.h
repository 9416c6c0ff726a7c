// The program-wide tool-use flag: set when a tool is used from the shortcut bar, cleared
// by the server's answer about that use (and set again by its result 2). The crafting
// windows read it to stay still while a tool is in use.
#pragma once

#include <cstdint>

namespace qc {

uint8_t& ToolUseFlag();

}  // namespace qc
