#include <cmath>

#include "core/client_context.h"
#include "world/qo_mapctrl.h"
#include "world/world_utils.h"

namespace qc {
namespace {

// Trial order of the ring points by facing direction: the places beside and behind the
// facing come first, the point straight ahead last.
constexpr std::array<std::array<uint8_t, 8>, 8> kPreference{{
    {3, 5, 2, 6, 1, 7, 4, 0},
    {5, 4, 6, 3, 7, 2, 0, 1},
    {6, 5, 7, 4, 0, 3, 1, 2},
    {7, 6, 0, 5, 1, 4, 2, 3},
    {7, 1, 6, 2, 5, 3, 0, 4},
    {1, 0, 2, 7, 3, 6, 4, 5},
    {2, 1, 3, 0, 4, 7, 5, 6},
    {3, 2, 4, 1, 5, 0, 6, 7},
}};

}  // namespace

std::array<std::array<int32_t, 2>, 8> TiltedRing(int32_t cx, int32_t cy, int32_t r) {
    // The ring lies on the map's tilted plane: y is doubled, the circle taken, y halved.
    const double bigX = cx, bigY = 2.0 * cy;
    const double s = std::sqrt(static_cast<double>(r) * r / 2.0);
    const double xs = std::nearbyint(bigX + s), ys = std::nearbyint(bigY + s);
    const double xms = 2 * bigX - xs, yms = 2 * bigY - ys;
    const std::array<std::array<double, 2>, 8> p{{{bigX, bigY - r},
                                                  {xms, yms},
                                                  {bigX - r, bigY},
                                                  {xms, ys},
                                                  {bigX, bigY + r},
                                                  {xs, ys},
                                                  {bigX + r, bigY},
                                                  {xs, yms}}};
    std::array<std::array<int32_t, 2>, 8> out{};
    for (size_t i = 0; i < 8; ++i) {
        out[i][0] = static_cast<int32_t>(std::trunc(p[i][0]));
        out[i][1] = static_cast<int32_t>(std::trunc(p[i][1] * 0.5));
    }
    return out;
}

bool FindFreeSpotAround(int32_t x, int32_t y, int32_t radius, uint8_t facing, int32_t& spotX, int32_t& spotY) {
    SceneService& scene = Context().Scene();
    const int32_t mode = scene.SceneMode();
    // Only the tile map and the scene map have a cell grid to test here.
    if (mode != 0 && mode != 1) return false;
    const int32_t cell = Tqo_MapCtrl::FreeCellSize(mode);
    const auto ring = TiltedRing(x, y, radius);
    for (uint8_t k : kPreference[facing & 7]) {
        const int32_t px = ring[k][0], py = ring[k][1];
        if (px < 0 || py < 0 || px > 65535 || py > 65535) continue;
        const int32_t col = px / cell, row = py / cell;
        if (mode == 0 && (col < 1 || col > 12800 || row < 1 || row > 9600)) continue;
        if (scene.IsCellBlocked(col, row)) continue;
        spotX = px;
        spotY = py;
        return true;
    }
    return false;
}

}  // namespace qc
