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
// The ferry's event: the river crossing (`effectIndex`), then `moveOutEffect`, which steps
// the avatar out of the ferry so that the crossing does not start again at once.
test::EventSpec DemoRiverEvent(int32_t effectIndex, int32_t moveOutEffect);
// The move that steps the avatar out of the ferry, below it.
std::string DemoRiverMoveOut();
std::string DemoRiverEffect();

// Map areas with their events and effects, for the demo map's lists: area i runs event
// i, whose effects are effects 2i (the area's own) and 2i + 1 (a move that steps the
// avatar out of the area, above it, so that the area does not run again at once: an area
// runs its event in every frame the avatar stands in it).
struct DemoGameAreas {
    std::vector<test::ObjectSpec> areas;
    std::vector<test::EventSpec> events;
    std::vector<std::string> effects;
};

// The areas of the other five puzzles, in a row at cell row 25 (above the map's wall): odd-even dice (game 21),
// find the cake (22), the clay dolls (23), inner force (29) and the assassin run (30);
// slots, ids, events and effects numbered on from the given first ones (two effects an
// area).
DemoGameAreas DemoPuzzleAreas(uint16_t firstSlot, uint16_t firstId, int32_t firstEvent, int32_t firstEffect);

// Appends the puzzles' menu pictures: the go button's simplified-script one, the odd and
// even choices.
void AppendPuzzleMenuPictures(std::vector<test::ArchiveEntry>& menu);

bool WriteDemoPuzzles(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
