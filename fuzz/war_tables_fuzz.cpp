// Loads arbitrary bytes as the war mode's hero file and notes file, then reads every
// hero, skill level and note: a short file is refused whole, a long one is cut to its
// table, and every text stays within its field.
#include <cstdint>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "battle/war/war_tables.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "support/temp_dir.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    // Mode byte, then one hero record (tiled to the whole file) with a skill and a name.
    std::string hero(1473, '\0');
    hero[1] = 2;
    hero[2] = static_cast<char>(0x2E), hero[3] = 0x10;
    hero[6] = 18;
    hero[1442] = 16;
    seeds.push_back(std::string(1, '\x02') + hero);
    seeds.push_back(std::string(1, '\x03') + std::string(101, '\x64'));
    seeds.push_back(std::string(1, '\x00') + hero);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::test::TempDir dir;
    static const bool ready = [] {
        qc::SetDataRoots(dir.path(), dir.path());
        qc::platform::CreateDirs(dir.path() / "dat");
        qc::SetLogSink([](qc::LogLevel, std::string_view) {});
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    // The first byte: bit 0 the notes file (else the hero file alone, the notes empty),
    // bit 1 the rest tiled to the table's whole size (else written as it is).
    const bool notes = data[0] & 1, tiled = data[0] & 2;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t whole = notes ? qc::kWarNoteFileSize : qc::kWarHeroFileSize;
    if (tiled && !bytes.empty()) {
        std::string t;
        while (t.size() < whole) t += bytes;
        bytes = t.substr(0, whole + (data[0] >> 2) % 3);
    }
    const std::string heroFile = notes ? std::string(qc::kWarHeroFileSize, '\0') : bytes;
    qc::platform::WriteFileReplacing(dir.path() / "dat" / "Dota.dat", heroFile);
    qc::platform::WriteFileReplacing(dir.path() / "dat" / "Dota_Note.DAT", notes ? bytes : std::string());
    qc::WarTables() = qc::WarHeroTables{};
    try {
        qc::LoadWarModeData();
    } catch (const qc::GameError&) {
    }
    for (int32_t h = 1; h <= qc::kWarHeroes; ++h) {
        if (qc::WarHeroName(h).size() > 16) __builtin_trap();
        (void)qc::WarHeroPrimaryKind(h);
        (void)qc::WarHeroAttackRange(h);
        for (int32_t s = 1; s <= qc::kWarHeroSkills; ++s)
            for (int32_t l = 1; l <= qc::kWarSkillLevels; ++l) {
                if (qc::WarHeroSkill(h, s, l).Name.size() > 18) __builtin_trap();
                if (qc::WarSkillNote(h, s, l).size() > 100) __builtin_trap();
            }
    }
    return 0;
}
