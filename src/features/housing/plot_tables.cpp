/*
 * Keeps one shared table of 384 land plots, built on first use from the constant plot records, and
 * the rules that link a plot to its door, its house kind and the maps inside its house. Town areas
 * go through a separate per-plot store that the table copies from, because the seven towns share
 * the same 22 areas. Areas read from text are written to both places, so references to the table
 * handed out earlier show the new values. Positions, plots and house kinds count from 1 for
 * callers.
 */
#include "features/housing/plot_tables.h"

#include <charconv>
#include <string>

#include "base/errors.h"
#include "engine/archive/data_root.h"
#include "engine/texts/game_records.h"
#include "platform/files.h"

namespace qc {
namespace {

using Rect = std::array<int32_t, 4>;

const std::array<PlotPoint, kTownPlots> kTownDoors{{
    {2274, 385},  {2716, 525},  {3156, 645},  {1736, 885},  {2176, 1025}, {2596, 1165},
    {3036, 1325}, {116, 1047},  {536, 1185},  {934, 1325},  {1516, 2185}, {1936, 2320},
    {1256, 287},  {836, 447},   {396, 567},   {2356, 1347}, {1896, 1485}, {1256, 1705},
    {856, 1827},  {396, 1985},  {2876, 1925}, {2456, 2069},
}};

const std::array<PlotPoint, kVillagePlots> kVillageDoors{{
    {3058, 311},  {960, 311},   {1436, 443},  {1876, 585},  {2280, 731},  {3056, 985},
    {214, 689},   {656, 843},   {1974, 1269}, {2374, 1409}, {2806, 1561}, {910, 1619},
    {1336, 1765}, {1776, 1905}, {2202, 2061}, {2624, 2207}, {316, 2085},  {756, 2225},
    {2894, 521},  {1960, 813},  {1540, 965},  {936, 1185},  {496, 1325},
}};

// Town plot areas: the constant plot table knows only some of them (every town has the
// same plots). The others are placeholders, a 200 x 60 rectangle above the plot's door,
// until "dat\TownPlot.txt" gives them.
struct TownAreas {
    std::array<Rect, kTownPlots> area{};
    // True while the area is the rectangle computed from the door; only ApplyTownPlotAreas clears
    // it.
    std::array<bool, kTownPlots> placeholder{};
    TownAreas() {
        for (int p = 0; p < kTownPlots; ++p) {
            // Map 22000 stands for every town here, and four zero corners count as an unknown
            // area.
            const Rect known = FindEmptySpace(22000, p + 1)->corners;
            placeholder[size_t(p)] = known == Rect{};
            const PlotPoint d = kTownDoors[size_t(p)];
            // Plot 1 has its door at (2274, 385), which gives left 2114, top 199, right 2314 and
            // bottom 259, so the rectangle ends 126 pixels above the door.
            area[size_t(p)] = placeholder[size_t(p)] ? Rect{d.x - 160, d.y - 186, d.x + 40, d.y - 126} : known;
        }
    }
};

TownAreas& Towns() {
    static TownAreas towns;
    return towns;
}

// Precondition: the constant records hold this map and plot. Fields not set here, such as the
// owner and the house kind, keep their zero or empty defaults.
HousePlot MakePlot(int32_t map, int32_t plot) {
    HousePlot r;
    r.Map = static_cast<uint16_t>(map);
    r.Plot = static_cast<uint8_t>(plot);
    const bool village = IsVillageMap(map);
    // Name, price and the village areas come from the constant plot records.
    const EmptySpaceRecord& space = *FindEmptySpace(map, plot);
    r.Name = space.name;
    r.Price = space.amount;
    r.LandTax = village ? 800000 : 1600000;
    r.Area = village ? space.corners : Towns().area[size_t(plot - 1)];
    return r;
}

std::array<HousePlot, kPlotCount>& MutablePlotTable() {
    static std::array<HousePlot, kPlotCount> table = [] {
        std::array<HousePlot, kPlotCount> t;
        size_t i = 0;
        auto add = [&](int32_t first, int32_t last) {
            for (int32_t m = first; m <= last; ++m) {
                const int32_t plots = IsVillageMap(m) ? kVillagePlots : kTownPlots;
                // The index must end at exactly kPlotCount: 10 villages x 23 + 7 towns x 22 = 384.
                // A change to a map range or a plot count has to keep that sum.
                for (int32_t p = 1; p <= plots; ++p) t[i++] = MakePlot(m, p);
            }
        };
        // The order of these runs fixes the table positions: 1-184, 185-272, 273-318 and 319-384.
        // Plot 1 of map 22000 is therefore position 185, and plot 1 of map 21008 is position 273.
        add(21000, 21007);
        add(22000, 22003);
        add(21008, 21009);
        add(22004, 22006);
        return t;
    }();
    return table;
}

// The house kinds are the engine's constant house-style table, read in this handler's
// terms: the size class is the number of floors, the four amounts are the down payment,
// the total price, the house tax and the loan instalment.
const std::array<HouseKindRecord, 20>& HouseKinds() {
    static const std::array<HouseKindRecord, 20> kinds = [] {
        std::array<HouseKindRecord, 20> k;
        for (size_t i = 0; i < k.size(); ++i) {
            const HomeStyleRecord& style = Rzil_HomeStyle[i];
            k[i] = {ByteString(style.name), style.styleNumber, style.sizeClass, style.amount1,
                    style.amount2,          style.amount3,     style.amount4};
        }
        return k;
    }();
    return kinds;
}

// Takes one integer off the front of `s` together with the blanks around it. Dropping a trailing
// '\r' lets lines with Windows endings finish empty, which ApplyTownPlotAreas requires. A missing
// or overflowing number returns false and leaves `out` as it was.
bool ParseInt(std::string_view& s, int32_t& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc()) return false;
    s.remove_prefix(size_t(p - s.data()));
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    return true;
}

}  // namespace

const std::array<HousePlot, kPlotCount>& PlotTable() { return MutablePlotTable(); }

const HousePlot& PlotAt(int32_t position) {
    if (position < 1 || position > kPlotCount) throw RangeError("plot table position");
    return PlotTable()[size_t(position - 1)];
}

// Linear search, the inverse of PlotAt; callers must test for 0 before passing the result on,
// since PlotAt throws on it.
int32_t PlotPosition(int32_t map, int32_t plot) {
    const auto& t = PlotTable();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].Map == map && t[i].Plot == plot) return static_cast<int32_t>(i + 1);
    return 0;
}

int ApplyTownPlotAreas(std::string_view text) {
    int set = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; emptying `text` then ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        int32_t plot = 0;
        Rect r{};
        if (!ParseInt(line, plot) || line.empty() || line.front() != '=') continue;
        line.remove_prefix(1);
        bool ok = plot >= 1 && plot <= kTownPlots;
        for (size_t i = 0; ok && i < 4; ++i) {
            if (i > 0) {
                if (line.empty() || line.front() != ',') ok = false;
                else line.remove_prefix(1);
            }
            ok = ok && ParseInt(line, r[i]);
        }
        // Leftover characters reject the line, and so does a rectangle without width or height: "5
        // = 10,20,30,40" is taken, "5 = 30,20,10,40" is not.
        if (!ok || !line.empty() || r[0] >= r[2] || r[1] >= r[3]) continue;
        Towns().area[size_t(plot - 1)] = r;
        Towns().placeholder[size_t(plot - 1)] = false;
        // The same plot number is updated in all seven towns. When a plot is given twice the later
        // line wins, and both lines are counted.
        for (auto& rec : MutablePlotTable())
            if (IsTownMap(rec.Map) && rec.Plot == plot) rec.Area = r;
        ++set;
    }
    return set;
}

void LoadTownPlotAreas() {
    const auto path = DataPath("dat\\TownPlot.txt");
    if (!path || !platform::FileExists(*path)) return;
    if (const auto text = platform::ReadWholeFile(*path)) ApplyTownPlotAreas(*text);
}

bool IsTownAreaPlaceholder(int32_t plot) {
    return plot >= 1 && plot <= kTownPlots && Towns().placeholder[size_t(plot - 1)];
}

// On failure `door` is left untouched. The map is only compared with 22000, so any lower number
// reads the village doors.
bool DoorOfPlot(int32_t map, int32_t plot, PlotPoint& door) {
    if (map >= 22000) {
        if (plot < 1 || plot > kTownPlots) return false;
        door = kTownDoors[size_t(plot - 1)];
    } else {
        if (plot < 1 || plot > kVillagePlots) return false;
        door = kVillageDoors[size_t(plot - 1)];
    }
    return true;
}

const HouseKindRecord* HouseKindOf(int32_t kind) {
    if (kind < 1 || kind > 20) return nullptr;
    return &HouseKinds()[size_t(kind - 1)];
}

int32_t HouseSizeClass(int32_t kind) {
    switch (kind) {
        case 1: case 2: case 7: case 8: return 3;
        case 3: case 4: case 5: case 6: case 9: case 10: case 11: return 2;
        case 12: case 13: case 17: case 18: return 5;
        case 14: case 15: case 16: case 19: case 20: return 4;
        default: return 1;
    }
}

bool InteriorOfKind(int32_t kind, uint8_t& interiorClass, uint8_t& variant) {
    // Slot 0 is a filler that lets the kind index both tables directly.
    static constexpr uint8_t kClass[21] = {0, 1, 1, 4, 4, 4, 4, 1, 1, 4, 4, 4, 5, 5, 7, 7, 7, 5, 5, 7, 7};
    static constexpr uint8_t kVariant[21] = {0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 2, 2, 2, 2};
    if (kind < 1 || kind > 20) return false;
    interiorClass = kClass[kind];
    variant = kVariant[kind];
    return true;
}

// House maps get odd numbers, two apart. Plot 1 of map 21000 gives 2100000 - 2077000 + 2 - 1 =
// 23001, and plot 22 of map 22003 gives 24343. The 64-bit arithmetic keeps 100 x map from
// overflowing before the result is cut to 16 bits.
uint16_t HouseMapOfPlot(int32_t map, int32_t plot) {
    if (plot == 0 || plot > 23 || plot < 0) plot = 1;
    const int64_t group = (int64_t{map} % 20000) / 1000;
    int64_t id = 0;
    if (group == 1) id = 100 * int64_t{map} - 2077000 + 2 * plot - 1;
    else if (group == 2) id = 100 * int64_t{map} - 2176000 + 2 * plot - 1;
    return static_cast<uint16_t>(id & 0xFFFF);
}

// Undoes HouseMapOfPlot: 24343 has group 4 and hundreds 3, so the map is 22003 and the plot (43 +
// 1) / 2 = 22.
void PlotOfHouseMap(int32_t houseMap, uint16_t& plotMap, uint8_t& plotNo) {
    const int32_t m = houseMap % 20000;
    const int32_t group = m / 1000;
    if (group == 3) plotMap = 21000;
    else if (group == 4) plotMap = 22000;
    const int32_t hundreds = (m % 1000) / 100;
    // For other groups the hundreds are added to whatever the caller had in `plotMap`, so it must
    // be initialised beforehand.
    if (hundreds != 0) plotMap = static_cast<uint16_t>(plotMap + hundreds);
    // Rounding down puts an odd number and the even one after it on the same plot: 43 and 44 both
    // give 22.
    plotNo = static_cast<uint8_t>(((houseMap % 100) + 1) / 2);
}

}  // namespace qc
