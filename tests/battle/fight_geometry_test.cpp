// The grid geometry: screen point to cell with its neighbour correction, the diamond test
// with its 0.333 factor against an independent ray-casting polygon test, and the
// visibility window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "battle/view/fight_geometry.h"

namespace qc {
namespace {

struct FgGrid {
    int32_t ox, oy, w, h;
    int64_t Left(int32_t row, int32_t col) const { return ox + w / 2 - 96 + 48 * (int64_t{col} - row); }
    int64_t Top(int32_t row, int32_t col) const { return oy - h / 2 + 16 * (int64_t{col} + row); }
};

// Even-odd ray casting over the four corners of the diamond.
bool FgRayInside(double px, double py, const double (&vx)[4], const double (&vy)[4]) {
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        if ((vy[i] > py) != (vy[j] > py) && px < (vx[j] - vx[i]) * (py - vy[i]) / (vy[j] - vy[i]) + vx[i])
            inside = !inside;
    }
    return inside;
}

double FgSegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

TEST(FgGeometry, EveryCellCentreConvertsBackToItsCell) {
    for (const FgGrid g : {FgGrid{0, 0, 8000, 8032}, FgGrid{-37, 123, 8001, 8033}, FgGrid{2000, -900, 96, 40}}) {
        for (int32_t row = 0; row <= 250; ++row)
            for (int32_t col = 0; col <= 250; ++col) {
                int32_t x = 0, y = 0;
                CellCenterToScreen(x, y, row, col, g.ox, g.oy, g.w, g.h);
                ASSERT_EQ(x, g.Left(row, col) + 48);
                ASSERT_EQ(y, g.Top(row, col) + 16);
                int32_t r = -1, c = -1;
                ScreenPointToCell(r, c, x, y, g.ox, g.oy, g.w, g.h);
                ASSERT_EQ(r, row) << col << " grid " << g.w;
                ASSERT_EQ(c, col) << row << " grid " << g.w;
            }
    }
}

TEST(FgGeometry, DiamondTestAgreesWithRayCastingAwayFromTheEdges) {
    const FgGrid g{15, -40, 1000, 600};
    const int32_t row = 7, col = 4;
    const double l = static_cast<double>(g.Left(row, col)), t = static_cast<double>(g.Top(row, col));
    const double vx[4] = {l, l + 48, l + 96, l + 48};
    const double vy[4] = {t + 16, t, t + 16, t + 32};
    int inside = 0;
    for (int64_t py = static_cast<int64_t>(t) - 4; py <= static_cast<int64_t>(t) + 36; ++py)
        for (int64_t px = static_cast<int64_t>(l) - 4; px <= static_cast<int64_t>(l) + 100; ++px) {
            double nearest = 1e9;
            for (int i = 0, j = 3; i < 4; j = i++)
                nearest = std::fmin(nearest, FgSegmentDistance(double(px), double(py), vx[j], vy[j], vx[i], vy[i]));
            const bool got = IsPointInCell(row, col, int32_t(px), int32_t(py), g.ox, g.oy, g.w, g.h);
            // Within a pixel of the edges the decimal factor may decide otherwise (on the
            // lower-right edge exact points count as inside: see the next test).
            if (nearest <= 1.0) continue;
            EXPECT_EQ(got, FgRayInside(double(px), double(py), vx, vy)) << px << "," << py;
            inside += got;
        }
    EXPECT_GT(inside, 1000);
    // The four corners.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(IsPointInCell(row, col, int32_t(vx[i]), int32_t(vy[i]), g.ox, g.oy, g.w, g.h));
}

TEST(FgGeometry, TheFactorIsTheDecimal0333NotOneThird) {
    // Cell (0, 0) with left = top = 0. On the lower-right side the factor tells:
    // dx = 93, dy = 17 gives 0.333 * 93 + 17 = 47.969 < 48 (inside), where one third
    // gives exactly 48 (outside).
    const FgGrid g{96, 0, 0, 0};  // left = 96 + 0 - 96 = 0, top = 0
    ASSERT_EQ(g.Left(0, 0), 0);
    EXPECT_TRUE(IsPointInCell(0, 0, 93, 17, g.ox, g.oy, g.w, g.h));
    // On the upper-left side: dx = 9, dy = 13 gives 15.997, not above 16 (outside).
    EXPECT_FALSE(IsPointInCell(0, 0, 9, 13, g.ox, g.oy, g.w, g.h));
    EXPECT_TRUE(IsPointInCell(0, 0, 48, 16, g.ox, g.oy, g.w, g.h));
}

TEST(FgGeometry, NeighbourSearchCorrectsTheEstimateNearEdges) {
    const FgGrid g{-300, 250, 2000, 1600};
    int corrected = 0;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> px(-200, 1800), py(-900, 900);
    for (int i = 0; i < 200000; ++i) {
        const int32_t x = px(rng), y = py(rng);
        // The raw estimate, written in extended precision apart from the client's code.
        const long double lx = x, ly = y;
        const long double ce = std::nearbyint(ly / 32 + lx / 96 - (long double)g.oy / 32 - (long double)g.w / 192 +
                                              (long double)g.h / 64 - (long double)g.ox / 96);
        const long double re = std::nearbyint(ly / 16 - (long double)g.oy / 16 + (long double)g.h / 32 - ce - 1);
        int32_t r = 0, c = 0;
        ScreenPointToCell(r, c, x, y, g.ox, g.oy, g.w, g.h);
        // Whichever cell holds the point strictly inside (at most one) is the answer.
        int32_t hr = 0, hc = 0;
        bool found = false;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if (IsPointInCell(int32_t(re) + dr, int32_t(ce) + dc, x, y, g.ox, g.oy, g.w, g.h))
                    hr = int32_t(re) + dr, hc = int32_t(ce) + dc, found = true;
        if (found) {
            EXPECT_EQ(r, std::max(0, hr)) << x << "," << y;
            EXPECT_EQ(c, std::max(0, hc)) << x << "," << y;
            if (hr != int32_t(re) || hc != int32_t(ce)) ++corrected;
        } else {
            EXPECT_EQ(r, std::max<int32_t>(0, int32_t(re)));
            EXPECT_EQ(c, std::max<int32_t>(0, int32_t(ce)));
        }
    }
    EXPECT_GT(corrected, 100);
}

// The guess as first written, every step in extended precision: the integer form must
// give the same cells on every input.
void FgExtendedEstimate(int32_t& row, int32_t& column, int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t w,
                        int32_t h) {
    using LD = long double;
    auto nearest = [](LD v) {
        const LD r = std::nearbyint(v);
        return r < -2147483648.0L ? INT32_MIN : r > 2147483647.0L ? INT32_MAX : static_cast<int32_t>(r);
    };
    const LD px = x, py = y, lox = ox, loy = oy, lw = w, lh = h;
    column = nearest(py / 32 + px / 96 - loy / 32 - lw / 192 + lh / 64 - lox / 96);
    row = nearest(py / 16 - loy / 16 + lh / 32 - static_cast<LD>(column) - 1);
}

TEST(FgGeometry, TheIntegerEstimateMatchesTheExtendedOneEverywhere) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX), screen(-5000, 20000);
    auto check = [](int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t w, int32_t h) {
        int32_t r = 0, c = 0, er = 0, ec = 0;
        EstimateCell(r, c, x, y, ox, oy, w, h);
        FgExtendedEstimate(er, ec, x, y, ox, oy, w, h);
        return r == er && c == ec;
    };
    int64_t differ = 0, checked = 0;
    // Whole 32-bit range, and screen-sized values.
    for (int i = 0; i < 100000; ++i, checked += 2) {
        differ += !check(any(rng), any(rng), any(rng), any(rng), any(rng), any(rng));
        differ += !check(screen(rng), screen(rng), screen(rng), screen(rng), screen(rng), screen(rng));
    }
    // Runs of consecutive points, so every remainder of both fractions occurs, the halves
    // among them, at small and at extreme origins and grounds.
    for (int i = 0; i < 300; ++i) {
        const bool wide = i % 2 == 0;
        const int32_t x0 = wide ? any(rng) / 2 : screen(rng), y0 = wide ? any(rng) / 2 : screen(rng);
        const int32_t ox = wide ? any(rng) / 2 : screen(rng), oy = wide ? any(rng) / 2 : screen(rng);
        const int32_t w = wide ? any(rng) : screen(rng), h = wide ? any(rng) : screen(rng);
        for (int32_t dx = 0; dx < 96; ++dx)
            for (int32_t dy = 0; dy < 4; ++dy, ++checked) differ += !check(x0 + dx, y0 + dy, ox, oy, w, h);
    }
    for (const int32_t v : {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX})
        for (const int32_t u : {INT32_MIN, 0, INT32_MAX}) {
            differ += !check(v, u, v == INT32_MIN ? INT32_MAX : -v, u, v, u == INT32_MIN ? INT32_MAX : -u);
            ++checked;
        }
    EXPECT_EQ(differ, 0) << "of " << checked;
}

TEST(FgGeometry, TheDiamondTestInThousandthsMatchesTheExtendedFactor) {
    // Every offset inside the box and a margin around it.
    const FgGrid g{96, 0, 0, 0};  // cell (0, 0) has left = top = 0
    for (int32_t dy = -2; dy <= 34; ++dy)
        for (int32_t dx = -2; dx <= 98; ++dx) {
            const long double slope = 0.333L * static_cast<long double>(dx) + static_cast<long double>(dy);
            const bool expected = dx > 0 && dx < 96 && dy > 0 && dy < 32 && slope > 16.0L && slope < 48.0L &&
                                  dx > 3 * dy - 48 && dx < 3 * dy + 48;
            ASSERT_EQ(IsPointInCell(0, 0, dx, dy, g.ox, g.oy, g.w, g.h), expected) << dx << "," << dy;
        }
}

TEST(FgGeometry, PointsAboveAndLeftOfTheGridGiveCellZero) {
    // Cell (0, 0) is the grid's top corner (its box at (404, -300)); points above it give
    // negative estimates for both row and column.
    const FgGrid g{0, 0, 1000, 600};
    for (const auto& p : {std::pair{452, -400}, std::pair{300, -700}, std::pair{404, -333}, std::pair{INT32_MIN, INT32_MIN}}) {
        int32_t r = -1, c = -1;
        ScreenPointToCell(r, c, p.first, p.second, g.ox, g.oy, g.w, g.h);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(c, 0);
    }
    int32_t r = 0, c = 0;
    ScreenPointToCell(r, c, INT32_MAX, INT32_MAX, g.ox, g.oy, g.w, g.h);  // defined, no bound
    EXPECT_GT(c, 0);
}

TEST(FgGeometry, VisibilityWindow) {
    // left = OX + W/2 - 96 + 48 (x - y); with W = 192 and OX = 0: left = 48 (x - y).
    struct Case {
        int32_t ox, oy, row, col, rows;
        uint8_t screens;
        bool visible;
    };
    const Case cases[] = {
        {-296, 0, 0, 0, 0, 1, true},    {-297, 0, 0, 0, 0, 1, false}, {999, 0, 0, 0, 0, 1, true},
        {1000, 0, 0, 0, 0, 1, false},   {0, -32 + 32, 0, 0, 0, 1, true}, {0, 32, 0, 0, 0, 0, false},
        {0, 600 + 32 - 1, 0, 0, 0, 1, true}, {0, 600 + 32, 0, 0, 0, 1, false}, {0, 600 + 32, 0, 0, 1, 1, true},
        {0, 1232 - 1, 0, 0, 0, 2, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsCellVisible(c.row, c.col, c.ox, c.oy, 192, 64, c.rows, c.screens), c.visible)
            << c.ox << "," << c.oy << " rows " << c.rows << " screens " << int(c.screens);
}

}  // namespace
}  // namespace qc
