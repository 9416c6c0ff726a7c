// Writes named-entry archives (".mrg") for tests and the fuzz seeds. The directory is
// laid out in the reader's own entry-name order (CompareEntryNames); the name block keeps
// the caller's line order and line-break style.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qc::test {

struct ArchiveEntry {
    ArchiveEntry(std::string n, std::string d, std::optional<int32_t> cursor = std::nullopt)
        : name(std::move(n)), data(std::move(d)), storedCursor(cursor) {}
    std::string name;
    std::string data;
    // The Cursor stored in the file; by default the entry's own start (absolute).
    std::optional<int32_t> storedCursor;
};

struct ArchiveLayout {
    std::string lineBreak = "\r\n";
    bool closingBreak = true;        // a line break after the last name
    std::string nameBlockTail;       // bytes appended to the name block (e.g. "\0junk")
};

// The bytes of an archive holding `entries` (data laid out in directory order).
std::string BuildArchive(const std::vector<ArchiveEntry>& entries, const ArchiveLayout& layout = {});
// Builds and writes it; false on failure.
bool WriteArchive(const std::filesystem::path& file, const std::vector<ArchiveEntry>& entries,
                  const ArchiveLayout& layout = {});

}  // namespace qc::test
