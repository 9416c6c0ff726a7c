// The pictures of the land maps: on the village maps (group A, 21000-21009) and the town
// maps (group B, 22000-22006) every house, closed door and shop sign is a scene element
// whose picture a table of values switches. The plot messages rebuild or patch the table
// (kept by the stage session, so that entering the map applies it again) and hand it to
// the scene map.
#pragma once

#include <cstdint>
#include <vector>

#include "features/housing/plot_tables.h"

namespace qc {

class TVy_SceneHandle;

enum class LandGroup : uint8_t { None, A, B };
LandGroup LandGroupOf(int32_t map);
// Places of the group's table: 100 (A), 87 (B), 0 (none).
int32_t LandPlaceCount(LandGroup group);

// The three places (house, closed door of floor 1, sign) of a plot; false for a plot
// outside the group's table.
struct PlotPlaces {
    int32_t house = 0, door = 0, sign = 0;
};
bool PlacesOfPlot(LandGroup group, int32_t plot, PlotPlaces& out);

// The three values a plot record puts at its places.
struct PlotPictureValues {
    int32_t house = 0, door = 0, sign = 0;
};
PlotPictureValues PictureValuesOf(LandGroup group, const HousePlot& record);

// A fresh table of the group: every place hidden (5) except the fixed places (2).
std::vector<int32_t> FreshLandTable(LandGroup group);
// Writes the record's three values into `table` (a plot outside the group's table, or a
// table too short for the places, writes nothing).
void PutPlotPictures(std::vector<int32_t>& table, LandGroup group, const HousePlot& record);

// The plot whose house the own avatar stands in, from its house map id (23000 + 100 per
// village, or 24000 + 100 per town, + 2 x plot - 1 or 2 x plot).
int32_t OwnHousePlot(int32_t ownMapId);

// Refreshes places 0 .. count - 1 of the scene's elements from the table without touching
// what the table leaves open: 0 skipped, a picture value renames and loads, 5 or a value
// past the pictures hides, anything else stays.
void RefreshLandElements(TVy_SceneHandle& scene, const std::vector<int32_t>& table, int32_t count);

// The plot list (188/16) on the land map `map`: in scene mode 1 the table of the stage
// session is rebuilt for a land map (kept as it was on any other) and applied.
void ApplyLandPlotListPictures(int32_t map, const std::vector<HousePlot>& records);
// One plot changed (188/34): its places are patched and the elements refreshed in scene
// mode 1; inside a house (mode 8) only the upper door of the own house follows.
void ApplyLandPlotUpdatePictures(int32_t map, const HousePlot& record);

}  // namespace qc
