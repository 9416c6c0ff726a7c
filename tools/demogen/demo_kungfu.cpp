#include "demo_kungfu.h"

#include <vector>

#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/kf_table_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

// A light effect of an own art: a strip of 350 x 350 frames, a ring that widens frame by
// frame in its own colour on the transparent key.
std::string DemoLightEffect(int frames, uint16_t colour) {
    const int side = 350;
    std::vector<uint8_t> idx(static_cast<std::size_t>(side) * side * frames, 0);
    for (int f = 0; f < frames; ++f) {
        const int r = 30 + f * 140 / frames;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int d2 = (x - 175) * (x - 175) + (y - 175) * (y - 175);
                if (d2 >= (r - 12) * (r - 12) && d2 <= r * r) idx[static_cast<std::size_t>((f * side + y) * side + x)] = 1;
            }
    }
    return test::RlePictureEntry(side, side * frames, {0x0000, colour}, test::PackRleRows(side, side * frames, idx));
}

}  // namespace

bool WriteDemoKungfu(const fs::path& share, std::string& error) {
    // Standard arts of each move-step group, and the thirty arts with fixed move names.
    std::vector<test::KfNameSpec> names{
        {1203, "太极拳"}, {1022, "降龙十八掌"}, {1335, "独孤九剑"}, {2618, "六脉神剑"}, {2709, "凌波微步"}};
    std::vector<test::KfAtrSpec> arts{
        {1203, 0.5f, 1.02f, 1.0f, {6, 0, 0}, 1, 0, 0, 0, 0},
        {1022, 0.25f, 1.03f, 2.0f, {12, 0, 0}, 2, 0, 0, 3, 0},
        {1335, 3.0f, 1.0f, 4.0f, {3, 0, 0}, 1, 0, 0, 0, 0},  // b = 1: the same power at every level
        {2618, 1.5f, 1.0f, 0.5f, {7, 0, 0}, 1, 0, 1, 1, 0},
        {2709, 0.125f, 1.01f, 0.0f, {8, 0, 0}, 0, 0, 0, 0, 1},
    };
    std::vector<std::string> learn;
    for (const test::KfNameSpec& n : names) learn.push_back(test::KfLearnRecordOfArt(n.artId));
    for (int32_t art = 5500; art <= 5529; ++art) {
        names.push_back({art, "奇门招式"});
        arts.push_back({art, 1.0f, 1.0f, 1.0f, {1, 0, 0}, 0, 0, 0, 0, 0});
    }
    std::error_code ec;
    fs::create_directories(share / "dat", ec);
    const std::pair<const char*, std::string> files[] = {
        {"KFName.dat", test::BuildKfNameFile(names)},
        {"KFLearn.dat", test::BuildKfLearnFile(learn)},
        {"KFAtr.dat", test::BuildKfAtrFile(arts)},
    };
    for (const auto& [name, bytes] : files) {
        if (!platform::WriteFileReplacing(share / "dat" / name, bytes)) {
            error = "cannot write dat/" + std::string(name);
            return false;
        }
    }
    // Move animations: "102703" (which move 132101 also plays) with one page showing the
    // "160" picture, and "110705" (moves 110800-110810) with six pages.
    using test::KkfPictureSpec;
    const KkfPictureSpec flash{0, 0, 1, "160", 0, 0, 0, 0, 48, 48};
    std::vector<test::KkfPageSpec> six;
    for (int32_t p = 0; p < 6; ++p) six.push_back({{KkfPictureSpec{0, static_cast<int16_t>(-4 * p), 1, "160", 0, 0, 0, 0, 48, 48}}, 0});
    if (!test::WriteArchive(share / "dat" / "KKF.dat",
                            {{"102703", test::BuildKkfEntry(0, 0, {{{flash}, 0}}, 40)},
                             {"110705", test::BuildKkfEntry(2, 3, six, 60)}})) {
        error = "cannot write dat/KKF.dat";
        return false;
    }
    std::vector<uint8_t> idx(48 * 48);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 48; ++x) idx[static_cast<std::size_t>(y * 48 + x)] = (x - 24) * (x - 24) + (y - 24) * (y - 24) < 400 ? 1 : 0;
    fs::create_directories(share / "pic", ec);
    if (!test::WriteArchive(share / "pic" / "KongFu.mrg",
                            {{"160", test::RlePictureEntry(48, 48, {0x0000, 0xFD20}, test::PackRleRows(48, 48, idx))}})) {
        error = "cannot write pic/KongFu.mrg";
        return false;
    }
    // The light demonstration's effects: 1-4 of six frames in the first archive, 81 of
    // twelve only in the second.
    if (!test::WriteArchive(share / "pic" / "KongFu6.mrg",
                            {{"1001", DemoLightEffect(6, 0x041F)}, {"1002", DemoLightEffect(6, 0xF81F)},
                             {"1003", DemoLightEffect(6, 0xFD20)}, {"1004", DemoLightEffect(6, 0x07E0)}}) ||
        !test::WriteArchive(share / "pic" / "KongFu7.mrg", {{"1081", DemoLightEffect(12, 0xFFE0)}})) {
        error = "cannot write pic/KongFu6.mrg and KongFu7.mrg";
        return false;
    }
    return true;
}

}  // namespace qc::demo
