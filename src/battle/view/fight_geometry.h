// The geometry of the battle's diamond grid: where a cell lies on the screen and which
// cell lies under a screen point. A cell is a diamond in a 96 x 32 box; one step along a
// row moves 48 pixels right and 16 down, one step along a column 48 left and 16 down.
// For a grid drawn with origin (OX, OY) over a ground of W x H pixels, cell (x, y)
// (column x, row y) has its box's top-left corner at
//   left = OX + (W div 2) - 96 + 48 (x - y),  top = OY - (H div 2) + 16 (x + y).
// The house and headquarters layouts use the same functions.
#pragma once

#include <cstdint>

namespace qc {

// The box corner of cell (column, row) as above.
int64_t CellLeft(int32_t row, int32_t column, int32_t ox, int32_t w);
int64_t CellTop(int32_t row, int32_t column, int32_t oy, int32_t h);

// The cell under a screen point: an estimate in extended precision, corrected by a
// search of the cell and its eight neighbours; negative results become 0 (no upper
// bound is applied).
void ScreenPointToCell(int32_t& row, int32_t& column, int32_t pointX, int32_t pointY, int32_t ox, int32_t oy,
                       int32_t w, int32_t h);
// The first guess of ScreenPointToCell, before the search: the extended-precision
// estimate, rounded to nearest with halves to even, and never clamped.
void EstimateCell(int32_t& row, int32_t& column, int32_t pointX, int32_t pointY, int32_t ox, int32_t oy, int32_t w,
                  int32_t h);
// True when the point lies strictly inside the cell's diamond.
bool IsPointInCell(int32_t row, int32_t column, int32_t pointX, int32_t pointY, int32_t ox, int32_t oy, int32_t w,
                   int32_t h);
// The cell's centre (left + 48, top + 16).
void CellCenterToScreen(int32_t& x, int32_t& y, int32_t row, int32_t column, int32_t ox, int32_t oy, int32_t w,
                        int32_t h);
// True when -296 <= left < 1000 and -32 <= top < 600 * screens + 32 * rows.
bool IsCellVisible(int32_t row, int32_t column, int32_t ox, int32_t oy, int32_t w, int32_t h, int32_t rows,
                   uint8_t screens);

}  // namespace qc
