#include "demo_item_targets.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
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
        // The begging and alms cursor, and the talisman and joint-practice cursor.
        {"cur48_01.ani", other}, {"cur31_02.ani", fire},
    };
    // The screen cursors the client loads at start-up (attack, party pick, emote, rest,
    // ...): one plain pair for all of them, and the one still cursor among them.
    const std::string still = test::CurFile32(16, 16, 0, 0, a);
    const char* const fixed[] = {"cur18_02.ani", "cur38_02.ani", "cur22_02.ani", "cur19_02.ani", "cur21_02.ani",
                                 "cur24_02.ani", "cur25_02.ani", "cur26_02.ani", "cur41_01.ani", "cur40_02.ani",
                                 "cur47_01.ani", "cur49_01.ani"};
    std::vector<std::pair<std::string, const std::string*>> all;
    for (const auto& f : files) all.emplace_back(f.name, &f.bytes);
    for (const char* name : fixed) all.emplace_back(name, &other);
    all.emplace_back("cur38_01.cur", &still);
    for (const auto& [name, bytes] : all) {
        std::ofstream out(share / "cursor" / name, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        if (!out) {
            error = "cannot write cursor/" + name;
            return false;
        }
    }
    return true;
}

}  // namespace qc::demo
