// The fixed tables of the six cart lines: names, looks and timetable offsets, the node
// pairs of each line's path slots, the station nodes, the stops with their departure
// segments, the fixed stop positions of lines 3 and 4, the map entries and the timetable
// legs of each map. All are program constants; the data files only give the points.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc::carts {

constexpr int32_t kLineCount = 6;
constexpr int32_t kStationCount = 19;

struct NodePair {
    uint8_t from = 0, to = 0;
};

struct Segment {
    NodePair pair;
    uint8_t facing = 0;
};

struct LineInfo {
    const char* name;
    bool boat;
    int32_t sprite;
    int32_t speed;
    uint16_t frameInterval;
    uint8_t homeStation;
};

// The line's fixed values; null outside 1..6.
const LineInfo* Line(int32_t line);
// The game-day minute at which run `run` of the line starts (its timetable offset).
int32_t TimetableOffset(int32_t line, int32_t run);
// The name of a station id 1..19 (empty outside).
ByteString StationName(int32_t id);

// The path slots of a line: slot s (1-based) follows the pair at index s - 1.
const std::vector<NodePair>& SlotPairs(int32_t line);
// The slot (1-based) of the line whose pair is (from, to); 0 when none.
int32_t SlotOfPair(int32_t line, uint8_t from, uint8_t to);
// Whether the node ends a segment at a station of the line (else it is a map edge).
bool IsStationNode(int32_t line, uint8_t node);
// Stop k (1-based) of the line: its departure segment and facing.
const std::vector<Segment>& Stops(int32_t line);
// Map entry j (1-based) of the line: its segment and facing.
const std::vector<Segment>& MapEntries(int32_t line);
// The fixed stop position of stop k on lines 3 and 4; false elsewhere.
bool FixedStopPosition(int32_t line, int32_t k, int32_t& x, int32_t& y);

// What ends a leg on a map: the arrival minute of a stop, or the entry minute of a map
// entry, or nothing (time 0).
enum class LegTime : uint8_t { None, StopArrival, MapEntry };

struct LegRow {
    int32_t map;
    uint8_t line;
    uint8_t leg;  // the even position code
    LegTime time;
    uint8_t index;  // the stop or entry number the time is read from
    uint8_t slot;   // the path slot of the leg on this map (0 none)
};

// The timetable legs of every map, in table order.
const std::vector<LegRow>& LegRows();
// The row for (map, line, leg); null when the table does not list it.
const LegRow* FindLeg(int32_t map, int32_t line, int32_t leg);

}  // namespace qc::carts
