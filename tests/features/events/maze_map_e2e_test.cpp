// The real program, headless on the demo data against the scripted test server: the maze
// event has opened areas 6, 7 and 18 (169/98); a press on the maze map in the bag shows
// the overview with those three areas' pictures at their places, and the next click puts
// it away.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class MazeMapEndToEnd : public DemoClientTest {};

TEST_F(MazeMapEndToEnd, TheMazeMapInTheBagShowsTheOpenedAreas) {
    const std::string entry = RunPeerTool("item_records.py", "entry maze-map");
    ASSERT_FALSE(entry.empty());
    // From the opened areas' arrival (169/98): at 10 and 16 the inventory and its tab 3;
    // at 22 a press on bag slot 0 (the maze map); at 40 a click anywhere puts the map away.
    const std::string input = "10 click 770 150\n16 click 348 179\n22 click 249 210\n40 click 700 560\n";
    const PngImage last = RunDemo("expect 25 5000\nsend 30 " + entry + "\nwait 100\nsend 169 62060712\nwait 200\n", input,
                                  "code169.98+50", 720, "QCLIENT_INPUT_AFTER=code169.98", {30}, "code169.98");
    ASSERT_EQ(steps_.count(30), 1u);
    // The map stands at (200, 100); area n's 56 x 86 picture (the demo's shade 0x0841 x
    // (n + 1)) at (-8 + 60 c, 30 + 90 r) with r = (n - 1) / 6, c = n - 6 r.
    struct Area {
        int n;
        bool open;
    };
    for (const Area a : {Area{6, true}, Area{7, true}, Area{18, true}, Area{1, false}, Area{12, false}}) {
        const int r = (a.n - 1) / 6, c = a.n - 6 * r;
        const int x = 200 - 8 + 60 * c + 28, y = 100 + 30 + 90 * r + 43;
        EXPECT_EQ(Rgb565At(steps_[30], x, y), a.open ? 0x0841 * (a.n + 1) : 0x2945) << a.n;
    }
    // Put away: the ground shows there again.
    EXPECT_NE(Rgb565At(last, 580, 173), 0x0841 * 7);
}

}  // namespace
}  // namespace qc::test
