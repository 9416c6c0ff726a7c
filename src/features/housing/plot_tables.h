// The fixed tables of the land plots of the ten villages and seven towns: the 384 plots
// with their areas, prices and taxes, the door of every plot, the twenty house kinds, and
// the mapping between a plot and the interior maps of the house built on it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/bytestring.h"

namespace qc {

// One plot (the game's plot record): the static table's record and the record of the
// owned-plot lists. (The engine's constant tables use the game's name for their own plot
// table; the house kinds below are read from the engine's house-style table.)
struct HousePlot {
    uint16_t Map = 0;
    int32_t Owner = 0;
    int32_t Renter = 0;
    uint8_t Plot = 0;
    ByteString Name;          // at most 30 bytes
    int32_t Price = 0;
    std::array<int32_t, 4> Area{};  // left, top, right, bottom (map pixels)
    uint8_t HouseKind = 0;    // 0 none, 1-20
    std::array<uint16_t, 2> FloorMaps{};
    uint8_t Door1 = 0, Door2 = 0;
    uint8_t SignKind = 0;
    ByteString SignText;      // at most 16 bytes
    uint8_t LoansLeft = 0;
    int32_t LandTax = 0;
    int32_t AnchorX = 0, AnchorY = 0;
    ByteString OwnerName;
    int32_t SignX = 0, SignY = 0;
};

struct HouseKindRecord {
    ByteString Name;
    uint8_t Kind = 0;
    uint8_t Floors = 0;
    int32_t DownPayment = 0;
    int32_t TotalPrice = 0;
    int32_t HouseTax = 0;
    int32_t LoanInstalment = 0;
};

struct PlotPoint {
    int32_t x = 0, y = 0;
};

constexpr int kPlotCount = 384;
constexpr int kVillagePlots = 23;
constexpr int kTownPlots = 22;

inline bool IsVillageMap(int32_t map) { return map >= 21000 && map <= 21009; }
inline bool IsTownMap(int32_t map) { return map >= 22000 && map <= 22006; }
inline bool IsPlotMap(int32_t map) { return IsVillageMap(map) || IsTownMap(map); }

// The static plot table, positions 1..384 (index 0 of the array is position 1).
const std::array<HousePlot, kPlotCount>& PlotTable();
// The record at table position 1..384; a range error outside.
const HousePlot& PlotAt(int32_t position);
// The table position (1..384) of plot `plot` of map `map`, 0 when there is none.
int32_t PlotPosition(int32_t map, int32_t plot);

// The town plot areas beyond the three that are known are placeholders (marked in the
// table): a data file "dat\TownPlot.txt" of lines "<plot> = left,top,right,bottom" gives
// the real ones. Parsing keeps every good line and skips a bad one; returns how many
// areas it set. Applying changes the town records of the static table.
int ApplyTownPlotAreas(std::string_view text);
// Reads that file under the data root when it exists.
void LoadTownPlotAreas();
// Whether town plot `plot` (1..22) still has its placeholder area.
bool IsTownAreaPlaceholder(int32_t plot);

// The door of plot `plot` of map `map` (the town table for maps 22000 and above), or
// nullopt-like {0, 0} with `ok` false for a plot outside the table.
bool DoorOfPlot(int32_t map, int32_t plot, PlotPoint& door);

// The twenty house kinds in kind order; nullptr for a kind outside 1..20.
const HouseKindRecord* HouseKindOf(int32_t kind);
// Size class of a house kind for the house tax: 3, 2, 5, 4, else 1.
int32_t HouseSizeClass(int32_t kind);
// Interior class and variant of a house kind; false for kind 0 or a kind outside 1..20.
bool InteriorOfKind(int32_t kind, uint8_t& interiorClass, uint8_t& variant);

// The first-floor map of plot `plot` of village or town `map` (plot 0 or above 23 counts
// as 1), kept in 16 bits; 0 for a map of neither group.
uint16_t HouseMapOfPlot(int32_t map, int32_t plot);
// The plot's map and number of house map `houseMap` as the house handler derives them:
// `plotMap` is changed only for groups 3 and 4 and by the hundreds.
void PlotOfHouseMap(int32_t houseMap, uint16_t& plotMap, uint8_t& plotNo);

}  // namespace qc
