// The demo's shark games: the race, training and catch pictures of "pic\LixGame.mrg" at
// the games' sizes, and the race hall, a map area whose NPC service (148) opens the race
// room list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "demo_puzzles.h"
#include "engine/tables/item_table.h"
#include "support/archive_writer.h"

namespace qc::demo {

// The race hall on the demo map (100 x 100 pixels from this cell, east of the jigsaw
// ground): its event runs effects `effectIndex` (the service) and `effectIndex` + 1 (the
// step out).
inline constexpr int32_t kDemoRaceHallCellX = 45, kDemoRaceHallCellY = 5;
DemoGameAreas DemoRaceHallArea(uint16_t slot, uint16_t id, int32_t eventIndex, int32_t effectIndex);

bool WriteDemoSharks(const std::filesystem::path& share, std::string& error);

// The pet shark's items 54101-54106 (feed and pills, bag 3) with picture numbers of their
// own, and their icons for "pic\items.mrg".
inline constexpr uint16_t kDemoFirstSharkItem = 54101, kDemoSharkItemCount = 6;
void AppendSharkItems(std::vector<ItemRd>& items);
void AppendSharkItemPictures(std::vector<test::ArchiveEntry>& pictures);

}  // namespace qc::demo
