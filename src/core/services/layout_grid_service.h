// The diamond cell grids of house interiors and headquarters (300 x 300 cells, with the
// walk bits that movement consults there), as the characters walking on those maps reach
// them. The house grid serves scene modes 8 and 9, the headquarters grid every other
// mode. Housing installs the real service; the null form answers that
// every cell is blocked, so nothing walks on a grid that does not exist.
#pragma once

#include <cstdint>

namespace qc {

class LayoutGridService {
public:
    struct Cell {
        int32_t x = 0, y = 0;
        bool operator==(const Cell&) const = default;
    };
    virtual ~LayoutGridService() = default;
    // True outside 0..299 or on a blocked cell.
    virtual bool IsCellBlocked(bool house, int32_t x, int32_t y) {
        (void)house, (void)x, (void)y;
        return true;
    }
    // The walk test of a map point: its cell blocked or off the grid.
    virtual bool IsPointBlocked(bool house, int32_t mapX, int32_t mapY) {
        (void)house, (void)mapX, (void)mapY;
        return true;
    }
    // The cell under a map point.
    virtual Cell PointToCell(bool house, int32_t mapX, int32_t mapY) {
        (void)house, (void)mapX, (void)mapY;
        return {};
    }
    // The map point of a cell (the top corner of its diamond, which lies in the cell).
    virtual Cell CellToPoint(bool house, int32_t x, int32_t y) {
        (void)house, (void)x, (void)y;
        return {};
    }
    // The map point of the cell under a map point.
    Cell SnapPointToCell(bool house, int32_t mapX, int32_t mapY) {
        const Cell c = PointToCell(house, mapX, mapY);
        return CellToPoint(house, c.x, c.y);
    }
};

class NullLayoutGridService final : public LayoutGridService {};

}  // namespace qc
