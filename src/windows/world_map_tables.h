// The world map's data: which page each map opens on, where each map puts the own
// marker, a server marker and a located person's point, and the 76 place names. Points
// are pixels of the whole world picture (x east, y south, (0, 0) the top-left corner of
// its central page); a marker point is the top-left corner of its 12 x 12 picture.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qc {

// A page of the world map: its column and row; `keepRow` leaves the current row as it is.
struct WorldMapPage {
    int32_t column = 0;
    int32_t row = 0;
    bool keepRow = false;
};

struct WorldMapPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const WorldMapPoint&) const = default;
};

// The point that hides a marker: it lies off every page.
inline constexpr WorldMapPoint kHiddenMapPoint{-2000, -2000};

struct WorldMapLabel {
    const char* text;
    int32_t x, y;
    uint16_t colour;
};
inline constexpr int32_t kWorldMapLabelCount = 76;

// The page a map opens on: `tileMap` for the tile maps (scene mode 0), otherwise the scene
// maps'; none for a map no row names (the page stays).
std::optional<WorldMapPage> WorldMapPageOf(bool tileMap, int32_t mapId);
// The page with `found` applied to the current one.
void ApplyWorldMapPage(const WorldMapPage& found, int32_t& column, int32_t& row);

// The tile rule: a map position in map pixels as a world point, through the map's tile
// offset (0, 0 for a map the offsets do not name). The scale is the decimal 0.0313, which
// the world picture was drawn with, not 1/32.
WorldMapPoint TileMapPoint(int32_t mapId, int32_t x, int32_t y);

// The own marker: on a tile map (scene mode 0) from the own position, elsewhere from the
// map's place; none for a map no table covers (no marker is drawn).
std::optional<WorldMapPoint> OwnMarkerPoint(bool tileMap, int32_t mapId, int32_t x, int32_t y);
// A marker the server reports for the map window (map, x, y as it sends them).
std::optional<WorldMapPoint> ServerMarkerPoint(int32_t mapId, uint16_t x, uint16_t y);
// The point of a person a locate service found.
std::optional<WorldMapPoint> LocatedMapPoint(int32_t mapId, int32_t x, int32_t y);

const std::array<WorldMapLabel, kWorldMapLabelCount>& WorldMapLabels();

// The world map's page: column -1 .. 3, row -2 .. 1, scrolled by half a screen.
struct WorldMapView {
    static constexpr int32_t kStepX = 400;
    static constexpr int32_t kStepY = 300;
    static constexpr int32_t kLastColumn = 3;
    static constexpr int32_t kLastRow = 1;
    int32_t column = 0;
    int32_t row = 0;
    // Set once the player scrolled: the page no longer follows the own map.
    bool chosen = false;

    void ScrollLeft();
    void ScrollRight();
    void ScrollUp();
    void ScrollDown();
    // The world point shown at the window's top-left corner. Columns -1 and 1 keep their
    // row but show no other row.
    WorldMapPoint Origin() const;
    // Up and down move the view on columns 0, 2 and 3 only.
    bool VerticalScroll() const { return column == 0 || column == 2 || column == 3; }
};

// A background picture of a page and its offset from the window's corner.
struct WorldMapPicture {
    const char* name;
    int32_t x, y;
};
// The background pictures of a page, in drawing order (none for a page no picture covers).
std::vector<WorldMapPicture> WorldMapPictures(int32_t column, int32_t row);

}  // namespace qc
