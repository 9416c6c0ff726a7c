/*
 * Each builder writes a 32-bit count and then records of a fixed size, with zeros where the specs
 * give no value. The caller can set the count fields, so a file can be made to disagree with its
 * own contents.
 */
#include "support/cart_file_writer.h"

#include <algorithm>

#include "support/bytes.h"

namespace qc::test {

std::string BuildCartStations(const std::vector<CartStationSpec>& stations, int32_t count) {
    std::string out;
    PutLe32(out, static_cast<uint32_t>(count < 0 ? static_cast<int32_t>(stations.size()) : count));
    for (const auto& s : stations) {
        PutLe16(out, s.id);
        // A record is 36 bytes: the id, 18 zero bytes and eight 16-bit coordinates.
        out.append(18, '\0');
        for (int16_t v : {s.stopX1, s.stopY1, s.stopX2, s.stopY2, s.alightX1, s.alightY1, s.alightX2, s.alightY2})
            PutLe16(out, static_cast<uint16_t>(v));
    }
    return out;
}

std::string BuildCartRoutes(const std::vector<CartRouteSpec>& routes, int32_t count) {
    std::string out;
    PutLe32(out, static_cast<uint32_t>(count < 0 ? static_cast<int32_t>(routes.size()) : count));
    for (const auto& r : routes) {
        const size_t start = out.size();
        out.append(26, '\0');
        PutLe16(out, static_cast<uint16_t>(r.stopCountField < 0 ? r.stops.size() : r.stopCountField));
        // All 30 slots are written: those past the given stops are zero, and stops past the 30th
        // are left out.
        for (size_t k = 0; k < 30; ++k) {
            const CartStopSpec s = k < r.stops.size() ? r.stops[k] : CartStopSpec{};
            PutLe16(out, s.station);
            PutLe32(out, static_cast<uint32_t>(s.arrival));
            PutLe32(out, static_cast<uint32_t>(s.departure));
        }
        PutLe32(out, static_cast<uint32_t>(r.entryCountField < 0 ? static_cast<int32_t>(r.entries.size()) : r.entryCountField));
        for (size_t j = 0; j < 30; ++j) {
            const CartEntrySpec e = j < r.entries.size() ? r.entries[j] : CartEntrySpec{};
            PutLe16(out, e.map);
            PutLe16(out, e.minute);
            PutLe16(out, e.x);
            PutLe16(out, e.y);
        }
        // The fields above already add up to 26 + 2 + 30 * 10 + 4 + 30 * 8 = 572, so this only
        // pins the record size.
        out.resize(start + 572, '\0');
    }
    return out;
}

std::string BuildCartPaths(const std::vector<CartPathSpec>& paths, int32_t count) {
    std::string out;
    PutLe32(out, static_cast<uint32_t>(count < 0 ? static_cast<int32_t>(paths.size()) : count));
    for (const auto& p : paths) {
        const size_t start = out.size();
        out.push_back(static_cast<char>(p.line));
        out.push_back(static_cast<char>(p.slot));
        out.push_back('\0');
        out.push_back(static_cast<char>(p.countField < 0 ? p.points.size() : p.countField));
        out.append(2, '\0');
        out.append(5, '\0');  // point 0
        // Point 0 and the fields before it take 11 bytes, so 49 more points fit: 11 + 49 * 5 =
        // 256, the record size. A shorter path is filled up with zeros.
        for (size_t j = 0; j < p.points.size() && j < 49; ++j) {
            out.push_back('\0');
            PutLe16(out, static_cast<uint16_t>(p.points[j].first));
            PutLe16(out, static_cast<uint16_t>(p.points[j].second));
        }
        out.resize(start + 256, '\0');
    }
    return out;
}

}  // namespace qc::test
