#include "demo_role_file.h"

#include <cstdio>
#include <fstream>

namespace qc::demo {
namespace {

namespace fs = std::filesystem;

constexpr size_t kRecordBytes = 492;
// The client's default special options (positions 60 to 91) and chat colours.
constexpr std::array<uint8_t, 32> kSpecialDefaults{1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1,
                                                   1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 1};
constexpr std::array<uint16_t, 9> kDefaultColours{0x07FE, 0x07D2, 0x07E0, 0x9FE0, 0xFE04,
                                                  0xF01F, 0xF800, 0xFFE0, 0xF816};
// Command page 2 as the client fills it by default, then the remaining-points line (8008)
// and the light-shadow list (8021).
constexpr std::array<int16_t, 8> kPage2{3002, 2000, 2007, 8008, 8021, -1, -1, -1};

uint8_t Special(int position) { return kSpecialDefaults[static_cast<size_t>(position - 60)]; }

}  // namespace

std::string DemoRoleRecord() {
    std::string r(kRecordBytes, '\0');
    auto put = [&r](size_t at, uint8_t v) { r.at(at) = static_cast<char>(v); };
    put(0, 0);  // music off
    put(1, 0);  // sound effects off
    put(2, 2);  // the chat selector: nearby talk
    // Channels 1-13: all on but 8 (trade) and 10 (word lottery).
    for (int n = 1; n <= 13; ++n) put(static_cast<size_t>(2 + n), n == 8 || n == 10 ? 0 : 1);
    for (size_t i = 16; i < 53; ++i) put(i, 1);
    for (int p = 60; p <= 77; ++p) put(static_cast<size_t>(53 + p - 60), Special(p));
    put(71, Special(78) ^ 1);
    put(72, Special(79));
    put(73, 1);
    put(74, Special(81));
    put(75, Special(82));
    for (int p = 84; p <= 86; ++p) put(static_cast<size_t>(77 + p - 84), Special(p) ^ 1);
    put(80, 1);
    for (int p = 88; p <= 91; ++p) put(static_cast<size_t>(82 + p - 88), Special(p));
    put(86, Special(83));
    for (size_t i = 87; i < 103; ++i) put(i, 1);
    for (size_t i = 103; i < 133; ++i) put(i, 1);  // the chat selector's stepping switches
    put(133, 1);                                   // command page 1 is shown
    for (size_t page = 0; page < 9; ++page) {
        for (size_t slot = 0; slot < 8; ++slot) {
            const int16_t id = page == 0 ? kDemoHotSlots[slot] : page == 1 ? kPage2[slot] : int16_t{-1};
            const auto v = static_cast<uint32_t>(static_cast<int32_t>(id));
            for (size_t b = 0; b < 4; ++b) put(136 + 32 * page + 4 * slot + b, static_cast<uint8_t>(v >> (8 * b)));
        }
    }
    for (size_t i = 0; i < kDefaultColours.size(); ++i) {
        put(424 + 2 * i, static_cast<uint8_t>(kDefaultColours[i] & 0xFF));
        put(425 + 2 * i, static_cast<uint8_t>(kDefaultColours[i] >> 8));
    }
    for (size_t i = 0; i < 7; ++i) put(484 + i, static_cast<uint8_t>(i + 1));
    return r;
}

bool WriteDemoRoleFile(const fs::path& share, std::string& error) {
    char name[32];
    std::snprintf(name, sizeof name, "vk3%010d.prl", static_cast<int>(kDemoRoleId));
    const fs::path file = share / "prlfile" / name;
    // The client saves the player's changes here at exit: a file from an earlier run stays.
    if (fs::exists(file)) return true;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string record = DemoRoleRecord();
    out.write(record.data(), static_cast<std::streamsize>(record.size()));
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace qc::demo
