// The real program, headless on the demo data against the scripted test server: a left
// click on the demo map walks the own avatar there. The click goes out as exactly one walk
// request, which the peer checks against its catalogue (layout, check byte), and after
// enough ticks the avatar's figure stands at the clicked point.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "demo_data.h"
#include "support/demo_client_fixture.h"
#include "world_figures.h"

namespace qc::test {
namespace {

// The avatar starts at (0, 0) of the demo tile map with figure A (red), so the view stays
// at the map's top-left corner and map points are screen points.
std::string WalkScript() {
    const std::string entry =
        RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0 --value Attr230=2 --value Attr231=2");
    return "expect 25 5000\nsend 30 " + entry + "\nexpect 6 20000\nwait 2000\n";
}

uint16_t Le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

class WalkEndToEnd : public DemoClientTest {};

TEST_F(WalkEndToEnd, AClickOnTheMapSendsOneWalkRequestAndTheAvatarStandsThere) {
    constexpr int kClickTick = 600;
    // The click, 600 ticks after the game entry, lands 240, 180 on the map (an even sum,
    // so unchanged).
    const PngImage f = RunFromEntry(WalkScript(), std::to_string(kClickTick) + " click 240 180\n", kClickTick + 400,
                                    kClickTick + 420);
    ASSERT_EQ(f.width, 800u) << out_;
    const std::vector<std::string> moves = Sent(6);
    ASSERT_EQ(moves.size(), 1u) << out_;
    const std::string& m = moves[0];
    // from x, from y, to x, to y, distance (uint16 each), then the check byte.
    ASSERT_EQ(m.size(), 11u);
    EXPECT_EQ(Le16(m, 0), 0);
    EXPECT_EQ(Le16(m, 2), 0);
    EXPECT_EQ(Le16(m, 4), 240);
    EXPECT_EQ(Le16(m, 6), 180);
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
    EXPECT_EQ(EventCount("catalogue_unknown"), 0u);
    // The red figure (drawn at three-quarter size) stands on the target: its red robe
    // spans 10 pixels left to 8 right of the target's x, from 56 to 21 pixels above the
    // foot point; just outside that box, and well away from the figure, nothing is red.
    const uint16_t red = EntryNightLit(demo::kDemoFigureA.colour);  // under the entry's night light
    for (const auto& [x, y] : {std::pair{240, 140}, {230, 136}, {248, 159}, {240, 124}})
        EXPECT_EQ(Rgb565At(f, x, y), red) << x << "," << y;
    for (const auto& [x, y] : {std::pair{229, 136}, {249, 159}, {240, 160}, {240, 123}, {240, 170}, {222, 140},
                               {257, 140}, {240, 104}})
        EXPECT_NE(Rgb565At(f, x, y), red) << x << "," << y;
}

// The server's death record puts the own avatar where the server says and stops it: the
// stop goes out as one position report with that point and the avatar's facing.
TEST_F(WalkEndToEnd, AnAvatarThatStopsReportsWhereItStands) {
    const std::string entry = RunPeerTool(
        "ground_records.py", "entry --map 9001 --x 0 --y 0 --id 4321 --value Attr230=2 --value Attr231=2");
    const std::string died = RunPeerTool("ground_records.py", "died --map 9001 --x 200 --y 120 --id 4321");
    const std::string script =
        "expect 25 5000\nsend 30 " + entry + "\nwait 500\nsend 29 " + died + "\nexpect 7.1 20000\nwait 500\n";
    // The run ends 870 ticks after the death record (29).
    RunDemo(script, "", "code29+870", 3000, "QCLIENT_EXIT_AFTER_DUMP=1");
    std::vector<std::string> reports;
    for (const std::string& m : Sent(7))
        if (!m.empty() && m[0] == 1) reports.push_back(m);
    ASSERT_EQ(reports.size(), 1u) << out_;
    // sub-code, x, y (uint16 each), facing, then the check byte.
    ASSERT_EQ(reports[0].size(), 7u);
    EXPECT_EQ(Le16(reports[0], 1), 200);
    EXPECT_EQ(Le16(reports[0], 3), 120);
    EXPECT_EQ(static_cast<uint8_t>(reports[0][5]), 4);
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
}

}  // namespace
}  // namespace qc::test
