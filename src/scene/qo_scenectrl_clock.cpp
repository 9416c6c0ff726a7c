// The scene controller's calendar, music kind, map kinds and sea-chart origins.
#include <string>

#include "base/errors.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "scene/qo_scenectrl.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct SceneQoScenectrlClockInstances {
    int32_t SmallGameResult = 0;
};

int32_t& SmallGameResult() { return Instance<SceneQoScenectrlClockInstances>().SmallGameResult; }

namespace {

constexpr int32_t kQuartersPerYear = 34560;
constexpr int32_t kQuartersPerMonth = 2880;
constexpr int32_t kQuartersPerDay = 96;
constexpr int32_t kQuartersPerDoubleHour = 8;

// Sea-chart origins of the maps whose rows this client knows (map id, x, y in pixels);
// other maps lie at (0, 0).
struct MapOrigin {
    int32_t mapId;
    uint16_t x, y;
};
constexpr MapOrigin kMapOrigins[] = {
    {1000, 0, 0}, {3000, 0, 9600}, {4000, 12800, 9600}, {4657, 5760, 720}, {4661, 5760, 0},
};

}  // namespace

void Tqo_SceneCtrl::SetGameCalendar(int32_t quarters, uint32_t tick) {
    if (quarters < 0) throw RangeError("negative game calendar");
    Calendar = quarters;
    QuarterTimerStart = tick;
}

void Tqo_SceneCtrl::UpdateGameClock(uint32_t now) {
    const uint32_t e = now - QuarterTimerStart;
    const int32_t c = e < kQuarterMs ? 0 : e < 2 * kQuarterMs ? 1 : e < 3 * kQuarterMs ? 2 : 3;
    const int64_t v = int64_t{Calendar} + c;
    const uint8_t oldHour = DoubleHour, oldQuarter = Quarter;
    Year = static_cast<uint16_t>(v / kQuartersPerYear);
    Month = static_cast<uint8_t>((v % kQuartersPerYear) / kQuartersPerMonth);
    Day = static_cast<uint8_t>((v % kQuartersPerMonth) / kQuartersPerDay);
    DoubleHour = static_cast<uint8_t>((v % kQuartersPerDay) / kQuartersPerDoubleHour);
    Quarter = static_cast<uint8_t>(v % kQuartersPerDoubleHour);
    if (Quarter == 0) HourEdgeTick = QuarterTimerStart + static_cast<uint32_t>(c) * kQuarterMs;
    if (Quarter == 7) HourEdgeTick = QuarterTimerStart + static_cast<uint32_t>(c + 1) * kQuarterMs;
    if (DoubleHour != oldHour) UpdateNpcsByHour();
    if (Quarter != oldQuarter) UpdateNpcsByQuarter();
}

int32_t Tqo_SceneCtrl::GetMinuteOfDay(uint32_t now) const {
    return (Calendar % kQuartersPerDay) * 15 + static_cast<int32_t>((now - QuarterTimerStart) / 5000);
}

int32_t Tqo_SceneCtrl::MusicKindOfMap(int32_t m, uint32_t tick) {
    const int32_t h = m / 100;
    if (h == 13 || h == 33 || h == 28 || h == 81 || (m >= 20 && m <= 24) || (m >= 56 && m <= 60)) return 2;
    if (m >= 9801 && m <= 9899) return 3;
    return (tick & 1) != 0 ? 1 : 4;
}

void Tqo_SceneCtrl::LookupMapOrigin() {
    MapOriginX = MapOriginY = 0;
    for (const MapOrigin& o : kMapOrigins) {
        if (o.mapId == CurrentMapId) {
            MapOriginX = o.x;
            MapOriginY = o.y;
            return;
        }
    }
}

int32_t Tqo_SceneCtrl::HqNumberOfMap(int32_t m) {
    const bool checked = (m >= 9601 && m <= 9613) || (m >= 9701 && m <= 9705);
    // Maps 9711 to 9713 would give the numbers 11 to 13, which name no headquarters:
    // the frame run does not check them rather than fail every frame.
    if (!checked) return 0;
    int32_t n = m % 100;
    if (m >= 9606 && m <= 9613) n -= 5;
    return n >= 1 && n <= 8 ? n : 0;
}

}  // namespace qc
