// The demo's shark games: the race, training and catch pictures of "pic\LixGame.mrg" at
// the games' sizes, and the race hall, a map area whose NPC service (148) opens the race
// room list.
#pragma once

#include <filesystem>
#include <string>

#include "demo_puzzles.h"

namespace qc::demo {

// The race hall on the demo map (100 x 100 pixels from this cell, east of the jigsaw
// ground): its event runs effects `effectIndex` (the service) and `effectIndex` + 1 (the
// step out).
inline constexpr int32_t kDemoRaceHallCellX = 45, kDemoRaceHallCellY = 5;
DemoGameAreas DemoRaceHallArea(uint16_t slot, uint16_t id, int32_t eventIndex, int32_t effectIndex);

bool WriteDemoSharks(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
