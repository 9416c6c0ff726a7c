/*
 * Turns the raw bytes of the three cart files into records and point lists. Each reader asks
 * RecordsPresent how many records to trust, then gives every record its own ByteReader at 4 + i *
 * record size, so what is read or skipped inside one record cannot shift the next. Counts inside a
 * record are limited to the fixed room the record has for them. The functions keep no state and
 * depend only on the bytes passed in.
 */
#include "features/transport/cart_files.h"

#include <algorithm>

#include "base/byte_io.h"

namespace qc::carts {
namespace {

// The number of complete records the file holds after its count, at most `cap`.
int32_t RecordsPresent(const ByteString& file, size_t recordSize, int32_t cap, ByteReader& r) {
    // Also keeps the subtraction below from wrapping around for a file shorter than its count.
    if (file.size() < 4) return 0;
    const int32_t count = r.Int32();
    if (count <= 0) return 0;
    // The division drops a cut-off last record: a 100-byte station file has (100 - 4) / 36 = 2
    // complete records, so a count of 5 yields 2.
    const size_t present = (file.size() - 4) / recordSize;
    return static_cast<int32_t>(std::min<size_t>({static_cast<size_t>(count), present, static_cast<size_t>(cap)}));
}

}  // namespace

std::vector<StationRecord> ReadStations(const ByteString& file) {
    ByteReader r(file);
    const int32_t n = RecordsPresent(file, kStationRecordSize, kMaxStations, r);
    std::vector<StationRecord> out(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        ByteReader f(std::string_view(file).substr(4 + static_cast<size_t>(i) * kStationRecordSize, kStationRecordSize));
        StationRecord& s = out[static_cast<size_t>(i)];
        s.id = f.UInt16();
        f.Skip(18);
        for (int v = 0; v < 2; ++v) {
            s.stopX[v] = f.Int16();
            s.stopY[v] = f.Int16();
        }
        for (int v = 0; v < 2; ++v) {
            s.alightX[v] = f.Int16();
            s.alightY[v] = f.Int16();
        }
    }
    return out;
}

std::vector<RouteRecord> ReadRoutes(const ByteString& file) {
    ByteReader r(file);
    const int32_t n = RecordsPresent(file, kRouteRecordSize, kMaxRoutes, r);
    std::vector<RouteRecord> out(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        ByteReader f(std::string_view(file).substr(4 + static_cast<size_t>(i) * kRouteRecordSize, kRouteRecordSize));
        RouteRecord& route = out[static_cast<size_t>(i)];
        f.Skip(26);
        const int32_t stops = std::min<int32_t>(f.UInt16(), 30);
        // All 30 places are read even when fewer are used, because the entry count lies behind the
        // last one: 26 + 2 + 30 * 10 = 328 bytes into the record.
        for (int32_t k = 0; k < 30; ++k) {
            RouteStop s;
            s.station = f.UInt16();
            s.arrival = f.Int32();
            s.departure = f.Int32();
            if (k < stops) route.stops.push_back(s);
        }
        // This count is signed, so it is clamped at both ends; a negative one gives no entries.
        const int32_t entries = std::clamp<int32_t>(f.Int32(), 0, 30);
        for (int32_t j = 0; j < 30; ++j) {
            MapEntry e;
            e.map = f.UInt16();
            e.minute = f.UInt16();
            e.x = f.UInt16();
            e.y = f.UInt16();
            if (j < entries) route.entries.push_back(e);
        }
    }
    return out;
}

PathSlots EmptyPathSlots() {
    PathSlots slots;
    for (int32_t line = 1; line <= kLineCount; ++line) slots[line - 1].resize(SlotPairs(line).size());
    return slots;
}

PathSlots ReadPaths(const ByteString& file) {
    PathSlots slots = EmptyPathSlots();
    ByteReader r(file);
    const int32_t n = RecordsPresent(file, kPathRecordSize, kMaxPathRecords, r);
    for (int32_t i = 0; i < n; ++i) {
        ByteReader f(std::string_view(file).substr(4 + static_cast<size_t>(i) * kPathRecordSize, kPathRecordSize));
        const uint8_t line = f.Byte();
        const uint8_t slot = f.Byte();
        f.Skip(1);
        const int32_t count = std::min<int32_t>(f.Byte(), kMaxPathPoints);
        if (line < 1 || line > kLineCount) continue;
        auto& lineSlots = slots[line - 1];
        // Slots count from 1 and their number differs by line, so the limit comes from the list
        // sized in EmptyPathSlots.
        if (slot < 1 || slot > lineSlots.size()) continue;
        f.Skip(2);
        std::vector<int32_t> points;
        points.reserve(static_cast<size_t>(count));
        // Point 0 is the segment's start, which the cart already holds.
        f.Skip(5);
        for (int32_t j = 0; j < count; ++j) {
            f.Skip(1);
            const int16_t x = f.Int16();
            const int16_t y = f.Int16();
            // For example, x 300 and y 200 pack to 200 * 65536 + 300 = 13107500.
            points.push_back(PackPoint(x, y));
        }
        lineSlots[slot - 1] = std::move(points);
    }
    return slots;
}

}  // namespace qc::carts
