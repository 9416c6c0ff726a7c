// The pictures of the demo's arcade games beyond the pond: the shared backgrounds
// ("pic\MavGB*.mrg", JPEGs) and sprite archives ("pic\MavGame*.mrg", 8-bit sheets) and the
// games' own archives ("pic\yx_*.mrg", "pic\CatchMan.mrg", "pic\CatchMp.mrg",
// "pic\ToadBG.mrg", "pic\ToadPic.mrg" and the falling items' archives), at the entry
// names, sizes and frame layouts the games read, plus the bee game's net cursors
// ("cursor\Cur82_01-03.ani"). Every sheet cell is a filled box with a notch that grows
// with its column, so frames tell apart on the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_writer.h"
#include "support/scene_writers.h"

namespace qc::demo {

// Writes `entries` into the archive `file`, keeping the entries it already holds whose
// names are not among them (names compare as the reader compares them), so generators
// that share an archive do not undo each other.
bool MergeIntoArchive(const std::filesystem::path& file, const std::vector<test::ArchiveEntry>& entries,
                      std::string& error);

// The colour (red, green, blue) of the jigsaw picture `picture` (0-14, "1Y1" to "3Y5") at
// (x, y) of its 320 x 480: a gradient, so every piece of every grid has a colour of its
// own (red by column, green by row, blue by picture).
void JigsawDemoColour(int picture, int x, int y, uint8_t& r, uint8_t& g, uint8_t& b);

// The event-game grounds on the demo map, side by side east of the ferry: the catching
// ground (cells 35-39 by 5-9 of 20 pixels, game number 60) and the jigsaw ground (cells
// 40-44, game number 33). Stepping in runs the ground's event, whose effect starts its
// game as an event game (effect kind 26, no event of its own after a success or a
// failure).
struct DemoArcadeGround {
    int32_t slot, id, cellX, gameNumber;
    const char* name;
};
inline constexpr DemoArcadeGround kDemoCatchGround{6, 5, 35, 60, "接人场"};
inline constexpr DemoArcadeGround kDemoJigsawGround{7, 6, 40, 33, "拼图场"};
test::ObjectSpec DemoArcadeArea(const DemoArcadeGround& ground, int32_t eventIndex);
test::EventSpec DemoArcadeEvent(const DemoArcadeGround& ground, int32_t effectIndex);
std::string DemoArcadeEffect(const DemoArcadeGround& ground);

bool WriteDemoArcadeGames(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
