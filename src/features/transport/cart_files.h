// The three cart data files: stations ("dat\CartSta.dat", 36-byte records), routes
// ("dat\CartRoot.dat", 572) and path points ("dat\CartPath.dat", 256). Each is an int32
// count and then the records; the readers take the whole file's bytes, read field by
// field, and never read past what the file holds: a count larger than the records present
// reads the complete records there are, a negative count reads none.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "features/transport/cart_tables.h"

namespace qc::carts {

struct StationRecord {
    uint16_t id = 0;
    std::array<int16_t, 2> stopX{}, stopY{};    // coach stop, first and second variant
    std::array<int16_t, 2> alightX{}, alightY{};  // alighting point, first and second variant
};

struct RouteStop {
    uint16_t station = 0;
    int32_t arrival = 0, departure = 0;  // game minutes from the start of the run
};

struct MapEntry {
    uint16_t map = 0, minute = 0, x = 0, y = 0;
};

struct RouteRecord {
    std::vector<RouteStop> stops;     // at most 30
    std::vector<MapEntry> entries;    // at most 30
};

constexpr size_t kStationRecordSize = 36;
constexpr size_t kRouteRecordSize = 572;
constexpr size_t kPathRecordSize = 256;
constexpr int32_t kMaxStations = 200;
constexpr int32_t kMaxRoutes = 150;
constexpr int32_t kMaxPathRecords = 150;
constexpr int32_t kMaxPathPoints = 49;

// A path point as the slots keep it: x in the low 16 bits, y in the high 16 bits.
inline int32_t PackPoint(int32_t x, int32_t y) {
    return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF));
}
inline int32_t PointX(int32_t p) { return static_cast<int32_t>(static_cast<uint32_t>(p) & 0xFFFF); }
inline int32_t PointY(int32_t p) { return static_cast<int32_t>(static_cast<uint32_t>(p) >> 16); }

// The path slots of the six lines: slots[line - 1][slot - 1] is the point list.
using PathSlots = std::array<std::vector<std::vector<int32_t>>, kLineCount>;

std::vector<StationRecord> ReadStations(const ByteString& file);
// Record n of the result describes line n + 1.
std::vector<RouteRecord> ReadRoutes(const ByteString& file);
// Fills the slots (sized by the slot tables) from the path records; a record for an
// unknown line or slot is ignored, a later record replaces an earlier one.
PathSlots ReadPaths(const ByteString& file);
PathSlots EmptyPathSlots();

}  // namespace qc::carts
