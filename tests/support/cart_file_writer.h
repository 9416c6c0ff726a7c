// Writers of the three cart data files (stations, routes, path points), for the tests and
// the demo data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qc::test {

struct CartStationSpec {
    uint16_t id = 0;
    int16_t stopX1 = 0, stopY1 = 0, stopX2 = 0, stopY2 = 0;
    int16_t alightX1 = 0, alightY1 = 0, alightX2 = 0, alightY2 = 0;
};

struct CartStopSpec {
    uint16_t station = 0;
    int32_t arrival = 0, departure = 0;
};

struct CartEntrySpec {
    uint16_t map = 0, minute = 0, x = 0, y = 0;
};

struct CartRouteSpec {
    std::vector<CartStopSpec> stops;      // written up to 30
    std::vector<CartEntrySpec> entries;   // written up to 30
    int32_t stopCountField = -1;          // the count field as written (-1: the stops' count)
    int32_t entryCountField = -1;         // likewise
};

struct CartPathSpec {
    uint8_t line = 0, slot = 0;
    std::vector<std::pair<int16_t, int16_t>> points;  // points 1..n (point 0 is written as 0, 0)
    int32_t countField = -1;                           // the point-count byte (-1: the points' count)
};

// `count` -1 writes the records' number as the count field.
std::string BuildCartStations(const std::vector<CartStationSpec>& stations, int32_t count = -1);
// Record n describes line n + 1.
std::string BuildCartRoutes(const std::vector<CartRouteSpec>& routes, int32_t count = -1);
std::string BuildCartPaths(const std::vector<CartPathSpec>& paths, int32_t count = -1);

}  // namespace qc::test
