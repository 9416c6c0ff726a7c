#include "support/damage.h"

#include <random>
#include <string>

#include "platform/files.h"

namespace qc::test {

bool CutToHalf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return false;
    std::filesystem::resize_file(file, size / 2, ec);
    return !ec;
}

bool FillRandom(const std::filesystem::path& file, unsigned seed) {
    auto bytes = platform::ReadWholeFile(file);
    if (!bytes) return false;
    std::mt19937 rng(seed);
    for (char& c : *bytes) c = static_cast<char>(rng() & 0xFF);
    return platform::WriteFileReplacing(file, *bytes);
}

}  // namespace qc::test
