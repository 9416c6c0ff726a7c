// The demo's village: map 21000 (百花村) as a 3200 x 2400 scene map without walls, and
// the layout files of the house and headquarters engines: piece catalogues and layout
// records (masked with the settings file's constants) for every house layout 1..77 and
// two headquarters layouts; the house-tax item in the item table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tables/item_table.h"

namespace qc::demo {

constexpr int kDemoVillageMap = 21000;

// Writes "dat\WSG8.dat" (the village map), "pic\Uvo_Kbjs.pkb", "pic\Uvo_Kcbs.pkb",
// "pic\rud_Kbjs.pkb" and "pic\rud_Kcbs.pkb" under `share`.
bool WriteDemoHousing(const std::filesystem::path& share, std::string& error);

// The house-tax item (63063, bag 3) in the item table.
void AppendHousingItems(std::vector<ItemRd>& items);

// The layout files' bytes (tests read them too).
std::string DemoHouseCatalogue();
std::string DemoHouseLayouts();

}  // namespace qc::demo
