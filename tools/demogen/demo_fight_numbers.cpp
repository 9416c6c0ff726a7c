#include "demo_fight_numbers.h"

#include <system_error>
#include <vector>

#include "support/archive_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {

namespace {

// A 15 x 180 strip: twelve 15-pixel rows, each a block in the strip's colour with a
// row-number of dark pixels down its left side, so that each sign and digit differs.
std::string DfnStrip(uint16_t colour) {
    constexpr int w = 15, h = 180;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const int row = y / 15, in = y % 15;
        for (int x = 2; x < 13; ++x)
            if (in >= 2 && in < 13) idx[static_cast<size_t>(y * w + x)] = (x == 2 && in - 2 <= row) ? 2 : 1;
    }
    return test::RlePictureEntry(w, h, {0x0000, colour, 0x0841}, test::PackRleRows(w, h, idx));
}

uint16_t DfnColour(int index) {
    switch (index) {
        case 3: case 9: return 0x07E0;
        case 4: case 7: case 14: return 0xF800;
        case 5: case 8: return 0xFFE0;
        case 6: case 10: return 0x001F;
        case 11: case 12: case 13: return 0xFFFF;
        default: return 0x4208;  // black text: a dark grey strip (black is the colour key)
    }
}

}  // namespace

bool WriteDemoFightNumbers(const std::filesystem::path& share, std::string& error) {
    std::vector<test::ArchiveEntry> first, second;
    for (int i = 1; i <= 14; ++i) {
        const int entry = 609 + i;
        (entry == 612 ? second : first).emplace_back(std::to_string(entry), DfnStrip(DfnColour(i)));
    }
    std::error_code ec;
    std::filesystem::create_directories(share / "pic", ec);
    if (!test::WriteArchive(share / "pic" / "FlashPic01.mrg", first) ||
        !test::WriteArchive(share / "pic" / "FlashPic02.mrg", second)) {
        error = "cannot write the digit strips";
        return false;
    }
    return true;
}

}  // namespace qc::demo
