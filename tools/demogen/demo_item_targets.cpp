#include "demo_item_targets.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "support/cursor_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

bool WriteDemoItemTargets(const fs::path& share, std::string& error) {
    std::error_code ec;
    fs::create_directories(share / "cursor", ec);
    // Two 16 x 16 frames each, one colour apiece: the campfire cursor is orange on
    // yellow, the others share a cyan pair.
    const std::vector<uint32_t> fireA(256, 0xFFFF8000u), fireB(256, 0xFFFFE000u);
    const std::vector<uint32_t> a(256, 0xFF00C0C0u), b(256, 0xFF0080C0u);
    const std::string fire = test::AniFile({test::CurFile32(16, 16, 0, 0, fireA), test::CurFile32(16, 16, 0, 0, fireB)},
                                           8, {}, {});
    const std::string other = test::AniFile({test::CurFile32(16, 16, 0, 0, a), test::CurFile32(16, 16, 0, 0, b)}, 8, {}, {});
    // The names as the target modes ask for them (the file system may tell case apart).
    const struct {
        const char* name;
        const std::string& bytes;
    } files[] = {
        {"Cur56_02.ani", fire},  {"Cur57_02.ani", other}, {"Cur58_02.ani", other}, {"Cur44_01.ani", other},
        {"Cur61_02.ani", other}, {"Cur62_02.ani", other}, {"cur62_02.ani", other}, {"cur46_01.ani", other},
        {"cur60_02.ani", other}, {"cur63_02.ani", other}, {"cur68_02.ani", other}, {"Cur59_02.ani", other},
    };
    for (const auto& f : files) {
        std::ofstream out(share / "cursor" / f.name, std::ios::binary | std::ios::trunc);
        out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
        if (!out) {
            error = std::string("cannot write cursor/") + f.name;
            return false;
        }
    }
    return true;
}

}  // namespace qc::demo
