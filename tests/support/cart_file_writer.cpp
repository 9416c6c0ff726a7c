#include "support/cart_file_writer.h"

#include <algorithm>

namespace qc::test {
namespace {

void Put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

}  // namespace

std::string BuildCartStations(const std::vector<CartStationSpec>& stations, int32_t count) {
    std::string out;
    Put32(out, static_cast<uint32_t>(count < 0 ? static_cast<int32_t>(stations.size()) : count));
    for (const auto& s : stations) {
        Put16(out, s.id);
        out.append(18, '\0');
        for (int16_t v : {s.stopX1, s.stopY1, s.stopX2, s.stopY2, s.alightX1, s.alightY1, s.alightX2, s.alightY2})
            Put16(out, static_cast<uint16_t>(v));
    }
    return out;
}

std::string BuildCartRoutes(const std::vector<CartRouteSpec>& routes, int32_t count) {
    std::string out;
    Put32(out, static_cast<uint32_t>(count < 0 ? static_cast<int32_t>(routes.size()) : count));
    for (const auto& r : routes) {
        const size_t start = out.size();
        out.append(26, '\0');
        Put16(out, static_cast<uint16_t>(r.stopCountField < 0 ? r.stops.size() : r.stopCountField));
        for (size_t k = 0; k < 30; ++k) {
            const CartStopSpec s = k < r.stops.size() ? r.stops[k] : CartStopSpec{};
            Put16(out, s.station);
            Put32(out, static_cast<uint32_t>(s.arrival));
            Put32(out, static_cast<uint32_t>(s.departure));
        }
        Put32(out, static_cast<uint32_t>(r.entryCountField < 0 ? static_cast<int32_t>(r.entries.size()) : r.entryCountField));
        for (size_t j = 0; j < 30; ++j) {
            const CartEntrySpec e = j < r.entries.size() ? r.entries[j] : CartEntrySpec{};
            Put16(out, e.map);
            Put16(out, e.minute);
            Put16(out, e.x);
            Put16(out, e.y);
        }
        out.resize(start + 572, '\0');
    }
    return out;
}

std::string BuildCartPaths(const std::vector<CartPathSpec>& paths, int32_t count) {
    std::string out;
    Put32(out, static_cast<uint32_t>(count < 0 ? static_cast<int32_t>(paths.size()) : count));
    for (const auto& p : paths) {
        const size_t start = out.size();
        out.push_back(static_cast<char>(p.line));
        out.push_back(static_cast<char>(p.slot));
        out.push_back('\0');
        out.push_back(static_cast<char>(p.countField < 0 ? p.points.size() : p.countField));
        out.append(2, '\0');
        out.append(5, '\0');  // point 0
        for (size_t j = 0; j < p.points.size() && j < 49; ++j) {
            out.push_back('\0');
            Put16(out, static_cast<uint16_t>(p.points[j].first));
            Put16(out, static_cast<uint16_t>(p.points[j].second));
        }
        out.resize(start + 256, '\0');
    }
    return out;
}

}  // namespace qc::test
