// Fuzz target: the move timing file ("dat\MoveTime.dat") and the durations of its rows at
// every pace step. A damaged file raises a game error; nothing else may escape.
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"
#include "features/events/move_timing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto rows = qc::ParseMoveTimingFile(qc::ByteString(reinterpret_cast<const char*>(data), size));
        const qc::MoveTimingTable table(rows);
        for (const qc::MoveTimingRow& row : rows)
            for (int32_t step = 0; step <= 10; step += 5)
                if (table.MoveDuration(row.moveId, step, step * 10) > 65500) __builtin_trap();
    } catch (const qc::GameError&) {
    }
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string("\x02\x00\xe9\x88\x01\x00\x13\x19\x09\x41\xd7\x01\x00\x00\x28\x00", 16));
    seeds.push_back(std::string("\x01\x00\x41\xd7\x01\x00\x4f\xc8\x00", 9));
}
