// The demo's village: map 21000 (百花村) as a 3200 x 2400 scene map without walls, and
// the layout files of the house and headquarters engines: piece catalogues and layout
// records (masked with the settings file's constants) for every house layout 1..77 and
// two headquarters layouts.
#pragma once

#include <filesystem>
#include <string>

namespace qc::demo {

constexpr int kDemoVillageMap = 21000;

// Writes "dat\WSG8.dat" (the village map), "pic\Uvo_Kbjs.pkb", "pic\Uvo_Kcbs.pkb",
// "pic\rud_Kbjs.pkb" and "pic\rud_Kcbs.pkb" under `share`.
bool WriteDemoHousing(const std::filesystem::path& share, std::string& error);

// The layout files' bytes (tests read them too).
std::string DemoHouseCatalogue();
std::string DemoHouseLayouts();

}  // namespace qc::demo
