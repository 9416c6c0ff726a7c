#include "demo_tables.h"

#include <cstdio>
#include <string>

#include "support/picture_writer.h"

namespace qc::demo {

namespace {

constexpr uint16_t kBoardWood = 0xCC68, kBoardLine = 0x2104, kBlackStone = 0x1082, kWhiteStone = 0xFFFF;

std::string BoardPicture(int w, int h, const std::vector<uint8_t>& idx, std::vector<uint16_t> palette) {
    return test::RlePictureEntry(w, h, palette, test::PackRleRows(w, h, idx));
}

// A board of 537 x 487 drawn at (263, 0): lines through the centres of the 21-pixel cells
// at (285 + 21c, 45 + 21r).
std::string GoBoardPicture(uint16_t wood) {
    const int w = 537, h = 487;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 1);
    for (int k = 0; k < 19; ++k) {
        const int x = 22 + 21 * k + 10, y = 45 + 21 * k + 10;
        for (int t = 55; t <= 55 + 18 * 21; ++t) idx[static_cast<size_t>(t * w + x)] = 2;
        for (int t = 32; t <= 32 + 18 * 21; ++t) idx[static_cast<size_t>(y * w + t)] = 2;
    }
    return BoardPicture(w, h, idx, {0x0000, wood, kBoardLine});
}

// Two discs of 19 pixels side by side: the black stone, then the white one.
std::string GoStonesPicture() {
    const int w = 38, h = 19;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cx = x < 19 ? 9 : 28, dx = x - cx, dy = y - 9;
            if (dx * dx + dy * dy <= 81) idx[static_cast<size_t>(y * w + x)] = x < 19 ? 1 : 2;
        }
    return BoardPicture(w, h, idx, {0x0000, kBlackStone, kWhiteStone});
}

std::string FilledPicture(int w, int h, uint16_t fill, uint16_t edge) {
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) idx[static_cast<size_t>(y * w + x)] = 2;
    return BoardPicture(w, h, idx, {0x0000, fill, edge});
}

std::string RingPicture(int size, uint16_t colour) {
    std::vector<uint8_t> idx(static_cast<size_t>(size) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (x < 2 || y < 2 || x >= size - 2 || y >= size - 2) idx[static_cast<size_t>(y * size + x)] = 1;
    return BoardPicture(size, size, idx, {0x0000, colour});
}

}  // namespace

void AppendBoardTablePictures(std::vector<test::ArchiveEntry>& sprites) {
    sprites.push_back({"BWBG1", GoBoardPicture(kBoardWood)});
    sprites.push_back({"BWBG2", GoBoardPicture(0xB5A8)});
    sprites.push_back({"BWChess", GoStonesPicture()});
    sprites.push_back({"BWSel", RingPicture(24, 0xF800)});
    sprites.push_back({"chess5", FilledPicture(86, 122, 0x4208, 0x8410)});
    // The buttons: three 86 x 48 frames side by side (hovered, normal, pressed).
    const std::pair<const char*, uint16_t> buttons[] = {{"chess2", 0x03E0}, {"chess3", 0x7800}, {"BWHand", 0x000F},
                                                        {"BWStop", 0x7BE0}};
    for (const auto& [name, colour] : buttons)
        for (const std::string suffix : {"", "s"})
            sprites.push_back({std::string(name) + suffix, FilledPicture(258, 48, colour, 0xFFFF)});
    // The Chinese chess board, its river label, its pieces (red 1-7, black 8-14) and ring.
    sprites.push_back({"ChessBg", FilledPicture(440, 487, 0xCC68, kBoardLine)});
    sprites.push_back({"chess1", FilledPicture(360, 30, 0xCC68, kBoardLine)});
    for (int p = 1; p <= 14; ++p) {
        char name[24];
        std::snprintf(name, sizeof name, "chess%.3d", p);
        sprites.push_back({name, FilledPicture(44, 48, p <= 7 ? 0xF800 : 0x2104, 0xFFE0)});
    }
    sprites.push_back({"chess015", RingPicture(48, 0x07E0)});
}

}  // namespace qc::demo
