/*
 * Loads the children's walking lines from two data files and works out which waypoint a child is
 * heading for after a number of seconds. Create builds the object and Load fills its two
 * independent tables. A route code is split into city, number and direction to find a stored
 * route, while city paths go by index. Both progress methods add up rounded step lengths until the
 * sum divided by 130 exceeds the time.
 */
#include "world/child_routes.h"

#include <cmath>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/util/data_fault.h"
#include "platform/files.h"

namespace qc {
namespace {

struct WorldChildRoutesInstances {
    TChild_Route* Route = nullptr;
};

// A missing, unreadable or empty file gives an empty string, which Load takes as "no data" rather
// than as damage.
ByteString ReadIfPresent(std::string_view name) {
    const auto path = DataPath(name);
    if (!path || !platform::FileExists(*path)) return {};
    const auto bytes = platform::ReadWholeFile(*path);
    // An empty file gives what a missing one gives (no routes), named once.
    if (bytes && bytes->empty()) WarnDataFault(name, "empty");
    return bytes ? ByteString(*bytes) : ByteString();
}

}  // namespace

// A reference to the pointer itself, so that it can be set and cleared through this call; Create
// does not set it.
TChild_Route*& ChildRoute() { return Instance<WorldChildRoutesInstances>().Route; }

// The caller owns the returned object. If loading throws, the half-built object is deleted before
// the error goes on.
TChild_Route* TChild_Route::Create() {
    auto* route = new TChild_Route();
    try {
        route->Load(ReadIfPresent("dat\\ChildLine.dat"), ReadIfPresent("dat\\CityChild.dat"));
    } catch (...) {
        delete route;
        throw;
    }
    return route;
}

void TChild_Route::Load(const ByteString& lineFile, const ByteString& cityFile) {
    // Old data goes first, so a failed load never leaves it behind. If only the city file is
    // damaged, the routes just read remain.
    routes_.clear();
    cityCount_ = 0;
    for (auto& p : paths_) p.clear();
    if (!lineFile.empty()) {
        if (lineFile.size() < 2) throw ReadError("dat\\ChildLine.dat is damaged: no count");
        ByteReader r(lineFile);
        const uint16_t n = r.UInt16();
        // A file shorter than its count is a read error of the loader (the world's builder
        // logs it and goes on without routes).
        if (r.Remaining() < n * kRouteBytes) throw ReadError("dat\\ChildLine.dat is shorter than its count");
        // Sized only after the length check, so a wrong count cannot allocate more records than
        // the file holds.
        routes_.resize(n);
        for (auto& s : routes_) {
            s.Number = r.Byte();
            s.City = r.UInt16();
            s.Line = r.UInt16();
            for (auto& w : s.Waypoints) {
                w.X = r.Int16();
                w.Y = r.Int16();
            }
            s.Extra = r.Byte();
        }
    }
    if (!cityFile.empty()) {
        if (cityFile.size() < 2) throw ReadError("dat\\CityChild.dat is damaged: no count");
        ByteReader r(cityFile);
        const uint16_t c = r.UInt16();
        if (r.Remaining() < c * kCityBytes) throw ReadError("dat\\CityChild.dat is shorter than its count");
        // This is the file's count and may exceed kCityPaths, so it does not bound an index into
        // paths_.
        cityCount_ = c;
        for (uint16_t i = 0; i < c; ++i)
            for (int k = 0; k < 100; ++k) {
                // Eight bytes a spot and 100 spots a city make kCityBytes, 800. Spots with map or
                // X of 0 are dropped, so a path can be shorter or empty.
                CitySpot s;
                s.Map = r.UInt32();
                s.X = r.Int16();
                s.Y = r.Int16();
                // The data model keeps five city paths; points of further cities are ignored.
                if (i < kCityPaths && s.Map != 0 && s.X != 0) paths_[i].push_back(s);
            }
    }
}

// Code 642 gives city 6000, number 4, direction 2. The four codes of city 9852 need their own
// branch: 9811 gives number 1, direction 1, where the general rule would make the city 98000.
void TChild_Route::DecodeCode(uint16_t code, uint32_t& city, uint32_t& number, uint32_t& direction) {
    if (code == 9811 || code == 9812 || code == 9851 || code == 9852) {
        city = 9852;
        number = (code % 100) / 10;
    } else {
        city = (code / 100u) * 1000u;
        number = (code / 10u) % 10u;
    }
    direction = code % 10u;
}

int32_t TChild_Route::StepLength(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Squared as doubles, since large differences would overflow int32. A step of 3 by 4 gives 5,
    // and 1 by 1 gives 1.
    const double dx = x2 - x1, dy = y2 - y1;
    return static_cast<int32_t>(std::nearbyint(std::sqrt(dx * dx + dy * dy)));
}

// Sets the direction even when nothing matches. The pointer leads into routes_ and is valid only
// until the next Load.
const TChild_Route::Stored* TChild_Route::FindRoute(uint16_t code, uint32_t& direction) const {
    uint32_t city = 0, number = 0;
    DecodeCode(code, city, number, direction);
    for (const Stored& s : routes_)
        if (s.City == city && s.Number == number) return &s;
    return nullptr;
}

RouteRecord TChild_Route::GetRoute(uint16_t code) const {
    uint32_t direction = 0;
    RouteRecord out;
    if (const Stored* found = FindRoute(code, direction)) {
        const Stored& s = *found;
        out.Number = s.Number;
        out.City = s.City;
        out.Line = s.Line;
        out.Extra = s.Extra;
        out.Direction = static_cast<uint8_t>(direction);
        // Direction 1 keeps the file's order and any other digit reverses it, so code 122 starts
        // at the last stored waypoint of the route that 121 walks forwards.
        for (size_t j = 0; j < 20; ++j) out.Waypoints[j] = direction == 1 ? s.Waypoints[j] : s.Waypoints[19 - j];
    }
    return out;
}

bool TChild_Route::GetRouteProgress(uint16_t code, uint8_t seconds, uint8_t& index) const {
    index = 0;
    if (seconds == 0) return false;
    uint32_t direction = 0;
    // Found is whether a record matched (a record of city 0 counts too).
    const bool found = FindRoute(code, direction) != nullptr;
    const RouteRecord route = GetRoute(code);
    // The answer when the time outlasts the whole line. An unmatched code ends here too, because
    // its all-zero waypoints add no length.
    index = 19;
    int64_t sum = 0;
    for (int i = 0; i <= 18; ++i) {
        const auto& a = route.Waypoints[static_cast<size_t>(i)];
        const auto& b = route.Waypoints[static_cast<size_t>(i + 1)];
        sum += StepLength(a.X, a.Y, b.X, b.Y);
        // The division drops the fraction. With steps of 100 the sums 100, 200, 300 give 0, 1, 2,
        // so one second stops at the third step and answers index 3.
        if (seconds < sum / 130) {
            index = static_cast<uint8_t>(i + 1);
            break;
        }
    }
    return found;
}

bool TChild_Route::GetCityPathProgress(uint8_t city, uint8_t seconds, uint8_t& index) const {
    index = 0;
    if (cityCount_ < 1 || cityCount_ > 256) throw RangeError("no child city path loaded");
    if (city >= cityCount_) return false;
    // With seven cities in the file, index 7 has already answered false above, while index 6 is
    // counted but not kept and raises here.
    if (city >= kCityPaths) throw RangeError("child city path index");
    const auto& path = paths_[city];
    // An empty path would make size() - 1 wrap around, and more than 256 spots would not fit the
    // one-byte index.
    if (path.empty() || path.size() > 256) throw RangeError("empty child city path");
    index = static_cast<uint8_t>(path.size() - 1);
    int64_t sum = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        if (path[i].Map == path[i + 1].Map) sum += StepLength(path[i].X, path[i].Y, path[i + 1].X, path[i + 1].Y);
        if (seconds < sum / 130) {
            index = static_cast<uint8_t>(i + 1);
            break;
        }
    }
    return true;
}

const std::vector<CitySpot>& TChild_Route::CityPath(int32_t city) const {
    // The loaded count is not tested, so a city the file lacks gives an empty path. The returned
    // reference holds until the next Load changes the path.
    if (city < 0 || city >= kCityPaths) throw RangeError("child city path index");
    return paths_[static_cast<size_t>(city)];
}

}  // namespace qc
