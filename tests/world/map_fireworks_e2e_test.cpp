// The real program, headless on the demo data against the scripted test server: a right
// click on the sky fireworks (item 58424) in the inventory bursts at the mouse and plays
// the map's short show (counter 70: five steps at the five show points, about 1.3 s); 99
// frames after the last show burst the map shows no firework any more.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class MapFireworksEndToEnd : public DemoClientTest {};

// The demo sparks' colours by burst kind 1-5, full and dimmed (the last frame of a sheet).
constexpr std::array<uint16_t, 10> kFireColours = {0xF800, 0x07E0, 0x041F, 0xFFE0, 0xF81F,
                                                   0x7800, 0x03E0, 0x020F, 0x7BE0, 0x780F};

// How many pixels of the map area (above the control bar) show colour `c`.
int Count(const PngImage& f, uint16_t c) {
    int n = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 800; ++x) n += Rgb565At(f, x, y) == c;
    return n;
}

TEST_F(MapFireworksEndToEnd, SkyFireworksPlayTheShortShowAndLeaveTheMapClean) {
    const std::string entry = RunPeerTool("item_records.py", "entry sky-fireworks");
    ASSERT_FALSE(entry.empty());
    // In ticks from the game entry: at 598 the map before anything opens. 600/606: the
    // inventory and its tab 3; 612: a right click on bag slot 0 (the fireworks), which
    // hides the inventory. The show launches for five counter steps of more than 300 ms
    // (about 80 frames) and its last bursts burn 99 frames: by tick 800 the map is clean.
    const std::string input = "600 click 770 150\n606 click 348 179\n612 rclick 240 200\n";
    const PngImage clean = RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", input, 800, 820, "", {598, 640, 680});
    ASSERT_EQ(clean.width, 800u);
    ASSERT_EQ(steps_.count(598), 1u);
    ASSERT_EQ(steps_.count(640), 1u);
    ASSERT_EQ(steps_.count(680), 1u);
    const PngImage& before = steps_[598];
    const PngImage& show = steps_[640];
    // The show point follows the counter, which steps at once and then every 16 frames:
    // at tick 640 the bursts of points 0-2 burn (kinds 5, 2 and 3: the first only one),
    // at tick 680 those of points 3 and 4 (kinds 1 and 4).
    EXPECT_GT(Count(show, 0xF81F), Count(before, 0xF81F) + 20) << "kind 5";
    EXPECT_GT(Count(show, 0x07E0), Count(before, 0x07E0) + 40) << "kind 2";
    EXPECT_GT(Count(show, 0x041F), Count(before, 0x041F) + 40) << "kind 3";
    // Kind 4 comes last: no yellow burst yet. The map's own yellow moves by a few dozen
    // pixels between runs (a stroller passing over a yellow spot), so the check is against
    // the yellow the kind-4 burst adds by tick 680: far less of it may show at 640.
    const PngImage& late = steps_[680];
    const int yellowBefore = Count(before, 0xFFE0);
    const int yellowLate = Count(late, 0xFFE0) - yellowBefore;
    EXPECT_LT(std::abs(Count(show, 0xFFE0) - yellowBefore), yellowLate / 3)
        << "kind 4 comes last; the burst adds " << yellowLate;
    // The burst at the mouse (kind 2 around (240, 200)).
    int mouseGreen = 0, mouseGreenBefore = 0;
    for (int y = 100; y < 300; ++y)
        for (int x = 140; x < 340; ++x) {
            mouseGreen += Rgb565At(show, x, y) == 0x07E0;
            mouseGreenBefore += Rgb565At(before, x, y) == 0x07E0;
        }
    EXPECT_GT(mouseGreen, mouseGreenBefore + 10);
    EXPECT_GT(Count(late, 0xF800), Count(before, 0xF800) + 40) << "kind 1";
    EXPECT_GT(Count(late, 0xFFE0), Count(before, 0xFFE0) + 40) << "kind 4";
    // Clean: no particle colour beyond what the map showed before.
    for (uint16_t c : kFireColours) EXPECT_EQ(Count(clean, c), Count(before, c)) << std::hex << c;
}

}  // namespace
}  // namespace qc::test
