// Loads arbitrary bytes as the battle command bar's layout files: the character's own
// layout, the shipped button places and the fallback defines (cut, long and foreign files).
#include <cstdint>
#include <string>
#include <vector>

#include "base/diag.h"
#include "battle/rules/command_bar.h"
#include "fuzz_battle.h"
#include "platform/files.h"
#include "support/temp_dir.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    std::string own;  // 35 records, record 0 naming character 5
    for (int n = 0; n < 35; ++n) {
        const int32_t x = n == 0 ? 5 : 100 + n, y = 200 + n;
        for (int i = 0; i < 4; ++i) own.push_back(static_cast<char>((x >> (8 * i)) & 0xFF));
        for (int i = 0; i < 4; ++i) own.push_back(static_cast<char>((y >> (8 * i)) & 0xFF));
    }
    seeds.push_back(own);
    seeds.push_back(own.substr(0, 13));
    seeds.push_back(own + own);
    std::string foreign = own;
    foreign[0] = 9;
    seeds.push_back(foreign);
    seeds.push_back(std::string(8 * 35, '\0'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::test::TempDir dir;
    static const bool made = [] {
        qc::platform::CreateDirs(dir.path() / "prlfile");
        qc::platform::CreateDirs(dir.path() / "FightDat");
        return true;
    }();
    (void)made;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first byte chooses which files carry the input; the others are left absent.
    const uint8_t which = size > 0 ? data[0] : 0;
    const auto own = dir.path() / "prlfile" / "Btn7.prl";
    const auto shipped = dir.path() / "FightDat" / "Button.dat";
    const auto define = dir.path() / "FightDat" / "BtDefine.dat";
    for (const auto& [bit, path] : {std::pair{1, own}, std::pair{2, shipped}, std::pair{4, define}}) {
        if (which & bit) qc::platform::WriteFileReplacing(path, bytes);
        else qc::platform::RemoveFile(path);
    }
    qc::fuzz::FuzzBattle battle(800, 600);
    if (battle.fight == nullptr) return 0;
    battle.fight->S1(0).FighterId = 5;
    qc::LoadButtonLayout(*battle.fight, dir.path(), 7, 5);
    return 0;
}
