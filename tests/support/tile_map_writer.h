// Writes tile-map ground data for tests, fuzz seeds, benchmarks and the demo: the expanded
// map entry (cells by column, four object lists, the 347,281-byte block image), a fast
// literal-only LZSS packing of it, sea grids, flat-colour textures and the object
// catalogue files. Laid out from the file description, independently of the client.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qc::test {

struct TileObject {
    uint32_t id = 0;
    int32_t column = 0;
    int32_t row = 0;
};

struct TileMap {
    uint16_t width = 0;   // cells
    uint16_t height = 0;  // cells
    int32_t stepX = 1;    // -128..127
    int32_t stepY = 1;
    // Five bytes per cell, column by column (cell (c, r) at c * height + r).
    std::vector<std::array<uint8_t, 5>> cells;
    std::array<std::vector<TileObject>, 4> lists;  // ground, standing, upper, top
    std::vector<uint8_t> block = std::vector<uint8_t>(347281, 0);

    TileMap() = default;
    TileMap(uint16_t w, uint16_t h, uint8_t groundCode = 44);
    std::array<uint8_t, 5>& Cell(int c, int r) { return cells[size_t(c) * height + size_t(r)]; }
    // Sets the block bit of sub-cell (u, v): byte (u div 8) x 1,441 + v, mask 0x80 >> (u mod 8).
    void Block(int u, int v);
};

// The expanded entry: W, H, the two step bytes (+128), the cells, the four counted lists,
// 8 reserved bytes and the block image.
std::string TileMapEntry(const TileMap& map);
// Any bytes as an LZSS block of literals only, behind the 8-byte header.
std::string LzssLiterals(const std::string& data);
// A 38,400-byte sea grid with the given cells set: byte (c div 8) x 480 + r, bit c mod 8
// from the least significant bit.
std::string SeaGrid(const std::vector<std::array<int, 2>>& seaCells);
// A 480 x 384 JPEG of one colour (blue, green, red).
std::string FlatTexture(uint8_t b, uint8_t g, uint8_t r);
// An 8-bit run-length picture from RGB565 pixels (at most 256 distinct colours).
std::string Picture8(int32_t width, int32_t height, const std::vector<uint16_t>& pixels);

// One object of the catalogue: its picture entry name (without extension) and fields.
struct CatalogueObject {
    int32_t id = 0;
    std::string name;
    int32_t width = 48, height = 48;
    int32_t anchorX = 0, anchorY = 0;
    uint8_t frameCount = 255;
    int8_t frameDelay = 0;
};
// Writes "pic\Comt2.Pos" and "Pic\S02.pak" under `root` (the data root).
bool WriteObjectCatalogue(const std::filesystem::path& root, const std::vector<CatalogueObject>& objects);

}  // namespace qc::test
