// The battle random table's loader: arbitrary bytes as "FightDat\RandomTab.Dat"; the table
// keeps its 65,536 bytes whatever the file's size, takes the file's whole rows from its
// start and keeps the rest.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/bytestring.h"
#include "base/diag.h"
#include "battle/view/battle_pictures.h"
#include "engine/archive/data_root.h"
#include "engine/util/locale_flag.h"
#include "platform/files.h"
#include "support/temp_dir.h"

// Loads the input into a prefilled table twice, once through a file in a temporary directory and
// once straight from memory, and traps unless both give the same expected result. The seeds cover
// the exact size, one byte less, one byte more and an empty file.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    std::string table(65536, '\0');
    for (int k = 0; k < 256; ++k) table[static_cast<size_t>(k * 257)] = static_cast<char>(k);
    seeds.push_back(table);
    seeds.push_back(table.substr(0, 65535));
    seeds.push_back(table + "x");
    seeds.push_back(std::string());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::test::TempDir dir;
    static const bool rooted = [] {
        qc::SetDataRoots(dir.path(), dir.path());
        qc::platform::CreateDirs(dir.path() / "FightDat");
        // The damaged-table box is not shown while fuzzing.
        static struct Quiet : qc::ConvertedMessageLinks {
            void Show(const qc::ByteString&) override {}
        } quietBox;
        // The slot is given a pointer, so quietBox is static and outlives this lambda.
        qc::ConvertedMessageSlot().Set(&quietBox);
        return true;
    }();
    (void)rooted;
    if (!qc::platform::WriteFileReplacing(dir.path() / "FightDat" / "RandomTab.Dat",
                                          std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    // The non-zero filler shows up a loader that clears rows it should keep.
    std::vector<uint8_t> table(65536, 7);
    const bool loaded = qc::LoadRandomTableFile(table);
    if (!loaded || table.size() != 65536) __builtin_trap();
    // Rounds down to whole 256-byte rows and caps at the table size: 65535 bytes replace 65280,
    // 255 replace none. It never exceeds size, so data[i] below stays within the input.
    const size_t replaced = std::min<size_t>(size / 256 * 256, 65536);
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] != (i < replaced ? data[i] : 7)) __builtin_trap();
    std::vector<uint8_t> direct(65536, 7);
    if (!qc::AcceptRandomTableBytes(std::string_view(reinterpret_cast<const char*>(data), size), direct) || direct != table)
        __builtin_trap();
    return 0;
}
