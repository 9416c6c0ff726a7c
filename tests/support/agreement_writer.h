// Writes agreement texts ("agrees.dat", "agrees_gat.dat") in their stored form: one line
// of GBK text per line, every byte of it XORed with the word list's one-byte key, CR LF
// line ends. Used by the tests and by the demo data generator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc::test {

// The file bytes, or nullopt when a line contains a CR or LF byte or its scrambled form
// does (it could not be read back as one line).
std::optional<std::string> AgreementBytes(const std::vector<std::string>& lines, uint8_t key);
// The same with the key of this run's settings.
std::optional<std::string> AgreementBytes(const std::vector<std::string>& lines);
// Writes the file; false when the lines cannot be stored or the file cannot be written.
bool WriteAgreement(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace qc::test
