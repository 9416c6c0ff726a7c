// Reads arbitrary bytes as a role palette file at several start records and looks names up.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sprite/role_palette.h"
#include "support/sprite_writer.h"

// Loads the same bytes at three start records of one palette table that lives across inputs, then
// uses the first six bytes as a name to look up. The results of the lookups are ignored; only the
// load count is checked.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(qc::test::SimplePaletteRecord("M1MA01", 0x100) + qc::test::SimplePaletteRecord("G1MB02", 0x200));
    seeds.push_back(qc::test::SimplePaletteRecord("LONGNAME", 0) + std::string(50, '\xFF'));
    seeds.push_back(std::string(3, '\x06'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::RolePalettes palettes;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const int32_t start : {0, 300, 560}) {
        const int32_t n = palettes.LoadBytes(start, bytes);
        // The count must fit behind its start: loading at 560 may report at most kCapacity - 560
        // records.
        if (n < 0 || start + n > qc::RolePalettes::kCapacity) __builtin_trap();
        (void)palettes.Record(start).NameStr();
    }
    (void)palettes.IndexOfName(bytes.substr(0, 6));
    return 0;
}
