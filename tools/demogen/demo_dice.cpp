#include "demo_dice.h"

#include <array>
#include <vector>

#include "demo_arcade_games.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

// The table's field rectangles (left, top, right, bottom), to light them on the felt.
constexpr std::array<std::array<int, 4>, 26> kFieldRects{{
    {253, 162, 317, 198}, {322, 162, 386, 198}, {393, 162, 457, 198}, {460, 162, 524, 198}, {248, 202, 313, 241},
    {320, 202, 385, 241}, {395, 202, 460, 241}, {464, 202, 529, 241}, {242, 245, 313, 287}, {316, 245, 387, 287},
    {392, 245, 463, 287}, {466, 245, 537, 287}, {237, 292, 308, 338}, {314, 292, 385, 338}, {392, 292, 463, 338},
    {469, 292, 540, 338}, {150, 342, 221, 390}, {231, 342, 302, 390}, {310, 342, 381, 390}, {393, 342, 464, 390},
    {472, 342, 543, 390}, {553, 342, 624, 390}, {191, 155, 247, 235}, {170, 245, 230, 338}, {539, 182, 607, 242},
    {548, 244, 611, 336},
}};

// Dark green felt; each field a lighter green inside a dark rim.
std::string DiceFelt() {
    constexpr int w = 800, h = 600;
    std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bgr[static_cast<size_t>((y * w + x) * 3)];
            p[0] = 30, p[1] = 90, p[2] = 20;
        }
    for (const auto& r : kFieldRects)
        for (int y = r[1]; y < r[3]; ++y)
            for (int x = r[0]; x < r[2]; ++x) {
                const bool rim = x < r[0] + 2 || x >= r[2] - 2 || y < r[1] + 2 || y >= r[3] - 2;
                uint8_t* p = &bgr[static_cast<size_t>((y * w + x) * 3)];
                p[0] = rim ? 10 : 60, p[1] = rim ? 50 : 150, p[2] = rim ? 10 : 50;
            }
    return test::MakeJpegBgr(w, h, bgr, 80);
}

std::string Sprite(int w, int h, const std::vector<uint16_t>& palette, const std::vector<uint8_t>& idx) {
    return test::RlePictureEntry(w, h, palette, test::PackRleRows(w, h, idx));
}

// A w x h box in `colour` with a two-pixel rim in `rim`.
std::string DiceBox(int w, int h, uint16_t colour, uint16_t rim) {
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 2 || x >= w - 2 || y < 2 || y >= h - 2) idx[static_cast<size_t>(y * w + x)] = 2;
    return Sprite(w, h, {0x0000, colour, rim}, idx);
}

// A face of `scale` times the house table's size: each pixel of the 22 x 22 face a square.
std::string DiceFace(int value, int scale) {
    const int n = DemoDice::kFace * scale;
    std::vector<uint8_t> idx(static_cast<size_t>(n) * n, 1);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t& i = idx[static_cast<size_t>(y * n + x)];
            if (x < scale || y < scale || x >= n - scale || y >= n - scale) i = 3;
            else if (DemoDicePip(value, x / scale, y / scale)) i = 2;
        }
    return Sprite(n, n, {0x0000, DemoDice::kFaceColour, DemoDice::kPipColour, 0x8410}, idx);
}

// The cup: 160 x 140, widening downward, its rim darker; `shift` moves it sideways (the
// shaking frames).
std::string DiceCup(int shift) {
    constexpr int w = 160, h = 140;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const int half = 32 + y * 40 / h;
        for (int x = 80 + shift - half; x < 80 + shift + half; ++x) idx[static_cast<size_t>(y * w + x)] = y >= h - 8 ? 2 : 1;
    }
    return Sprite(w, h, {0x0000, DemoDice::kCupColour, 0x5180}, idx);
}

// An ellipse of w x h in `colour` with a rim in `rim`.
std::string DiceDisc(int w, int h, uint16_t colour, uint16_t rim) {
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    const double rx = w / 2.0, ry = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry, d = dx * dx + dy * dy;
            if (d <= 1.0) idx[static_cast<size_t>(y * w + x)] = d > 0.7 ? 2 : 1;
        }
    return Sprite(w, h, {0x0000, colour, rim}, idx);
}

}  // namespace

bool DemoDicePip(int value, int32_t x, int32_t y) {
    // Pips are 4 x 4 on a 3 x 3 grid: columns and rows 0-2 start at 3, 9 and 15.
    auto cell = [](int32_t v) { return v >= 3 && v < 7 ? 0 : v >= 9 && v < 13 ? 1 : v >= 15 && v < 19 ? 2 : -1; };
    const int cx = cell(x), cy = cell(y);
    if (cx < 0 || cy < 0) return false;
    const bool centre = cx == 1 && cy == 1, corner = cx != 1 && cy != 1;
    const bool falling = corner && cx == cy;  // top left to bottom right
    switch (value) {
        case 1: return centre;
        case 2: return falling;
        case 3: return falling || centre;
        case 4: return corner;
        case 5: return corner || centre;
        case 6: return cx != 1;
        default: return false;
    }
}

bool WriteDemoDice(const fs::path& share, std::string& error) {
    std::error_code ec;
    fs::create_directories(share / "pic", ec);
    const std::string felt = DiceFelt();
    if (!MergeIntoArchive(share / "pic" / "GambleBG.mrg", {{"DiceBG1s", felt}, {"DiceBG", felt}}, error)) return false;

    std::vector<test::ArchiveEntry> sprites;
    for (int v = 1; v <= 6; ++v) sprites.push_back({"Dice" + std::to_string(v), DiceFace(v, 1)});
    sprites.push_back({"Cup", DiceCup(0)});
    static constexpr std::array<int, 6> kShake{-6, -3, 0, 3, 6, 3};
    for (int f = 0; f < 6; ++f) sprites.push_back({"Cup" + std::to_string(f + 1), DiceCup(kShake[static_cast<size_t>(f)])});
    sprites.push_back({"CupBase", DiceDisc(130, 70, 0x6B4D, 0x39E7)});
    // Drawn at a field's centre less (26, 20).
    sprites.push_back({"5o", DiceDisc(52, 40, DemoDice::kChipColour, 0xFC00)});
    // Bet (blue) and repeat (purple), normal darker than pressed, both scripts.
    for (const char* b : {"BtnDice1a", "BtnDice1bs"}) sprites.push_back({b, DiceBox(138, 43, 0x2A9F, 0x0010)});
    for (const char* b : {"BtnDice1b", "BtnDice1as"}) sprites.push_back({b, DiceBox(138, 43, 0x5D1F, 0x0010)});
    for (const char* b : {"BtnDice2a", "BtnDice2bs"}) sprites.push_back({b, DiceBox(138, 43, 0x801F, 0x4008)});
    for (const char* b : {"BtnDice2b", "BtnDice2as"}) sprites.push_back({b, DiceBox(138, 43, 0xC81F, 0x4008)});
    // The leave buttons of this archive are written with the puzzles' pictures.
    if (!MergeIntoArchive(share / "pic" / "Gamble1.mrg", sprites, error)) return false;

    // The team table ("pic\Gamble2.mrg", its felt and throw frames written with the
    // odd-even game's, which shares them): the faces at twice the size, the stake button
    // (orange, normal darker than pressed, both scripts), the three labels and the field
    // behind each number.
    std::vector<test::ArchiveEntry> team;
    for (int v = 1; v <= 6; ++v) team.push_back({std::to_string(v), DiceFace(v, 2)});
    for (const char* b : {"Con1", "Con1s"}) team.push_back({b, DiceBox(138, 43, 0xC300, 0x6180)});
    for (const char* b : {"Con2", "Con2s"}) team.push_back({b, DiceBox(138, 43, 0xFD20, 0x6180)});
    for (const char* l : {"Bet", "Bets", "Total", "Totals", "Money", "Moneys"})
        team.push_back({l, DiceBox(120, 28, DemoDice::kLabelColour, 0x0000)});
    team.push_back({"Space", DiceBox(140, 40, DemoDice::kSpaceColour, 0x8410)});
    return MergeIntoArchive(share / "pic" / "Gamble2.mrg", team, error);
}

}  // namespace qc::demo
