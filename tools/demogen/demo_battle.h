// The demo's battle: an arena battle ground (kind 4, battle map 107: scene map "g107" in
// "dat\WSG5.dat"), one fight area with the camp-1 start cells on column 17 and the
// camp-2 ones on column 31, a flagstone ground element, the battle limits of map 107
// (an entry of "rol\Lim.mrg") and the two battle music tracks ("Sound\Sound4.mrg").
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace qc::demo {

struct DemoBattle {
    static constexpr int kFightKind = 4;
    static constexpr int kBattleMap = 107;
    // The fight area's pixel bounds: the battle camera sits at its top-left corner.
    static constexpr int kAreaLeft = 100, kAreaTop = 50, kAreaRight = 900, kAreaBottom = 530;
    // The ground element (group 2): its top-left corner on the map and its size.
    static constexpr int kGroundX = 150, kGroundY = 100, kGroundW = 400, kGroundH = 300;
    // The flagstones' face; mortar joints, lit and shaded edges and a few cracks in other
    // colours. Stones of kStoneW x kStoneH, each course shifted by half a stone.
    static constexpr uint16_t kGroundColour = 0xACAE, kJointColour = 0x6AE8;
    static constexpr int kStoneW = 40, kStoneH = 30;
    // The palette index of element pixel (x, y): 1 the stone's face, 2 mortar (each
    // stone's top and left edge) and cracks (across every fifth stone or so), 3 lit (the
    // row under the top mortar), 4 shaded (the stone's last row).
    static constexpr uint8_t GroundIndex(int x, int y) {
        const int shifted = y + kStoneH / 2;
        const int row = shifted / kStoneH, ly = shifted % kStoneH;
        const int along = x + kStoneW / 2 + (row % 2) * (kStoneW / 2);
        const int column = along / kStoneW, lx = along % kStoneW;
        if (lx == 0 || ly == 0) return 2;
        if (ly == 1) return 3;
        if (ly == kStoneH - 1) return 4;
        if ((column * 7 + row * 3) % 5 == 0 && lx >= 9 && lx <= 19 && ly == 6 + (lx - 9) / 2) return 2;
        return 1;
    }
    static constexpr uint16_t kGroundPalette[5] = {0x0000, kGroundColour, kJointColour, 0xC5B1, 0x8BEB};
    static constexpr uint16_t GroundColourAt(int x, int y) { return kGroundPalette[GroundIndex(x, y)]; }
    static constexpr int kSide = 40;  // cells per side of the fight area
};

// The demo's siege (kind 5 on war map 9606, scene map "9606" in "dat\WSG5.dat"): one
// fight area large enough for the safe rows from 149 on and the buffer rows 147 and 148,
// every cell open, a flagstone element, the camp-1 start cells on column 60 of rows 150-152 and the camp-2 ones
// on column 60 of rows 140-142. The area is wide because the grid's rows run down to the
// left: a cell (row, column) stands at x = width / 2 - 96 + 48 (column - row).
struct DemoSiege {
    static constexpr int kFightKind = 5;
    static constexpr int kBattleMap = 9606;
    static constexpr int kAreaLeft = 0, kAreaTop = 0, kAreaRight = 9000, kAreaBottom = 2968;
    static constexpr int kSide = 154;  // cells per side of the fight area
    static constexpr int kStartColumn = 60;
    // The scene map, which also carries the headquarters ground: tall enough to show the
    // war zone's fence line, and 200 x 168 pixels smaller than the battle's ground (the
    // fight area + 100), so that a layout cell (x, y) of the headquarters grid (the map +
    // 200) lies on the battle's cell (row x, column y), where a siege draws its pieces.
    static constexpr int kMapWidth = kAreaRight - kAreaLeft + 100 - 200;
    static constexpr int kMapHeight = kAreaBottom - kAreaTop + 100 - 168;
    // The arena's flagstone element laid once more, near the camp-2 start, so that a test
    // can read the view off a frame.
    static constexpr int kGroundX = 150, kGroundY = 1586;
};

// The battle limits of map 107 as an entry of "rol\Lim.mrg" (the archive holds the
// limits of every battle the demo starts, so it is written once with all of them).
void AppendBattleLimits(std::vector<test::ArchiveEntry>& entries);

// Writes "dat\WSG5.dat" (the arena and the siege ground), the arena's element into "pic\ScenePic2.mrg" ... see
// the source; false (with a reason) when a file cannot be written.
bool WriteDemoBattle(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
