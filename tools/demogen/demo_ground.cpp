#include "demo_ground.h"

#include <vector>

#include "demo_art.h"
#include "platform/files.h"
#include "support/picture_writer.h"
#include "support/archive_writer.h"
#include "support/tile_map_writer.h"

namespace qc::demo {

namespace {

std::string Jpeg(const std::vector<uint8_t>& bgr) { return test::MakeJpegBgr(480, 384, bgr, 88); }

std::string Solid(int32_t w, int32_t h, uint16_t colour) {
    return test::Picture8(w, h, std::vector<uint16_t>(size_t(w) * h, colour));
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
    // Mountain group 1: 144 wide, drawn 48 to the left, coloured in its middle column.
    std::vector<uint16_t> mountain(size_t(144) * 144, 0);
    for (int y = 0; y < 144; ++y)
        for (int x = 48; x < 96; ++x) mountain[size_t(y) * 144 + size_t(x)] = G::kMountainColour;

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
                                                 {"DemoStone", Solid(48, 48, G::kStoneColour)},
                                                 {"DemoTree", Solid(48, 144, G::kTreeColour)}}) &&
        test::WriteObjectCatalogue(share, {{10, "DemoStone", 48, 48, 0, 0}, {11, "DemoTree", 48, 144, 0, 96}});
    if (!ok) error = "cannot write the demo tile map";
    return ok;
}

}  // namespace qc::demo
