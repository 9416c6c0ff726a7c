// The demo's pictures of the item target modes: the cursor files that the campfire,
// barbecue, planting, figure, wish and player-target items load.
#pragma once

#include <filesystem>
#include <string>

namespace qc::demo {

bool WriteDemoItemTargets(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
