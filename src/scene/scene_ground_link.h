// What the scene's map events and map entry ask of the tile-map ground. The tile-map
// ground installs its own form; the base form answers as an empty ground would.
#pragma once

#include <cstdint>

namespace qc {

class TileGroundLink {
public:
    virtual ~TileGroundLink() = default;
    // Loads the ground of a tile map (by the decimal text of its id).
    virtual void LoadGround(int32_t mapId) {}
    // Whether the 16-pixel walk sub-cell (col, row) is blocked.
    virtual bool IsCellBlocked(int32_t col, int32_t row) {
        return false;
    }
    // Whether the map pixel (x, y) is sea (outside the ground counts as sea).
    virtual bool IsSeaCell(int32_t x, int32_t y) {
        (void)x, (void)y;
        return true;
    }
    // Moves a point on a blocked sub-cell to a spot of its zone; false when it stays.
    virtual bool RelocateToZoneSpot(int32_t& x, int32_t& y) {
        return false;
    }
    // The ground's size in 48-pixel cells.
    virtual int32_t WidthCells() {
        return 0;
    }
    virtual int32_t HeightCells() { return 0; }
};

// The installed tile-map ground (a logging null form until one is installed).
TileGroundLink& SceneTileGround();
void SetSceneTileGround(TileGroundLink* link);

}  // namespace qc
