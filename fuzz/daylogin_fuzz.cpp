// Loads arbitrary bytes as "dat\DayLoginItem.dat" and as "dat\PlugIn_MoveMap.dat".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tables/effect_table.h"
#include "base/errors.h"
#include "support/effect_table_writer.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(qc::test::BuildDayLoginTable({{1, 501, 1}, {2, 502, 2, 503, 1, 504, 9}}));
    seeds.push_back(qc::test::BuildMoveMapTable({{1, "group"}, {0, "place", 100, 2, 3}}));
}

// The same bytes go to both loaders, each in its own try block, so a table refused by the first
// still reaches the second. A trap is not an exception, so the catch blocks cannot hide it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qc::TDayLoginItemTBManager days;
    try {
        days.LoadFromBytes(bytes);
        if (days.GetMaxLoginDay() < 0) __builtin_trap();
        // Looks up each loaded day; the result is dropped because only a crash matters here.
        for (const auto& rd : days.Records()) (void)days.FindLoginDay(rd.LoginDay);
    } catch (const qc::GameError&) {
    }
    qc::TPlugIn_Common places;
    try {
        places.LoadFromBytes(bytes);
        for (const auto& rd : places.Records()) {
            if (rd.PlaceName.size() > 255) __builtin_trap();
        }
    } catch (const qc::GameError&) {
    }
    return 0;
}
