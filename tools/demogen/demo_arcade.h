// The demo's catch-fish game: its background ("pic\CatchBG.mrg", a JPEG) and sprites
// ("pic\CatchPic.mrg", at the game's frame sizes), and a map area whose event starts the
// practice game (effect kind 18, game number 11).
#pragma once

#include <filesystem>
#include <string>

#include "support/scene_writers.h"

namespace qc::demo {

// The area on the demo map (cell 25, 5; 100 x 100 pixels) whose event `eventIndex` plays
// the fish game.
test::ObjectSpec DemoFishArea(int32_t eventIndex);
// The event and its one effect (index `effectIndex` of the package).
test::EventSpec DemoFishEvent(int32_t effectIndex);
std::string DemoFishEffect();

bool WriteDemoArcade(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
