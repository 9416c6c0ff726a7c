#include "widget_pictures.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "support/picture_writer.h"

namespace qc::demo {

namespace {

// A strip of `frames` flat frames of w x h; frame f is `colour` darkened by f. Never the
// colour key 0, so every pixel hits.
std::string FlatFrames(int w, int h, uint16_t colour, int frames = 1) {
    std::vector<uint16_t> px(static_cast<std::size_t>(w) * frames * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * frames; ++x) {
            const int f = x / w;
            const bool edge = x % w == 0 || y == 0 || x % w == w - 1 || y == h - 1;
            uint16_t c = edge ? 0xFFFF : static_cast<uint16_t>(f == 0 ? colour : (colour >> 1) & 0x7BEF);
            px[static_cast<std::size_t>(y) * w * frames + x] = c == 0 ? 0x0841 : c;
        }
    return test::RawPicture12(w * frames, h, px);
}

}  // namespace

void AppendWidgetPictures(std::vector<test::ArchiveEntry>& menu) {
    const std::vector<test::ArchiveEntry> pictures{
        {"cwugon21", FlatFrames(15, 200, 0x4208)},
        {"cwugon22", FlatFrames(15, 15, 0x07E0, 2)},
        {"cwugon23", FlatFrames(15, 15, 0x07E0, 2)},
        {"cwugon24", FlatFrames(13, 13, 0xFFE0)},
        {"vscrBG", FlatFrames(15, 300, 0xF800)},
        {"vscrBG1", FlatFrames(26, 112, 0xF800)},
        {"scr001", FlatFrames(18, 20, 0x07E0, 2)},
        {"scr002", FlatFrames(18, 20, 0x07E0, 2)},
        {"scr003", FlatFrames(24, 20, 0xFFE0)},
        {"tab001", FlatFrames(56, 20, 0x841F, 2)},
        {"tab002", FlatFrames(56, 20, 0x841F, 2)},
        {"tab003", FlatFrames(56, 20, 0x841F, 2)},
        {"tab004", FlatFrames(56, 20, 0x841F, 2)},
        {"tab001s", FlatFrames(56, 20, 0x841F, 2)},
        {"tab002s", FlatFrames(56, 20, 0x841F, 2)},
        {"tab003s", FlatFrames(56, 20, 0x841F, 2)},
        {"tab004s", FlatFrames(56, 20, 0x841F, 2)},
        {"lote02", FlatFrames(263, 312, 0x2104)},
        {"ash002", FlatFrames(254, 240, 0x3186)},
        {"ash011", FlatFrames(10, 296, 0x4208)},
        {"ash013", FlatFrames(12, 12, 0x07E0, 2)},
        {"ash014", FlatFrames(12, 12, 0x07E0, 2)},
        {"tel006", FlatFrames(10, 10, 0xFFE0)},
        {"vuz001", FlatFrames(140, 199, 0x2945)},
        {"ivt005", FlatFrames(17, 20, 0x07FF, 2)},
        {"crt001", FlatFrames(2, 32, 0xF79E)},
        {"crt002", FlatFrames(2, 32, 0xF79E)},
        // The crafting windows: the category window, its list, the recipe window and the
        // buttons of both (OK, cancel, automatic; the simplified set's names too).
        {"ivt002", FlatFrames(190, 125, 0x6B4D)},
        {"ivt006", FlatFrames(98, 100, 0x7BEF)},
        {"Get003", FlatFrames(400, 360, 0x5ACB)},
        {"ivt003", FlatFrames(48, 20, 0x07E0, 2)},
        {"ivt003s", FlatFrames(48, 20, 0x07E0, 2)},
        {"ivt004", FlatFrames(48, 20, 0xF800, 2)},
        {"ivt004s", FlatFrames(48, 20, 0xF800, 2)},
        {"ato001", FlatFrames(48, 20, 0xFFE0, 2)},
        {"ato001s", FlatFrames(48, 20, 0xFFE0, 2)},
        // The option windows: client options and the internal-force share (the channel
        // window shares "add005" with the lottery).
        {"ash004", FlatFrames(300, 400, 0x3186)},
        {"add003", FlatFrames(238, 200, 0x39E7)},
        // The cross-server campaign windows: backgrounds, the seat bars and boxes, the
        // buttons (both character sets) and the rankings' editor frame.
        {"cser_1", FlatFrames(500, 450, 0x2104)},
        {"cser_2", FlatFrames(15, 27, 0xFFE0)},
        {"cser_3", FlatFrames(430, 330, 0x18C3)},
        {"cser_4", FlatFrames(180, 35, 0x4A69)},
        {"cser_6", FlatFrames(430, 30, 0x4A69)},
        {"cser_7", FlatFrames(18, 18, 0x07FF, 2)},
        {"cser_8", FlatFrames(23, 23, 0x8410)},
        {"cser_9", FlatFrames(95, 32, 0x03E0, 2)},
        {"cser_10", FlatFrames(95, 32, 0x001F, 2)},
        {"cser_11", FlatFrames(95, 32, 0x7800, 2)},
        {"cser_12", FlatFrames(95, 32, 0x7BE0, 2)},
        {"cser_15", FlatFrames(95, 32, 0x03E0, 2)},
        {"cser_16", FlatFrames(95, 32, 0x001F, 2)},
        {"cser_17", FlatFrames(95, 32, 0x7800, 2)},
        {"cser_20", FlatFrames(95, 32, 0x7BE0, 2)},
        // The champion contest's prize box.
        {"child02", FlatFrames(290, 340, 0x4208)},
        {"color_b1", FlatFrames(19, 19, 0x001F)},
        {"color_y2", FlatFrames(19, 19, 0xFFE0)},
        {"wcsel_r", FlatFrames(150, 35, 0x8000)},
        {"wcsel_b", FlatFrames(150, 35, 0x0010)},
        {"wcsel_c", FlatFrames(140, 25, 0x4208)},
        {"ash009", FlatFrames(19, 19, 0x8410)},
        {"ash010", FlatFrames(19, 19, 0x07E0)},
        {"sghost03", FlatFrames(175, 34, 0x2945)},
        // The maze overview (its areas follow below).
        {"maze", FlatFrames(420, 300, 0x2945)},
        // The lottery-character windows.
        {"lottery1", FlatFrames(450, 468, 0x3186)},
        {"lottery2", FlatFrames(11, 11, 0x07E0)},
        {"lottery4", FlatFrames(18, 16, 0xFFE0)},
        {"lottery5", FlatFrames(18, 16, 0xFFE0)},
        {"clrball1", FlatFrames(70, 30, 0x03E0, 2)},
        {"clrball2", FlatFrames(70, 30, 0x03E0, 2)},
        {"clrball3", FlatFrames(500, 399, 0x2104)},
        {"clrball4", FlatFrames(181, 201, 0x4208)},
        {"clrball5", FlatFrames(180, 24, 0x4A69)},
        {"clrball6", FlatFrames(70, 30, 0x001F, 2)},
        {"clrball7", FlatFrames(70, 30, 0x001F, 2)},
    };
    std::vector<test::ArchiveEntry> all = pictures;
    // The 18 maze areas, each its own shade, so the opened ones show over the overview.
    for (int n = 1; n <= 18; ++n)
        all.push_back({"maze_" + std::to_string(n), FlatFrames(56, 86, static_cast<uint16_t>(0x0841 * (n % 30 + 1)))});
    for (const test::ArchiveEntry& p : all) {
        const bool present = std::any_of(menu.begin(), menu.end(), [&p](const test::ArchiveEntry& e) {
            std::string a = e.name, b = p.name;
            for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return a == b;
        });
        if (!present) menu.push_back(p);
    }
}

bool WriteWidgetAnimation(const std::filesystem::path& share, std::string& error) {
    // One small JPEG per frame name of both kinds (and the simplified set's variants): a
    // flat colour that changes with the frame, so the playing can be seen.
    std::vector<test::ArchiveEntry> frames;
    auto frame = [&frames](const char* name, int n) {
        std::vector<uint8_t> bgr(240 * 180 * 3);
        for (std::size_t i = 0; i < bgr.size(); i += 3) {
            bgr[i] = static_cast<uint8_t>(n * 7);
            bgr[i + 1] = static_cast<uint8_t>(255 - n);
            bgr[i + 2] = static_cast<uint8_t>(n * 3);
        }
        frames.emplace_back(name, test::MakeJpegBgr(240, 180, bgr, 40));
    };
    char name[16];
    for (int n = 1; n <= 157; ++n) {
        std::snprintf(name, sizeof name, "T10%03d", n);
        frame(name, n);
    }
    for (int n = 40; n <= 48; ++n) {
        std::snprintf(name, sizeof name, "G100%02d", n);
        frame(name, n);
    }
    for (int n = 1; n <= 239; ++n) {
        std::snprintf(name, sizeof name, "T20%03d", n);
        frame(name, n);
    }
    frame("G20235", 235);
    if (!test::WriteArchive(share / "pic" / "smlanti.mrg", frames)) {
        error = "cannot write pic/smlanti.mrg";
        return false;
    }
    return WriteLightBuildingPictures(share, error);
}

bool WriteLightBuildingPictures(const std::filesystem::path& share, std::string& error) {
    // The scene of the light building: a dark ground with lighter boxes where the four
    // slots and the sixteen candidates lie, a title plate (two halves, one per glyph set),
    // and 144 frames, each a strip of six 80 x 80 cells where a ring grows cell by cell.
    std::vector<test::ArchiveEntry> entries;
    std::vector<uint8_t> ground(800 * 600, 1);
    auto box = [&ground](int x0, int y0) {
        for (int y = y0; y < y0 + 80; ++y)
            for (int x = x0; x < x0 + 80; ++x) ground[static_cast<std::size_t>(y * 800 + x)] = 2;
    };
    for (int i = 1; i <= 4; ++i) box(160 * i - 40, 98);
    for (int i = 1; i <= 8; ++i) {
        box(84 * i - 18, 204);
        box(84 * i - 18, 288);
    }
    entries.emplace_back("cwugon", test::RlePictureEntry(800, 600, {0, 0x10A2, 0x3186}, test::PackRleRows(800, 600, ground)));
    std::vector<uint8_t> title(294 * 120, 1);
    for (std::size_t i = 294 * 60; i < title.size(); ++i) title[i] = 2;
    entries.emplace_back("cwtitle", test::RlePictureEntry(294, 120, {0, 0x8C51, 0x7BEF}, test::PackRleRows(294, 120, title)));
    for (int f = 1; f <= 144; ++f) {
        std::vector<uint8_t> strip(80 * 480, 0);
        for (int c = 0; c < 6; ++c) {
            const int radius = 10 + 5 * c;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 80; ++x) {
                    const int d2 = (x - 40) * (x - 40) + (y - 40) * (y - 40);
                    if (d2 <= radius * radius && d2 >= (radius - 6) * (radius - 6))
                        strip[static_cast<std::size_t>((80 * c + y) * 80 + x)] = 1;
                }
        }
        const uint16_t colour = static_cast<uint16_t>(((f * 37) % 32) << 11 | ((f * 13) % 64) << 5 | ((f * 7) % 32));
        char name[16];
        std::snprintf(name, sizeof name, "L%.2d", f);
        entries.emplace_back(name, test::RlePictureEntry(80, 480, {0, colour == 0 ? uint16_t{0xFFFF} : colour},
                                                         test::PackRleRows(80, 480, strip)));
    }
    if (!test::WriteArchive(share / "pic" / "MavGame4.mrg", entries)) {
        error = "cannot write pic/MavGame4.mrg";
        return false;
    }
    return true;
}

}  // namespace qc::demo
