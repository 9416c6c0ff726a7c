/*
 * Paints the menu pictures of the lottery, slot machine, poke board and treasure box as 16-bit
 * pixels in memory and adds them to an archive's entry list. AppendLotteryPictures builds the
 * complete set first through the two drawing helpers, then moves across those whose names the list
 * lacks, so an entry put there earlier wins. A zero pixel is the transparent key, so visible
 * colours must stay off zero. LotteryDemoBallColour is public so that a caller can work out what
 * the ball strip shows without decoding it.
 */
#include "demo_lottery.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "support/picture_writer.h"
#include "support/scene_writers.h"

namespace qc::demo {

namespace {

// `frames` flat frames of w x h side by side with a light edge; frame 1 darker.
std::string LotteryFrames(int w, int h, uint16_t colour, int frames = 1) {
    std::vector<uint16_t> px(static_cast<std::size_t>(w) * frames * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * frames; ++x) {
            const int f = x / w;
            const bool edge = x % w == 0 || y == 0 || x % w == w - 1 || y == h - 1;
            // Halves the three 5-6-5 channels at once: the mask clears the bits that the shift
            // carries into the next channel. 0xB800 shifts to 0x5C00 and is masked to 0x5800, half
            // the red with no stray green. Frames after the second get the same dark shade.
            const uint16_t c = edge ? 0xC618 : static_cast<uint16_t>(f == 0 ? colour : (colour >> 1) & 0x7BEF);
            // A shade that comes out as zero would turn see-through, so near-black takes its
            // place.
            px[static_cast<std::size_t>(y) * w * frames + x] = c == 0 ? 0x0841 : c;
        }
    return test::RawPicture12(w * frames, h, px);
}

// 50 balls of 25 x 24 side by side: a disk of the ball's colour on the transparent key,
// with a light mark in its middle row as wide as the number's tens and units.
std::string LotteryBallStrip() {
    constexpr int kW = 25 * 50, kH = 24;
    std::vector<uint16_t> px(static_cast<std::size_t>(kW) * kH, 0);
    for (int v = 0; v < 50; ++v)
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < 25; ++x) {
                // Doubled coordinates keep the centre in integers: it lies at x = 12, y = 11.5,
                // and 23 here means a radius of 11.5 pixels.
                const int dx = 2 * x - 24, dy = 2 * y - 23;
                if (dx * dx + dy * dy > 23 * 23) continue;
                uint16_t c = LotteryDemoBallColour(v);
                // The added 1 keeps a zero digit visible. Ball 37 gets 4 pixels here, x 6 to 9,
                // and 8 pixels in the units mark below. Tens reach 4 at most, so this mark ends at
                // x = 10 and the centre pixel at x = 12 keeps the ball's colour.
                if (v > 0 && (y == 11 || y == 12) && x >= 6 && x < 6 + v / 10 + 1) c = 0xFFFF;
                if (v > 0 && (y == 14 || y == 15) && x >= 6 && x < 6 + v % 10 + 1) c = 0xFFFF;
                px[static_cast<std::size_t>(y) * kW + v * 25 + x] = c;
            }
    return test::RawPicture12(kW, kH, px);
}

// Ignores the case of ASCII letters. The size test has to come first, because std::equal reads as
// many characters of b as a has; the casts are needed because tolower is undefined for negative
// char values.
bool LotterySameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Expects v >= 0, since a negative remainder would index before the array. Ball 1 is blue, 2 green
// and 3 red; cell 0 is answered first, or it would come out red.
uint16_t LotteryDemoBallColour(int v) {
    if (v == 0) return 0x8410;
    // Red, blue and green balls in turn, as the draw's colours go.
    static const uint16_t kColours[3] = {0xC000, 0x0018, 0x0600};
    return kColours[v % 3];
}

void AppendLotteryPictures(std::vector<test::ArchiveEntry>& menu) {
    std::vector<test::ArchiveEntry> pictures{
        {"lote06", LotteryFrames(570, 449, 0x4A69)}, {"lote03", LotteryFrames(100, 20, 0x2104)},
        {"lote01", LotteryFrames(86, 30, 0x6B4D, 2)}, {"lote_k1", LotteryBallStrip()},
        {"lote02", LotteryFrames(263, 312, 0x31A6)},  {"add005", LotteryFrames(238, 210, 0x39E7)},
        {"cls002", LotteryFrames(16, 16, 0xD000, 2)},
    };
    const char* const buttons[4] = {"lote13", "lote14", "lote15", "lote16"};
    const uint16_t colours[4] = {0x7BC0, 0xB800, 0x03D0, 0x0400};
    for (int i = 0; i < 4; ++i) {
        pictures.emplace_back(buttons[i], LotteryFrames(86, 30, colours[i], 2));
        // The "s" name carries the same picture as the plain one, so both lookups succeed and look
        // alike.
        pictures.emplace_back(std::string(buttons[i]) + "s", LotteryFrames(86, 30, colours[i], 2));
    }
    // The prize-claim window, the draw announcement, the slot machines, the poke board,
    // the treasure box and the box picture: flat frames at their sizes, the strips with
    // their frames.
    const struct {
        const char* name;
        int w, h;
        uint16_t colour;
        // Cells side by side; w is the width of one cell, so "lote07" becomes 10 x 84 = 840 pixels
        // wide.
        int frames;
    } more[] = {
        {"lote04", 317, 449, 0x4A69, 1},  {"lote07", 84, 63, 0x8A22, 10},   {"lote08", 37, 24, 0xFD20, 1},
        {"lote09", 35, 35, 0xFD20, 8},    {"lote10", 199, 172, 0x3A8C, 1},  {"lote11", 86, 30, 0x6B4D, 2},
        {"lote11s", 86, 30, 0x6B4D, 2},   {"lote12", 86, 30, 0x7BC0, 2},    {"lote12s", 86, 30, 0x7BC0, 2},
        {"LabaForm", 522, 480, 0x4208, 1}, {"LabaB1", 92, 41, 0x03D0, 2},   {"LabaB2", 92, 41, 0x7800, 2},
        {"LabaB3", 92, 41, 0x001F, 2},    {"LabaB4", 40, 40, 0xB800, 1},    {"LabaB5", 64, 64, 0xFFE0, 1},
        {"LabaB6", 100, 49, 0xFD20, 1},   {"LabaB8", 120, 60, 0x52AA, 1},   {"Lab1", 56, 56, 0xFFE0, 1},
        {"Lab58181", 56, 56, 0x07FF, 1},  {"Lab34130", 56, 56, 0xF81F, 1},
        {"m10_001", 720, 600, 0x2945, 1}, {"m10_017", 720, 600, 0x4129, 1},
        {"m10_015", 120, 120, 0xFFE0, 1}, {"m10_016", 166, 139, 0x8A22, 2}, {"trbox01", 166, 139, 0x8A22, 1},
        {"trbox02", 166, 139, 0xFD20, 1}, {"flw001", 200, 100, 0x3186, 1},  {"flw002", 48, 20, 0x03D0, 1},
        {"flw002s", 48, 20, 0x03D0, 1},   {"flw003", 48, 20, 0xB800, 1},    {"flw003s", 48, 20, 0xB800, 1},
        // The poke board and the online slot machine.
        {"HaPoke1", 680, 520, 0x2A0A, 1}, {"HaPoke2", 560, 50, 0x6B4D, 1},  {"HaPoke2s", 560, 50, 0x6B4D, 1},
        {"HaPoke6", 54, 38, 0xF81F, 1},   {"HaPoke6s", 54, 38, 0xF81F, 1},  {"trbox03", 313, 264, 0x31A6, 1},
        {"trbox04", 24, 24, 0xB800, 1},   {"trbox05", 38, 38, 0xFFE0, 1},   {"trbox06", 70, 30, 0x528A, 1},
        {"trbox07", 70, 30, 0x07E0, 2},
    };
    for (const auto& m : more) pictures.emplace_back(m.name, LotteryFrames(m.w, m.h, m.colour, m.frames));
    for (int i = 3; i <= 14; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "m10_%03d", i);
        // 0x1082 adds 2, 4 and 2 to red, green and blue, so each step is a lighter grey. At i = 14
        // it gives 0xE71C, still without a carry between channels; 15 is the last factor that
        // fits.
        pictures.emplace_back(name, LotteryFrames(108, 34, static_cast<uint16_t>(0x1082 * i), 2));
    }
    for (test::ArchiveEntry& p : pictures) {
        // Searches the list as it grows, so a name repeated within the set above would also be
        // added just once, with its first picture.
        const bool held = std::any_of(menu.begin(), menu.end(),
                                      [&](const test::ArchiveEntry& e) { return LotterySameName(e.name, p.name); });
        if (!held) menu.push_back(std::move(p));
    }
}

std::string LotteryDemoEffect() { return test::ParamEffect(19, 99); }

}  // namespace qc::demo
