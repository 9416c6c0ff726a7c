// The table of the player commands: six tabs of commands, each command named by its id
// (tab base plus slot: 1000, 2000, 3000, 4000, 5000 and 8000 for tabs 1 to 6), with the
// name shown as its hint and the key of its picture. The command panel shows it, the hot
// slots of the control bar store its ids and `ExecuteCommand` refuses an id it lacks.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qc {

struct CommandRow {
    int16_t Id = 0;
    const char* Name = "";
    const char* Picture = "";
};

constexpr int kCommandTabCount = 6;
// All commands of the six tabs, tab 1's immortal command included.
constexpr int kCommandCount = 136;

// The id base of tab 1..6 (0 for another tab).
int32_t CommandTabBase(int32_t tab);
// The commands of tab 1..6; tab 1's thirteenth counts only while the own character has
// the immortal channel. 0 for another tab.
int32_t CommandSlotCount(int32_t tab, bool immortalChannel);
// The row of (tab, slot), or null beyond the tab (tab 1 accepts its 13 slots whatever the
// flag: the caller decides).
const CommandRow* CommandRowOf(int32_t tab, int32_t slot);
// The position of the row in the whole table (0..135), -1 beyond every tab.
int32_t CommandIndexOf(int32_t tab, int32_t slot);
// An id taken apart as the hot slots do: its first decimal digit is the group (8 stands
// for tab 6), the slot the rest. False for ids of no tab.
bool SplitCommandId(int32_t id, int32_t& tab, int32_t& slot);
// Whether the id names a command now (its slot lies inside its tab).
bool IsCommandId(int32_t id, bool immortalChannel);
// The whole table in tab order, for the panel's creation and the tests.
const std::array<CommandRow, kCommandCount>& CommandRows();

}  // namespace qc
