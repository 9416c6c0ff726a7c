// Loads arbitrary bytes as the two NPC files (split at the first byte's position), merges
// them, builds the index and searches every id of the table.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tables/npc_table.h"
#include "base/diag.h"
#include "base/errors.h"
#include "support/npc_table_writer.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    const std::string main = qc::test::BuildNpcFile({{10, "a"}, {20, "b"}, {30, "c"}});
    const std::string extra = qc::test::BuildNpcFile({{20, "xb"}, {25, "xi"}, {40, "xe"}});
    // The first byte says how many 237-byte records belong to the main file.
    seeds.push_back(std::string(1, '\x04') + main + extra);
    seeds.push_back(std::string(1, '\x00') + extra);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = std::min(rest.size(), static_cast<std::size_t>(data[0]) * qc::NpcRd::kSize);
    qc::NpcCount() = 0;
    qc::NpcExtraCount() = 0;
    try {
        qc::LoadNpcBytes(std::string_view(rest).substr(0, split), false);
    } catch (const qc::GameError&) {
    }
    try {
        qc::LoadNpcBytes(std::string_view(rest).substr(split), true);
    } catch (const qc::GameError&) {
    }
    qc::MergeNpcTables();
    qc::BuildNpcIdIndex();
    for (uint16_t i = 1; i <= qc::NpcCount(); ++i) {
        const uint16_t id = qc::NpcTable()[i].NpcId();
        if (qc::FindNpcRecord(id) > qc::NpcCount()) __builtin_trap();
        (void)qc::NpcTable()[i].NpcName();
    }
    (void)qc::FindNpcRecord(0xFFFF);
    return 0;
}
