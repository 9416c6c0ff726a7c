// Where the world map puts the own marker while the own character rides a scheduled cart:
// the cart's ride position, which the transport subsystem keeps and installs here; and
// the place of any ridden cart, where a lantern sent from it rises.
#pragma once

#include <cstdint>
#include <optional>

#include "base/links.h"

namespace qc {

class WorldMapRideLinks {
public:
    virtual ~WorldMapRideLinks() = default;
    struct Position {
        int32_t x = 0, y = 0;
    };
    // The ride position of the cart the own character rides; none without a cart manager.
    virtual std::optional<Position> RidePosition() {
        return std::nullopt;
    }
    // The place of the scheduled cart with that id; none when no such cart runs.
    virtual std::optional<Position> CartPosition(int32_t cartId) {
        (void)cartId;
        return std::nullopt;
    }
};

inline LinksSlot<WorldMapRideLinks>& WorldMapRideSlot() {
    static LinksSlot<WorldMapRideLinks> slot;
    return slot;
}

}  // namespace qc
