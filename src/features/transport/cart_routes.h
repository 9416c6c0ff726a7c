// Where each station lies on each line, the stop names of the lines and the lines a
// station sells: one table shared by the ticket window, the boarding window and the
// timetable.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc::carts {

// The 1-based stop of a station id on a line; 0 when the line does not stop there.
int32_t StationPosition(int32_t line, int32_t stationId);
// The number of stops of a line (its first station again last); 0 outside 1..6.
int32_t StopCount(int32_t line);
// The name of stop `position` (1-based) of a line; empty outside the list.
ByteString StopName(int32_t line, int32_t position);
// The lines a station sells tickets for, in line order.
std::vector<int32_t> LinesSoldAt(int32_t stationId);
// Whether a station is a ferry port (14 to 16).
inline bool IsPort(int32_t stationId) { return stationId >= 14 && stationId <= 16; }

}  // namespace qc::carts
