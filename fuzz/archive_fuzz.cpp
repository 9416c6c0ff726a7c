// Opens arbitrary bytes as an archive and walks every entry through every read operation.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "base/errors.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"

// Each input replaces f.mrg in one temporary folder, which is made the data root once per process,
// and is then opened by its relative name. A GameError is an accepted refusal, whether of the
// whole archive or of one entry; other exceptions and crashes end the run as findings.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    using qc::test::ArchiveEntry;
    seeds.push_back(qc::test::BuildArchive({{"b", "BBBB"}, {"A", "aa"}, {"c", "cccccc"}}));
    qc::test::ArchiveLayout cr;
    cr.lineBreak.assign(1, '\r');  // (a one-byte literal assignment trips a GCC 12 -Wrestrict false alarm)
    cr.closingBreak = false;
    std::vector<ArchiveEntry> entries;
    entries.emplace_back("pic1.bmp", std::string(40, 'p'));
    entries.emplace_back("\xD6\xD0.wav", "RIFF");
    seeds.push_back(qc::test::BuildArchive(entries, cr));
    seeds.push_back(std::string(8, '\0'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::test::TempDir dir;
    static const bool rooted = [] {
        qc::SetDataRoots(dir.path(), dir.path());
        return true;
    }();
    (void)rooted;
    if (!qc::platform::WriteFileReplacing(dir.path() / "f.mrg",
                                          std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    try {
        qc::Tqo_MrgFile f("f.mrg");
        for (const auto& name : f.Names()) (void)f.FindEntry(name);
        uint8_t buf[64];
        // The bounds go over the edges on purpose: with an EntryCount of 3, i runs -1, 0, 1, 2, 3.
        // The cap of 200 limits the time spent on a huge count.
        for (int32_t i = -1; i <= f.EntryCount() && i < 200; ++i) {
            try {
                (void)f.GetEntrySize(i);
                (void)f.ReadWhole(i);
                (void)f.GetEntryPosition(i);
                (void)f.ReadNext(i, buf, 3);
                f.SeekEntry(i, 1);
                (void)f.ReadEntryAt(i, buf, sizeof buf, 2);
                // ReadEntry is given no buffer length, so the entry's size has to be checked
                // against the 64 bytes of buf first.
                if (f.GetEntrySize(i) >= 0 && f.GetEntrySize(i) <= static_cast<int32_t>(sizeof buf))
                    (void)f.ReadEntry(i, buf);
            } catch (const qc::GameError&) {
            }
        }
    } catch (const qc::GameError&) {
    }
    return 0;
}
