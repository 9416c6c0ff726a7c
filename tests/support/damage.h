// The two ways a data file is damaged in the damaged-data tests: cut to half its size,
// or its bytes replaced by random ones (same size, fixed seed so a failure repeats).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace qc::test {

// Both return false when the file cannot be read or written.
bool CutToHalf(const std::filesystem::path& file);
bool FillRandom(const std::filesystem::path& file, unsigned seed = 12345);
// The same for bytes held in memory.
std::string CutToHalf(const std::string& bytes);
std::string RandomBytes(size_t size, unsigned seed = 12345);

}  // namespace qc::test
