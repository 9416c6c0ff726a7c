// Loads arbitrary bytes as the item files and the suit-stone file, then looks items up.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "base/diag.h"
#include "base/errors.h"
#include "platform/files.h"
#include "support/item_table_writer.h"
#include "support/temp_dir.h"

// Writes each input into one temporary directory that serves as both data roots for the life of
// the process, then loads the tables from it and looks records up. The item table is shared state,
// so each run loads over what the run before left. A GameError is an accepted outcome; any other
// exception escapes and ends the process.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(qc::test::ItemFileBytes({qc::test::MakeItem(1, "a"), qc::test::MakeItem(2, "b"),
                                             qc::test::MakeItem(2, "")}));
    qc::SuitStoneRd s;
    s.Key = 300;
    seeds.push_back(qc::test::SuitStoneFileBytes({s, s}));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::test::TempDir dir;
    // Runs once, before the first write, because the files below go into the Dat directory made
    // here.
    static const bool ready = [] {
        qc::SetDataRoots(dir.path(), dir.path());
        qc::platform::CreateDirs(dir.path() / "Dat");
        qc::SetLogSink([](qc::LogLevel, std::string_view) {});
        return true;
    }();
    (void)ready;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte chooses which files the input becomes.
    const unsigned mode = size ? data[0] % 4 : 0;
    // Without these removals a mode 1 run would still find the Item3.dat of an earlier input, and
    // a crash would not repeat from its input alone.
    qc::platform::RemoveFile(dir.path() / "Dat" / "Item3.dat");
    qc::platform::RemoveFile(dir.path() / "Dat" / "Item4.dat");
    qc::platform::WriteFileReplacing(dir.path() / "Dat" / (mode == 1 ? "Item4.dat" : "Item3.dat"), bytes);
    if (mode == 2) qc::platform::WriteFileReplacing(dir.path() / "Dat" / "Item4.dat", bytes);
    qc::platform::WriteFileReplacing(dir.path() / "Dat" / "SuitStone.dat", bytes);
    try {
        qc::LoadItemTable();
        qc::FillItemIdIndex();
        // The counter is wider than the id because a 16-bit one could never reach 65536.
        for (uint32_t id = 0; id < 65536; id += 997) {
            uint16_t index = 0;
            (void)qc::ItemRecordOfId(static_cast<uint16_t>(id), index).Name.Str();
        }
        (void)qc::FindItemByName(qc::ItemTable()[1].Name.Str());
        (void)qc::FindSuitStone(300);
    } catch (const qc::GameError&) {
    }
    return 0;
}
