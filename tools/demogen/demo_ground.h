// The demo's tile map: map 9001, 20 x 15 cells of grass with a strip of water, a patch of
// dirt whose edges the grass paints over, a coast piece, a mountain piece, two objects and
// a blocked strip, with its textures, edge mask, pieces and object catalogue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qc::demo {

// What the demo map shows where (the end-to-end test reads the same values).
struct DemoGround {
    static constexpr int32_t kMapId = 9001;
    static constexpr int32_t kColumns = 20, kRows = 15;
    // Texture colours (red, green, blue), each well inside its RGB565 step.
    static constexpr uint8_t kGrass[3] = {36, 114, 28};  // dark, so green item names read on it
    static constexpr uint8_t kDirt[3] = {164, 117, 68};  // "Dirt2", cells (8..9, 2..3)
    static constexpr uint8_t kWater[3] = {20, 69, 196};
    static constexpr uint8_t kSea[3] = {16, 60, 150};  // the sea's own water, deeper
    static constexpr int32_t kDirtColumn = 8, kDirtRow = 2;
    // The edge mask lets the upper neighbour through in the top 8 rows of a cell.
    static constexpr int32_t kEdgeRows = 8;
    static constexpr uint16_t kCoastColour = 0xCD85;     // drawn on the 48 x 48 of cell (5, 2)
    static constexpr int32_t kCoastColumn = 5, kCoastRow = 2;
    static constexpr uint16_t kMountainColour = 0x6204;  // 48 wide, 144 high from cell (13, 4)
    static constexpr int32_t kMountainColumn = 13, kMountainRow = 4;
    // The standing tree of cell (8, 7): 48 x 144, drawn from 96 pixels above its cell,
    // so it covers the avatar standing at (400, 300) and its base (row 7) lies below it.
    static constexpr uint16_t kTreeColour = 0x2A45;
    static constexpr int32_t kTreeColumn = 8, kTreeRow = 7;
    static constexpr int32_t kAvatarX = 400, kAvatarY = 300;
    // The flat stone (a ground object) of cell (4, 8), clear of the control bar.
    static constexpr uint16_t kStoneColour = 0x8410;
    static constexpr int32_t kStoneColumn = 4, kStoneRow = 8;
};

// Writes the map and its pictures under `share`.
bool WriteDemoGround(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
