// TChild_Route: the fixed lines that wandering children walk through the cities. The
// routes (20 waypoints on one map, by route code) and the city paths (stops that may change
// map, by city index 0-4) are read from two data files when the world is built; the kid
// list asks where a child is after a travel time, the child companions ask for waypoints.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct RoutePoint {
    int16_t X = 0, Y = 0;
};

// A route as handed out: the waypoints in walking order. All zero when no route matched.
struct RouteRecord {
    uint8_t Number = 0;
    uint16_t City = 0;
    uint16_t Line = 0;  // the record's extra word: the route code of the line it belongs to
    std::array<RoutePoint, 20> Waypoints{};
    uint8_t Extra = 0;
    uint8_t Direction = 0;
};

struct CitySpot {
    uint32_t Map = 0;
    int16_t X = 0, Y = 0;
};

class TChild_Route {
public:
    static constexpr size_t kRouteBytes = 86, kCityBytes = 800;
    static constexpr int32_t kCityPaths = 5;

    // Reads both files from the data folder; a missing file leaves its part empty.
    static TChild_Route* Create();
    // Parses the two files' contents; a file shorter than its count raises a read error.
    void Load(const ByteString& lineFile, const ByteString& cityFile);

    RouteRecord GetRoute(uint16_t code) const;
    // Index of the first waypoint not yet passed after `seconds`; found false (index 19)
    // when no route has the code.
    bool GetRouteProgress(uint16_t code, uint8_t seconds, uint8_t& index) const;
    // The same over a city path; the step between two maps costs nothing. A city index
    // at or above the loaded count answers not found; a path that does not exist raises.
    bool GetCityPathProgress(uint8_t city, uint8_t seconds, uint8_t& index) const;
    const std::vector<CitySpot>& CityPath(int32_t city) const;
    size_t RouteCount() const { return routes_.size(); }
    size_t CityCount() const { return cityCount_; }

    // The city, route number and direction of a route code.
    static void DecodeCode(uint16_t code, uint32_t& city, uint32_t& number, uint32_t& direction);
    // The rounded length of one step.
    static int32_t StepLength(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

private:
    struct Stored {
        uint8_t Number = 0;
        uint16_t City = 0, Line = 0;
        std::array<RoutePoint, 20> Waypoints{};
        uint8_t Extra = 0;
    };
    const Stored* FindRoute(uint16_t code, uint32_t& direction) const;

    std::vector<Stored> routes_;
    size_t cityCount_ = 0;
    std::array<std::vector<CitySpot>, kCityPaths> paths_;
};

// The one route object of the game stage (null outside it).
TChild_Route*& ChildRoute();

}  // namespace qc
