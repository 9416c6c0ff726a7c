// The NPC dialogue's text line (94) and the map window's markers (149).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qc {

class MessageRegistry;

// The map window's marker table: it is kept whether or not the map window exists, and
// the window draws it when it opens.
struct MapMarkerTable {
    static constexpr std::size_t kMax = 10;
    uint8_t Count = 0;
    std::array<std::array<uint16_t, 3>, kMax> Markers{};
};
MapMarkerTable& MapMarkers();

void RegisterNpcMapHandlers(MessageRegistry& m);

}  // namespace qc
