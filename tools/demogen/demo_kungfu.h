// The demo's martial arts: the name, learning-rule and attribute tables.
#pragma once

#include <filesystem>
#include <string>

namespace qc::demo {

// Writes "dat\KFName.dat", "dat\KFLearn.dat" and "dat\KFAtr.dat" under `share`.
bool WriteDemoKungfu(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
