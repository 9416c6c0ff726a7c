/*
 * Lays out an archive in memory, as the entry count, the size of the names, a sorted directory,
 * the name block and the data, and writes it in one go. The directory and the data share the
 * sorted order, while the names keep the caller's.
 */
#include "support/archive_writer.h"

#include <algorithm>

#include "engine/archive/mrg_file.h"
#include "platform/files.h"

namespace qc::test {
namespace {

void PutInt32(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(u >> (8 * i)));
}

}  // namespace

std::string BuildArchive(const std::vector<ArchiveEntry>& entries, const ArchiveLayout& layout) {
    std::string names;
    for (size_t i = 0; i < entries.size(); ++i) {
        names += entries[i].name;
        if (i + 1 < entries.size() || layout.closingBreak) names += layout.lineBreak;
    }
    names += layout.nameBlockTail;

    std::vector<const ArchiveEntry*> sorted;
    for (const auto& e : entries) sorted.push_back(&e);
    // Pointers are sorted, so the caller's entries stay as they are; entries that compare equal
    // keep their order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ArchiveEntry* a, const ArchiveEntry* b) {
        return CompareEntryNames(a->name, b->name) < 0;
    });

    const auto count = static_cast<int32_t>(entries.size());
    // There are 8 bytes of header and 13 per entry (three integers and a zero byte): two entries
    // with 6 bytes of names put the data at 8 + 26 + 6 = 40.
    const int32_t dataStart = 8 + 13 * count + static_cast<int32_t>(names.size());
    std::string out;
    PutInt32(out, count);
    PutInt32(out, static_cast<int32_t>(names.size()));
    std::string data;
    for (const ArchiveEntry* e : sorted) {
        const auto offset = static_cast<int32_t>(data.size());
        PutInt32(out, static_cast<int32_t>(e->data.size()));
        PutInt32(out, offset);
        PutInt32(out, e->storedCursor.value_or(dataStart + offset));
        out.push_back('\0');
        data += e->data;
    }
    return out + names + data;
}

bool WriteArchive(const std::filesystem::path& file, const std::vector<ArchiveEntry>& entries,
                  const ArchiveLayout& layout) {
    return platform::WriteFileReplacing(file, BuildArchive(entries, layout));
}

}  // namespace qc::test
