// Writes word lists in the stored form of "Dat\DirtyWord.Dat": one word per line, each
// line's bytes XORed with the one-byte line key, CR LF line ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc::test {

// The file bytes, or nullopt when a word's scrambled form would contain a CR or LF byte
// (it could not be read back as one line) or the word itself contains one.
std::optional<std::string> WordListBytes(const std::vector<std::string>& words,
                                         uint8_t key);
// The same with the key of this run's settings.
std::optional<std::string> WordListBytes(const std::vector<std::string>& words);
bool WriteWordList(const std::filesystem::path& file, const std::vector<std::string>& words);

}  // namespace qc::test
