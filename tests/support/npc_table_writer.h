// Builds NPC table files ("Dat\Npc3.Dat", "Dat\Npc4.Dat"): plain arrays of scrambled
// 237-byte records whose first record is not an NPC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qc::test {

struct NpcSpec {
    uint16_t id = 0;
    std::string name;        // GBK, at most 20 bytes
    int32_t value29 = 0;     // the 32-bit value at offset 29 (a field the readers share)
    uint16_t wordList0 = 0;  // the first word-list value
    uint16_t portrait = 0;   // the portrait number (menu picture "s<n>", 0 none)
    uint16_t sprite = 0;     // the sprite number (offset 25, 0 none)
    uint8_t byte51 = 0;      // offset 51: a war structure's step cost on the battle grid
};

// The file bytes: a filler record 0, then the records in the given order, scrambled.
std::string BuildNpcFile(const std::vector<NpcSpec>& npcs);

}  // namespace qc::test
