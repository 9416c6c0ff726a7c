// Builds the bytes of "dat\Effect.dat", "dat\DayLoginItem.dat" and
// "dat\PlugIn_MoveMap.dat" for tests, fuzz seeds and the demo data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qc::test {

struct EffectSpec {
    int32_t id = 0;
    int32_t kind = 0;
    std::string name, title, notice;      // GBK
    std::array<std::string, 4> lists;     // "keyword:value;..."
};

struct DayLoginSpec {
    int32_t day = 0;
    uint16_t item1 = 0, count1 = 0, item2 = 0, count2 = 0, item3 = 0, count3 = 0;
};

struct MoveMapSpec {
    uint8_t isGroup = 0;
    std::string name;  // GBK
    int32_t value1 = 0, value2 = 0, value3 = 0;
};

// `count` overrides the stored record count (to build bad files).
std::string BuildEffectTable(const std::vector<EffectSpec>& records, const int32_t* count = nullptr);
std::string BuildDayLoginTable(const std::vector<DayLoginSpec>& records, const int32_t* count = nullptr);
std::string BuildMoveMapTable(const std::vector<MoveMapSpec>& records, const int32_t* count = nullptr);

}  // namespace qc::test
