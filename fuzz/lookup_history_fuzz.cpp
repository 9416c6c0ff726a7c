// Reads arbitrary bytes as the history of auction look-ups ("prlfile\LookUpItem.txt") and
// puts a name on top of it: every line read is at most 30 bytes, and the rewritten history
// reads back with the name in it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/diag.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "windows/command_battle_starts.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back("铁剑\r\n召唤令\r\n");
    seeds.push_back(std::string(40, 'a') + "\n" + std::string(31, '\xB0') + "\n");
    seeds.push_back(std::string("\xB0", 1));
    seeds.push_back("\r\n\r\n\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::test::TempDir dir;
    static const bool rooted = [] {
        qc::SetDataRoots(dir.path(), dir.path());
        qc::platform::CreateDirs(dir.path() / "prlfile");
        return true;
    }();
    (void)rooted;
    const auto path = qc::ClientPath("prlfile\\LookUpItem.txt");
    if (!path) std::abort();
    qc::platform::WriteFileReplacing(*path, std::string(reinterpret_cast<const char*>(data), size));
    for (const qc::ByteString& line : qc::ReadItemLookUps()) {
        if (line.size() > qc::kLookUpLineBytes) std::abort();
    }
    qc::SaveItemLookUp("铁剑");
    const std::vector<qc::ByteString> after = qc::ReadItemLookUps();
    bool listed = false;
    for (const qc::ByteString& line : after) listed = listed || line == "铁剑";
    if (!listed) std::abort();
    return 0;
}
