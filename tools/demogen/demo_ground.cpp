#include "demo_ground.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "demo_art.h"
#include "platform/files.h"
#include "support/picture_writer.h"
#include "support/archive_writer.h"
#include "support/tile_map_writer.h"

namespace qc::demo {

namespace {

std::string Jpeg(const std::vector<uint8_t>& bgr) { return test::MakeJpegBgr(480, 384, bgr, 88); }

// The objects are drawn inside the 48-pixel columns the flat blocks once filled, so they
// cover nothing more than those did; their main colour is the one the ground test reads
// at its probe points (a pixel of 0 is transparent).
using Pixels = std::vector<uint16_t>;

bool InEllipse(int x, int y, int cx, int cy, int rx, int ry) {
    const int dx = x - cx, dy = y - cy;
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

// A broad-leaved tree, 48 x 144: a round crown over the top 100 rows in the tree colour
// with lighter leaf clusters and a dark rim, a brown trunk under it.
Pixels TreePixels(uint16_t leaves) {
    Pixels px(size_t(48) * 144, 0);
    const uint16_t rim = 0x1963, light = 0x3B47, bark = 0x6A66, barkDark = 0x4964;
    for (int y = 0; y < 144; ++y)
        for (int x = 0; x < 48; ++x) {
            uint16_t& p = px[size_t(y) * 48 + size_t(x)];
            if (y >= 88 && x >= 19 && x < 29) p = (x == 19 || x == 28 || y % 11 == 0) ? barkDark : bark;
            if (!InEllipse(x, y, 24, 50, 24, 50)) continue;
            p = InEllipse(x, y, 24, 50, 21, 47) ? leaves : rim;
            for (const auto& [cx, cy] : {std::pair{14, 30}, {33, 44}, {29, 76}, {12, 84}})
                if (InEllipse(x, y, cx, cy, 5, 4)) p = light;
        }
    return px;
}

// A rocky crag, 144 x 144 with the rock in its middle 48 columns (the piece is drawn 48
// pixels left of its cell): a snow-capped peak widening downwards, the sunlit left face in
// the mountain colour, the right face darker, strata every 24 rows.
Pixels MountainPixels(uint16_t rock) {
    Pixels px(size_t(144) * 144, 0);
    const uint16_t shade = 0x4183, snow = 0xEF7D, strata = 0x5163;
    for (int y = 0; y < 144; ++y) {
        const int half = std::min(24, 3 + y / 3);
        for (int x = 24 - half; x < 24 + half; ++x) {
            uint16_t p = x < 24 + (y % 7) / 3 ? rock : shade;
            if (y % 24 == 0 && y > 0) p = strata;
            if (y < 18) p = snow;
            px[size_t(y) * 144 + size_t(48 + x)] = p;
        }
    }
    return px;
}

// A flat flagstone, 48 x 48 with cut corners: the stone colour, a light upper edge, a
// dark lower edge and two cracks.
Pixels StonePixels(uint16_t stone) {
    Pixels px(size_t(48) * 48, 0);
    const uint16_t light = 0xA534, dark = 0x528A;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const int cx = std::min(x, 47 - x), cy = std::min(y, 47 - y);
            if (cx + cy < 6) continue;
            uint16_t p = stone;
            if (y < 3) p = light;
            if (y > 44 || x > 44) p = dark;
            if ((x == 30 + y / 4 && y > 14 && y < 40) || (y == 26 && x > 18 && x < 31)) p = dark;
            px[size_t(y) * 48 + size_t(x)] = p;
        }
    return px;
}

// The textures of the tile maps: grass, dirt and the three frames of the inland water
// ("Water1".."Water3") and of the sea's own water, which maps on the sea coast show
// ("water7".."water9").
std::vector<test::ArchiveEntry> GroundTextures() {
    using G = DemoGround;
    std::vector<test::ArchiveEntry> out{{"Grass1", Jpeg(GrassTextureBgr(G::kGrass))},
                                        {"Dirt2", Jpeg(DirtTextureBgr(G::kDirt))}};
    for (int f = 0; f < 3; ++f) out.emplace_back("Water" + std::to_string(f + 1), Jpeg(WaterTextureBgr(G::kWater, f)));
    for (int f = 0; f < 3; ++f) out.emplace_back("water" + std::to_string(f + 7), Jpeg(WaterTextureBgr(G::kSea, f)));
    return out;
}

}  // namespace

bool WriteDemoGround(const std::filesystem::path& share, std::string& error) {
    using G = DemoGround;
    test::TileMap m(G::kColumns, G::kRows, 44);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < G::kRows; ++r) m.Cell(c, r)[0] = 80;
    for (int c = G::kDirtColumn; c < G::kDirtColumn + 2; ++c)
        for (int r = G::kDirtRow; r < G::kDirtRow + 2; ++r) m.Cell(c, r)[0] = 4;
    m.Cell(G::kCoastColumn, G::kCoastRow)[4] = 4;           // coast group 1
    m.Cell(G::kMountainColumn, G::kMountainRow)[3] = 4;     // mountain group 1
    m.lists[0] = {{10, G::kStoneColumn, G::kStoneRow}};     // a flat stone
    m.lists[1] = {{11, G::kTreeColumn, G::kTreeRow}};       // a standing tree
    for (int u = 0; u < 3 * G::kColumns; ++u) m.Block(u, 3 * 12);  // a wall along row 12
    const std::string entry = test::LzssLiterals(test::TileMapEntry(m));

    // Edge mask: column 0 lets the neighbour through in the top rows of every direction.
    std::vector<uint16_t> mask(size_t(48) * 384, 0);
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 48; ++x)
            if (y % 48 < G::kEdgeRows) mask[size_t(y) * 48 + size_t(x)] = 0xFFFF;
    // Coast: a 144 x 144 piece coloured in its top-left cell only.
    std::vector<uint16_t> coast(size_t(144) * 144, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) coast[size_t(y) * 144 + size_t(x)] = G::kCoastColour;
    // Mountain group 1: 144 wide, drawn 48 to the left, the rock in its middle column.
    const Pixels mountain = MountainPixels(G::kMountainColour);

    const std::filesystem::path pic = share / "pic", dat = share / "dat";
    const bool ok =
        platform::CreateDirs(pic) && platform::CreateDirs(dat) &&
        test::WriteArchive(pic / "MapMrg5.mrg", {{"9001", entry}}) &&
        test::WriteArchive(dat / "SeaBK.mrg", {{"9001", test::SeaGrid({{0, 0}, {1, 0}, {2, 0}})}}) &&
        test::WriteArchive(pic / "Rud_J5.mrg", GroundTextures()) &&
        test::WriteArchive(pic / "Rud_J.mrg", {{"Dirt1", Jpeg(DirtTextureBgr(G::kDirt))}}) &&
        test::WriteArchive(pic / "Rud_Com5.mrg", {{"Mask3", test::Picture8(48, 384, mask)}}) &&
        test::WriteArchive(pic / "Rud_Com.mrg", {{"Coast", test::Picture8(144, 144, coast)},
                                                 {"Mt1", test::Picture8(144, 144, mountain)},
                                                 {"DemoStone", test::Picture8(48, 48, StonePixels(G::kStoneColour))},
                                                 {"DemoTree", test::Picture8(48, 144, TreePixels(G::kTreeColour))}}) &&
        test::WriteObjectCatalogue(share, {{10, "DemoStone", 48, 48, 0, 0}, {11, "DemoTree", 48, 144, 0, 96}});
    if (!ok) error = "cannot write the demo tile map";
    return ok;
}

}  // namespace qc::demo
