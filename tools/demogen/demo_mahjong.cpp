/*
 * Draws the mahjong table's pictures as palette indexes and appends them, run-length packed, to an
 * archive's entry list. Each helper fills an MjCanvas, paints boxes and outlines over it, and lets
 * Entry join the indexes to a palette whose positions give them their colours. Later strokes
 * overwrite earlier ones, so backgrounds go first and edges last. AppendMahjongPictures takes the
 * colours that identify tiles and buttons from DemoMahjong, so a change there reaches both the
 * pictures and the code that looks for them.
 */
#include "demo_mahjong.h"

#include <string>

#include "support/picture_writer.h"

namespace qc::demo {
namespace {

using M = DemoMahjong;

// A w x h picture of palette indexes (0 stays see-through) in the given colours.
struct MjCanvas {
    // The default fill of 1 gives an opaque ground in the palette's second colour; pass 0 to start
    // see-through.
    MjCanvas(int width, int height, uint8_t fill = 1)
        : w(width), h(height), idx(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}
    // Fills from x0, y0 up to but not including x1, y1. Only the right and bottom are clipped to
    // the canvas, so x0 and y0 must not be negative.
    void Box(int x0, int y0, int x1, int y1, uint8_t v) {
        for (int y = y0; y < y1 && y < h; ++y)
            for (int x = x0; x < x1 && x < w; ++x) idx[static_cast<size_t>(y * w + x)] = v;
    }
    // Four one-pixel boxes just inside the given bounds, so neighbouring cells each keep an edge
    // of their own.
    void Frame(int x0, int y0, int x1, int y1, uint8_t v) {
        Box(x0, y0, x1, y0 + 1, v), Box(x0, y1 - 1, x1, y1, v), Box(x0, y0, x0 + 1, y1, v), Box(x1 - 1, y0, x1, y1, v);
    }
    // Needs a palette entry for each index drawn; entry 0 merely holds the see-through place.
    std::string Entry(const std::vector<uint16_t>& palette) const {
        return test::RlePictureEntry(w, h, palette, test::PackRleRows(w, h, idx));
    }
    int w, h;
    std::vector<uint8_t> idx;
};

std::string MjFlat(int w, int h, uint16_t colour) {
    MjCanvas c(w, h);
    c.Frame(0, 0, w, h, 2);
    return c.Entry({0, colour, 0x0841});
}

// A sheet of nine cells of w x h: each a light edge round the suit's colour, with the
// rank as that many dark dots along its foot.
std::string MjSheet(int w, int h, uint16_t colour) {
    MjCanvas c(9 * w, h);
    for (int r = 0; r < 9; ++r) {
        c.Frame(r * w, 0, r * w + w, h, 2);
        // Rank r + 1 gets that many dots, one pixel wide with a one-pixel gap. The ninth dot lies
        // in column 2 + 2 * 8 = 18, which still clears the edge in column 20 of the narrowest
        // cell, 21 wide.
        for (int k = 0; k <= r; ++k) c.Box(r * w + 2 + 2 * k, h - 6, r * w + 3 + 2 * k, h - 4, 3);
    }
    return c.Entry({0, colour, M::kTileEdge, 0x0841});
}

// Two frames side by side: the first in `first`, the second in `second`.
std::string MjTwoFrames(int w, int h, uint16_t first, uint16_t second) {
    MjCanvas c(2 * w, h);
    // Recolours the right half before the outlines are drawn; done afterwards, it would wipe out
    // the second frame's edge.
    c.Box(w, 0, 2 * w, h, 2);
    c.Frame(0, 0, w, h, 3), c.Frame(w, 0, 2 * w, h, 3);
    return c.Entry({0, first, second, 0x0841});
}

// An outline only: what lies under it stays visible.
std::string MjOutline(int w, int h, uint16_t colour) {
    MjCanvas c(w, h, 0);
    // Two nested outlines make a border two pixels thick.
    c.Frame(0, 0, w, h, 1), c.Frame(1, 1, w - 1, h - 1, 1);
    return c.Entry({0, colour});
}

}  // namespace

// Appends without looking for names already present, so call it once per list.
void AppendMahjongPictures(std::vector<test::ArchiveEntry>& entries) {
    entries.emplace_back("mjtable", MjFlat(538, 445, M::kTable));
    // The order must match kButtonOn: win, kong, pong, chow. The larger "eat2", "pen2" and
    // "gang2BG" below pick their colours by the same positions.
    static constexpr const char* kButtons[] = {"hu", "gangBG", "pen", "eat"};
    for (size_t i = 0; i < 4; ++i) entries.emplace_back(kButtons[i], MjTwoFrames(50, 30, M::kButtonOn[i], M::kButtonOff));
    entries.emplace_back("mjleaveBG", MjTwoFrames(50, 30, 0x9CD3, 0x9CD3));
    entries.emplace_back("mjstartBG", MjFlat(50, 30, 0x07E8));
    entries.emplace_back("mjkuang", MjOutline(50, 30, 0xF7BE));
    entries.emplace_back("eat2", MjFlat(60, 40, M::kButtonOn[3]));
    entries.emplace_back("pen2", MjFlat(60, 40, M::kButtonOn[2]));
    entries.emplace_back("gang2BG", MjFlat(60, 40, M::kButtonOn[1]));
    entries.emplace_back("mjform2", MjFlat(138, 199, M::kResultPanel));
    entries.emplace_back("kuangdice", MjOutline(150, 140, 0x8C51));
    entries.emplace_back("mjdiceGB", MjTwoFrames(58, 28, 0xFD20, M::kButtonOff));
    // The traditional-script variants; the start button's active half in its own colour.
    entries.emplace_back("gang", MjTwoFrames(50, 30, M::kButtonOn[1], M::kButtonOff));
    entries.emplace_back("mjleave", MjTwoFrames(50, 30, 0x9CD3, 0x9CD3));
    entries.emplace_back("mjstart", MjFlat(50, 30, 0x07E8));
    entries.emplace_back("gang2", MjFlat(60, 40, M::kButtonOn[1]));
    entries.emplace_back("mjdice", MjTwoFrames(58, 28, M::kStartTraditional, M::kButtonOff));
    {
        MjCanvas dice(6 * 27, 29);
        for (int f = 0; f < 6; ++f) {
            dice.Frame(27 * f, 0, 27 * f + 27, 29, 2);
            // Face f shows f + 1 marks in a row, two pixels wide and three apart. The sixth covers
            // columns 19 and 20 of the 27, clear of the edge.
            for (int k = 0; k <= f; ++k) dice.Box(27 * f + 4 + 3 * k, 13, 27 * f + 6 + 3 * k, 15, 2);
        }
        entries.emplace_back("dice", dice.Entry({0, 0xEF7D, 0x0841}));
    }
    entries.emplace_back("QKOarr", MjFlat(200, 50, 0xFBE0));
    entries.emplace_back("QKBarr", MjFlat(200, 50, 0x7C00));
    entries.emplace_back("LiPai01", MjFlat(21, 32, 0xFEA0));
    entries.emplace_back("LiPai02", MjFlat(28, 24, 0xFEA0));
    // Same order as kSuit, since one index picks both the name and the colour.
    static constexpr const char* kSheets[] = {"won", "sol", "ton", "zei", "wha"};
    for (int pos = 1; pos <= 4; ++pos)
        for (size_t s = 0; s < 5; ++s) {
            // Odd positions get upright tiles of 21 x 32, even ones sideways tiles of 28 x 24.
            // With the position as prefix this gives twenty sheets, "1won" to "4wha".
            const bool upright = pos % 2 == 1;
            entries.emplace_back(std::to_string(pos) + kSheets[s], MjSheet(upright ? 21 : 28, upright ? 32 : 24, M::kSuit[s]));
        }
    entries.emplace_back("1mj", MjFlat(21, 32, 0x8410));
    entries.emplace_back("2mj", MjFlat(12, 24, M::kBack));
    entries.emplace_back("3mj", MjFlat(21, 32, M::kBack));
    entries.emplace_back("4mj", MjFlat(12, 24, M::kBack));
    entries.emplace_back("5mj", MjFlat(21, 32, 0x8410));
    entries.emplace_back("6mj", MjFlat(21, 32, 0x8410));
    entries.emplace_back("7mj", MjFlat(28, 24, M::kBack));
    entries.emplace_back("8mj", MjOutline(26, 26, 0xFFF0));
    entries.emplace_back("9mj", MjOutline(21, 32, 0xFFF0));
    for (int n = 1; n <= 9; ++n) {
        MjCanvas face(52, 26);
        face.Box(26, 0, 52, 26, 1);
        face.Box(8, 9, 11, 12, 2), face.Box(15, 9, 18, 12, 2);  // open eyes in the first frame only
        // Portraits 1 to 4 become "male1" to "male4" and 5 to 9 become "female1" to "female5",
        // while the colour index runs on through both groups.
        const std::string name = n <= 4 ? "male" + std::to_string(n) : "female" + std::to_string(n - 4);
        entries.emplace_back(name, face.Entry({0, M::kPortrait[static_cast<size_t>(n - 1)], 0x0841}));
    }
}

}  // namespace qc::demo
