// The demo's map-event puzzles: their backgrounds ("pic\MavGB3.mrg", "pic\GambleB2.mrg",
// JPEGs) and sprites ("pic\MavGame4.mrg", "pic\Gamble1.mrg", "pic\Gamble2.mrg") at the
// games' sizes, and the ferry, a map area whose event starts the river crossing (effect
// kind 26, game number 31).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_writer.h"

#include "support/scene_writers.h"

namespace qc::demo {

// The area on the demo map (cell 30, 5; 100 x 100 pixels) whose event `eventIndex` starts
// the river crossing.
test::ObjectSpec DemoRiverArea(int32_t eventIndex);
test::EventSpec DemoRiverEvent(int32_t effectIndex);
std::string DemoRiverEffect();

// Appends the puzzles' menu pictures: the go button's simplified-script one, the odd and
// even choices.
void AppendPuzzleMenuPictures(std::vector<test::ArchiveEntry>& menu);

bool WriteDemoPuzzles(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
