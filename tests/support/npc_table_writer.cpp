#include "support/npc_table_writer.h"

#include <algorithm>
#include <cstring>

#include "engine/tables/npc_table.h"

namespace qc::test {

std::string BuildNpcFile(const std::vector<NpcSpec>& npcs) {
    std::string out(NpcRd::kSize, '\0');  // record 0 is stored as it is
    for (const NpcSpec& s : npcs) {
        NpcRd rd;
        rd.SetNpcId(s.id);
        const std::size_t n = std::min<std::size_t>(s.name.size(), 20);
        rd.Bytes[2] = static_cast<uint8_t>(n);
        std::memcpy(rd.Bytes.data() + 3, s.name.data(), n);
        for (int i = 0; i < 4; ++i) rd.Bytes[29 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(s.value29) >> (8 * i));
        rd.Bytes[23] = static_cast<uint8_t>(s.portrait & 0xFF);
        rd.Bytes[24] = static_cast<uint8_t>(s.portrait >> 8);
        rd.Bytes[25] = static_cast<uint8_t>(s.sprite & 0xFF);
        rd.Bytes[26] = static_cast<uint8_t>(s.sprite >> 8);
        rd.Bytes[51] = s.byte51;
        rd.Bytes[93] = static_cast<uint8_t>(s.wordList0 & 0xFF);
        rd.Bytes[94] = static_cast<uint8_t>(s.wordList0 >> 8);
        ScrambleNpcRecord(rd);
        out.append(reinterpret_cast<const char*>(rd.Bytes.data()), NpcRd::kSize);
    }
    return out;
}

}  // namespace qc::test
