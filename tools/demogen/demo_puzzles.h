// The demo's river crossing: its river and instructions ("pic\MavGB3.mrg", JPEGs), the
// eight people, the raft, the go button and the rule scenes ("pic\MavGame4.mrg"), and a
// map area whose event starts the puzzle (effect kind 26, game number 31).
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

// Appends the go button's simplified-script menu picture.
void AppendPuzzleMenuPictures(std::vector<test::ArchiveEntry>& menu);

bool WriteDemoPuzzles(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
