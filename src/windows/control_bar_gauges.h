// What the control bar's four gauges (精, 气, 神, 内力) show. In fight kinds 11, 13 and 15
// they read the battle's own unit instead of the character: the battle installs the
// source of those values here (without a battle, or in other battles, there are none).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/links.h"
#include "core/services/own_character_service.h"

namespace qc {

class ControlBarUnitLinks {
public:
    virtual ~ControlBarUnitLinks() = default;
    // The local fighter's life and maximum life, its inner force, and the maximum inner
    // force of its role (2,000 for roles 1 to 21, 1,500 for 22 and 23, 0 for none).
    struct OwnUnitValues {
        int32_t kind = 0;
        int32_t value = 0, maximum = 0, force = 0, heroMaximum = 0;
    };
    virtual std::optional<OwnUnitValues> OwnUnit() { return std::nullopt; }
};

inline LinksSlot<ControlBarUnitLinks>& ControlBarUnitSlot() {
    static LinksSlot<ControlBarUnitLinks> slot;
    return slot;
}

// The current value and maximum each bar is drawn with, the pair each number text
// reads, and the texts' width.
struct ShownGauges {
    std::array<std::pair<int64_t, int64_t>, 4> bars{};
    std::array<std::pair<int64_t, int64_t>, 4> numbers{};
    int32_t textWidth = 160;
};
ShownGauges GaugesShown(const OwnCharacterService::HudValues& v,
                        const std::optional<ControlBarUnitLinks::OwnUnitValues>& unit);

}  // namespace qc
