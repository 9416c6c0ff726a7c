/*
 * Answers lookups between stations, stops, stop names and lines from constant tables, keeping no
 * state. Stops count from 1, and a line or stop out of range gives 0 or an empty name rather than
 * an error.
 */
#include "features/transport/cart_routes.h"

#include <array>
#include <utility>

#include "engine/texts/game_texts.h"

namespace qc::carts {
namespace {

// Station id -> stop, line by line.
using Stops = std::vector<std::pair<int32_t, int32_t>>;
const std::array<Stops, 6> kPositions = {{
    {{1, 1}, {10, 2}, {2, 3}, {3, 4}, {18, 5}, {4, 6}, {19, 7}, {5, 8}, {17, 9}},
    {{1, 1}, {17, 2}, {5, 3}, {19, 4}, {4, 5}, {18, 6}, {3, 7}, {2, 8}, {10, 9}},
    {{4, 1}, {6, 2}, {7, 3}, {3, 4}, {8, 5}, {11, 6}, {12, 7}, {10, 8}, {1, 9}, {13, 10}, {9, 11}},
    {{4, 1}, {9, 2}, {13, 3}, {1, 4}, {10, 5}, {12, 6}, {11, 7}, {8, 8}, {3, 9}, {7, 10}, {6, 11}},
    {{14, 1}, {16, 2}},
    {{14, 1}, {15, 2}},
}};

}  // namespace

int32_t StationPosition(int32_t line, int32_t stationId) {
    if (line < 1 || line > 6) return 0;
    for (const auto& [station, position] : kPositions[static_cast<size_t>(line) - 1])
        if (station == stationId) return position;
    return 0;
}

int32_t StopCount(int32_t line) {
    static constexpr std::array<int32_t, 6> kCounts = {10, 10, 12, 12, 3, 3};
    return line >= 1 && line <= 6 ? kCounts[static_cast<size_t>(line) - 1] : 0;
}

ByteString StopName(int32_t line, int32_t position) {
    if (position < 1 || position > StopCount(line)) return {};
    const size_t i = static_cast<size_t>(position) - 1;
    switch (line) {
        case 1: return ByteString(StationNamesSpaced[i]);
        case 2: return ByteString(StationNamesSpacedB[i]);
        case 3: return ByteString(StationNamesWest[i]);
        case 4: return ByteString(StationNamesWestB[i]);
        case 5: return ByteString(PortNamesA[i]);
        default: return ByteString(PortNamesB[i]);
    }
}

std::vector<int32_t> LinesSoldAt(int32_t stationId) {
    if (stationId == 2 || stationId == 5) return {1, 2};
    if (stationId == 14) return {5, 6};
    if (stationId == 15) return {6};
    if (stationId == 16) return {5};
    return {1, 2, 3, 4};
}

}  // namespace qc::carts
