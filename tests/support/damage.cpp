/*
 * Damages files in place or strings as copies; the random file variant keeps the length by asking
 * RandomBytes for as many bytes as it read.
 */
#include "support/damage.h"

#include <random>
#include <string>

#include "platform/files.h"

namespace qc::test {

bool CutToHalf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return false;
    // Odd sizes round down: 5 bytes become 2.
    std::filesystem::resize_file(file, size / 2, ec);
    return !ec;
}

bool FillRandom(const std::filesystem::path& file, unsigned seed) {
    const auto bytes = platform::ReadWholeFile(file);
    if (!bytes) return false;
    return platform::WriteFileReplacing(file, RandomBytes(bytes->size(), seed));
}

std::string CutToHalf(const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }

std::string RandomBytes(size_t size, unsigned seed) {
    // The standard fixes this generator's sequence, so a seed gives the same bytes everywhere.
    std::mt19937 rng(seed);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

}  // namespace qc::test
