#include "battle/view/fight_geometry.h"

#include <cmath>

namespace qc {

namespace {

// Rounds to the nearest integer, halves to the even one (the default rounding mode),
// kept inside the 32-bit range so that any point gives a defined cell.
int32_t GeoNearest(long double v) {
    const long double r = std::nearbyint(v);
    if (!(r >= -2147483648.0L)) return INT32_MIN;
    if (r > 2147483647.0L) return INT32_MAX;
    return static_cast<int32_t>(r);
}

int32_t GeoClampToInt(int64_t v) {
    if (v < INT32_MIN) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

}  // namespace

int64_t CellLeft(int32_t row, int32_t column, int32_t ox, int32_t w) {
    return int64_t{ox} + w / 2 - 96 + 48 * (int64_t{column} - row);
}

int64_t CellTop(int32_t row, int32_t column, int32_t oy, int32_t h) {
    return int64_t{oy} - h / 2 + 16 * (int64_t{column} + row);
}

bool IsPointInCell(int32_t row, int32_t column, int32_t pointX, int32_t pointY, int32_t ox, int32_t oy, int32_t w,
                   int32_t h) {
    const int64_t left = CellLeft(row, column, ox, w);
    const int64_t top = CellTop(row, column, oy, h);
    if (!(left < pointX && pointX < left + 96)) return false;
    if (!(top < pointY && pointY < top + 32)) return false;
    const int64_t dx = pointX - left;
    const int64_t dy = pointY - top;
    // The decimal factor 0.333, not one third: points just inside the exact edges of the
    // diamond's upper-left and lower-right sides count as outside.
    const long double slope = 0.333L * static_cast<long double>(dx) + static_cast<long double>(dy);
    return slope > 16.0L && slope < 48.0L && dx > 3 * dy - 48 && dx < 3 * dy + 48;
}

void ScreenPointToCell(int32_t& row, int32_t& column, int32_t pointX, int32_t pointY, int32_t ox, int32_t oy,
                       int32_t w, int32_t h) {
    using LD = long double;
    const LD px = pointX, py = pointY, lox = ox, loy = oy, lw = w, lh = h;
    int32_t c = GeoNearest(py / 32 + px / 96 - loy / 32 - lw / 192 + lh / 64 - lox / 96);
    int32_t r = GeoNearest(py / 16 - loy / 16 + lh / 32 - static_cast<LD>(c) - 1);
    static constexpr int kTry[9][2] = {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {1, 0}, {0, 1}};
    for (const auto& t : kTry) {
        const int32_t rr = GeoClampToInt(int64_t{r} + t[0]);
        const int32_t cc = GeoClampToInt(int64_t{c} + t[1]);
        if (IsPointInCell(rr, cc, pointX, pointY, ox, oy, w, h)) {
            r = rr;
            c = cc;
            break;
        }
    }
    row = r < 0 ? 0 : r;
    column = c < 0 ? 0 : c;
}

void CellCenterToScreen(int32_t& x, int32_t& y, int32_t row, int32_t column, int32_t ox, int32_t oy, int32_t w,
                        int32_t h) {
    x = GeoClampToInt(CellLeft(row, column, ox, w) + 48);
    y = GeoClampToInt(CellTop(row, column, oy, h) + 16);
}

bool IsCellVisible(int32_t row, int32_t column, int32_t ox, int32_t oy, int32_t w, int32_t h, int32_t rows,
                   uint8_t screens) {
    const int64_t left = CellLeft(row, column, ox, w);
    const int64_t top = CellTop(row, column, oy, h);
    return left >= -296 && left < 1000 && top >= -32 && top < 600 * int64_t{screens} + 32 * int64_t{rows};
}

}  // namespace qc
