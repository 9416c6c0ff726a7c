// The real program, headless on the demo data against the scripted test server: Ctrl+M
// on the demo's tile map opens the world map and asks for its markers (122, no further
// bytes); after the server's 149 the blink frames show the own marker ("inf005", red in
// the demo) at the fixed point of map 9001 and the server's markers ("inf006", white) at
// their tile-rule points; a key closes the map again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

constexpr uint16_t kOwnMarker = 0xF800;
constexpr uint16_t kServerMarker = 0xFFFF;
constexpr uint16_t kCentrePage = 0x2986;  // "Map031", the page at world (0, 0)

int MapCountColour(const PngImage& f, int left, int top, int right, int bottom, uint16_t colour) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += Rgb565At(f, x, y) == colour;
    return n;
}

class WorldMapEndToEnd : public DemoClientTest {};

TEST_F(WorldMapEndToEnd, CtrlMAsksForMarkersAndShowsThemOnBlinkFrames) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300");
    ASSERT_FALSE(entry.empty());
    // Map 1000 at (0, 0) is world (395, -6): only its lower six rows show on page (0, 0);
    // at (3200, 3200) it is world (495, 94).
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nexpect 122 60000\nmapmarker 1000:0:0 1000:3200:3200\n";
    const std::string input = "600 key ctrl+M\n700 key SPACE\n";
    const PngImage f = RunDemo(script, input, "720", 730, "", {640, 641});
    ASSERT_EQ(f.width, 800u);
    ASSERT_EQ(Sent(122), std::vector<std::string>{""}) << out_;
    ASSERT_EQ(steps_.count(640), 1u);
    ASSERT_EQ(steps_.count(641), 1u);
    // One of two frames in a row is a blink frame; the other shows the map without them.
    const bool firstBlinks = MapCountColour(steps_.at(640), 345, 444, 357, 456, kOwnMarker) == 144;
    const PngImage& on = steps_.at(firstBlinks ? 640 : 641);
    const PngImage& off = steps_.at(firstBlinks ? 641 : 640);
    // The own marker: map 9001 puts it at world (345, 444), the page origin is (0, 0).
    EXPECT_EQ(MapCountColour(on, 345, 444, 357, 456, kOwnMarker), 144);
    EXPECT_EQ(MapCountColour(on, 495, 94, 507, 106, kServerMarker), 144);
    EXPECT_EQ(MapCountColour(on, 395, 0, 407, 6, kServerMarker), 72);
    EXPECT_EQ(MapCountColour(off, 345, 444, 357, 456, kOwnMarker), 0);
    EXPECT_EQ(MapCountColour(off, 495, 94, 507, 106, kServerMarker), 0);
    EXPECT_EQ(MapCountColour(off, 495, 94, 507, 106, kCentrePage), 144);
    // The key closed it: the page no longer covers the screen.
    EXPECT_LT(MapCountColour(f, 300, 100, 500, 300, kCentrePage), 200 * 200 / 2);
}

}  // namespace
}  // namespace qc::test
