#include "battle/view/fight_geometry.h"

#include <cstdint>

namespace qc {

namespace {

// Floor division by a positive divisor.
int64_t GeoFloorDiv(int64_t n, int64_t d) { return n / d - (n % d < 0 ? 1 : 0); }

}  // namespace

// The first guess of the cell under a point, rounded to nearest (halves to even) in
// extended precision:
//   column = py/32 + px/96 - oy/32 - w/192 + h/64 - ox/96,  row = py/16 - oy/16 + h/32 - column - 1.
// Exactly these are N/192 and M/32 - column - 1 with N and M below, and the extended sums
// are within 2^-32 of them, so away from a half (N mod 192 = 96, M mod 32 = 16) both round
// to the nearest integer of the exact fraction, computed here in integers. Neither result
// can leave the 32-bit range. At a half the extended sum decides, as it always did: it lies
// within 2^-32 of the half, so it rounds up above it, down below it, and to the even one on it.
void EstimateCell(int32_t& row, int32_t& column, int32_t pointX, int32_t pointY, int32_t ox, int32_t oy, int32_t w,
                  int32_t h) {
    using LD = long double;
    const LD px = pointX, py = pointY, lox = ox, loy = oy, lw = w, lh = h;
    // The nearest integer to v, which lies within 2^-32 of below + 1/2.
    auto atHalf = [](LD v, int64_t below) {
        const LD half = static_cast<LD>(below) + 0.5L;
        return v > half ? below + 1 : v < half ? below : below + (below & 1);
    };
    const int64_t n = 6 * int64_t{pointY} + 2 * int64_t{pointX} - 6 * int64_t{oy} - w + 3 * int64_t{h} - 2 * int64_t{ox};
    const int64_t m = 2 * int64_t{pointY} - 2 * int64_t{oy} + h;
    const int64_t nq = GeoFloorDiv(n, 192), mq = GeoFloorDiv(m, 32);
    const int64_t c = nq * 192 + 96 == n ? atHalf(py / 32 + px / 96 - loy / 32 - lw / 192 + lh / 64 - lox / 96, nq)
                                         : GeoFloorDiv(n + 96, 192);
    const int64_t r = mq * 32 + 16 == m ? atHalf(py / 16 - loy / 16 + lh / 32 - static_cast<LD>(c) - 1, mq - c - 1)
                                        : GeoFloorDiv(m + 16, 32) - c - 1;
    row = static_cast<int32_t>(r);
    column = static_cast<int32_t>(c);
}

namespace {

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
    // diamond's upper-left and lower-right sides count as outside. In thousandths the test
    // is exact: 333 dx + 1000 dy never equals 16,000 or 48,000 for dx 1..95, so no rounding
    // of the factor could decide a point the other way.
    const int64_t slope = 333 * dx + 1000 * dy;
    return slope > 16000 && slope < 48000 && dx > 3 * dy - 48 && dx < 3 * dy + 48;
}

void ScreenPointToCell(int32_t& row, int32_t& column, int32_t pointX, int32_t pointY, int32_t ox, int32_t oy,
                       int32_t w, int32_t h) {
    int32_t c = 0, r = 0;
    EstimateCell(r, c, pointX, pointY, ox, oy, w, h);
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
