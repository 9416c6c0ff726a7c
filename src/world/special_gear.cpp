/*
 * Looks item ids up in two fixed lists, a glow table and a set of id ranges; the range check falls
 * back on the glow table, so all glowing gear counts as special scene gear too.
 */
#include "world/special_gear.h"

#include <algorithm>

namespace qc {

const std::array<std::array<uint16_t, 30>, 3>& GlowGearTable() {
    // The first two rows list 15 ids each, and the places left out are filled with 0.
    static constexpr std::array<std::array<uint16_t, 30>, 3> kTable{{
        {12020, 11025, 12021, 14013, 15016, 12044, 11024, 12023, 27003, 18031, 13061, 11197, 11198, 18136, 18137},
        {12170, 11173, 12172, 14090, 15114, 12174, 11175, 12176, 27172, 18111, 13100, 11195, 11196, 18134, 18135},
        {12169, 11172, 12171, 14089, 15113, 12173, 11174, 12175, 27171, 18110, 13099, 11193, 11194, 18132, 18133,
         14830, 15830, 12844, 18836, 12845, 12846, 11835, 27845, 13830, 11836, 11837, 11838, 18837, 18838, 12847},
    }};
    return kTable;
}

bool IsGlowGear(int32_t id) {
    // Id 0 has to be turned away here, because the empty places of the table are 0 and would match
    // it.
    if (id <= 0) return false;
    for (const auto& row : GlowGearTable())
        if (std::find(row.begin(), row.end(), static_cast<uint16_t>(id)) != row.end()) return true;
    return false;
}

bool IsSpecialSceneGear(int32_t id) {
    struct Range {
        int32_t first, last;
    };
    static constexpr Range kRanges[] = {
        {11023, 11023}, {11068, 11077}, {11111, 11120}, {12057, 12066}, {12102, 12111}, {13017, 13017},
        {13024, 13033}, {13049, 13058}, {14019, 14028}, {14040, 14049}, {15020, 15029}, {15053, 15062},
        {18013, 18022}, {18038, 18047}, {20028, 20029}, {20044, 20045}, {20048, 20048}, {20827, 20827},
        {22028, 22029}, {22051, 22052}, {22056, 22056}, {23020, 23020}, {23033, 23033}, {24027, 24028},
        {25026, 25027}, {25041, 25042}, {25046, 25046}, {26033, 26034}, {26059, 26060}, {26827, 26827},
        {27078, 27079}, {27113, 27114}, {27124, 27125},
    };
    // Both ends belong to a range: 13033 matches 13024 to 13033, while 13034 is in no range and
    // goes on to the glow table.
    for (const Range& r : kRanges)
        if (id >= r.first && id <= r.last) return true;
    return IsGlowGear(id);
}

}  // namespace qc
