// The real program, headless on the demo data against the scripted test server, the clock
// stepped 20 ms a tick: the server gives the avatar a pet shark (172/14) and moves it into
// the demo map's race hall, whose NPC service asks for the rooms (159/19); the server
// lists two (172/23) and scripted clicks open a room at empty table 3 for three players
// with a money stake of 500. The server shows the room (172/29), starts a race of two
// (172/28: the countdown lanes), moves it on (172/32: the own distance) and ends it
// (172/33: both finishers and the prize line); 7 s later the race is over.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/client_run.h"
#include "support/coded_font.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

// How many pixels of `colour` the frame shows within [x0, x1) x [y0, y1).
int SharkE2eCount(const PngImage& frame, uint16_t colour, int x0, int y0, int x1, int y1) {
    const FrameRgb want = FrameColour(colour);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += FramePixel(frame, x, y) == want ? 1 : 0;
    return n;
}

TEST(SharkRaceEndToEnd, TheRaceHallOpensARoomAndTheServerRacesIt) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteDemoCopy(dir.path(), error)) << error;
    // The coded font inks every glyph, so the race's texts leave their colour on the screen
    // and the status line can be read.
    WriteCodedFont(dir.path() / "share");
    PlaceClientBinary(dir.path() / "maina" / "qclient");
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 460 --y 300 --id 1001 --value Money=5000");
    ASSERT_FALSE(entry.empty());
    // The race hall covers cells 45-49 by 5-9 of 20 pixels.
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 2000\n"
                               "sharkrecord 3001 Fin 50 2\n"
                               "entermap 0 950 150 4\n"
                               "expect 159.19 60000\n"
                               "sharkrooms 1:1:20:2:2:0:0 2:0:21:1:2:2:100\n"
                               "expect 159.21 60000\n"
                               "sharkroom 3 3 1 500 1001:Fin:3:1:1 20:Jaw:5:2:1\n"
                               "wait 500\n"
                               "sharkrace 1 2 3 1:1001:2:30 2:20:4:28\n"
                               "wait 1500\n"
                               "sharkpositions 1001:30:1:0 20:28:1:0\n"
                               "wait 1500\n"
                               "sharkresult 1001:4:1 20:5:3\n"
                               "wait 20000\n";
    PeerProcess peer({"--accept", "--role-id", "1001"}, script);
    // From the room list: first the log button hides the second message log, whose clock
    // panel would otherwise cover the end of the race's status line (before the room is
    // asked for, so that it does not wait on how soon the server races); then table 3's
    // row, the join button, limit 3, money (the choice's line 1), stake 500.
    const std::string input =
        "10 click 770 444\n"
        "20 click 250 205\n"
        "40 click 366 385\n"
        "60 type 3\n"
        "70 key RETURN\n"
        "90 click 397 270\n"
        "110 type 500\n"
        "120 key RETURN\n";
    ClientRunOptions options;
    options.input = input;
    options.extraEnv = "QCLIENT_INPUT_AFTER=code172.23";
    options.anchoredSteps = {{"code172.28", 20}, {"code172.32", 10}, {"code172.33", 30}};
    // The end comes 7 s (350 ticks) after the result.
    options.dump = "code172.33+400";
    options.maxTicks = 30000;
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.out;

    std::vector<std::string> requests;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 159 && !r.payload.empty() && uint8_t(r.payload[0]) >= 0x08 && uint8_t(r.payload[0]) <= 0x1D)
            requests.push_back(r.payload);
    // The hall's request, the new room; neither the list nor the room said goodbye when the
    // race took them.
    EXPECT_EQ(requests, (std::vector<std::string>{std::string("\x13", 1),
                                                  std::string("\x15\x03\x00\x03\x01\xF4\x01\x00\x00", 9)}))
        << run.out;

    // The countdown: the own (blue) shark in lane 1 at y 168, Ann's (red) in lane 2 at 258.
    ASSERT_EQ(run.steps.count(20), 1u) << run.out;
    const PngImage& lanes = run.steps.at(20);
    EXPECT_EQ(FramePixel(lanes, 640, 190), FrameColour(0x001F));
    EXPECT_EQ(FramePixel(lanes, 640, 280), FrameColour(0xF800));
    EXPECT_NE(FramePixel(lanes, 640, 240), FrameColour(0x001F));
    // Racing: the status line in red under the water; both sharks in segment 1 at progress
    // 0 share first place, 3000 to go rounded up to the next 500.
    ASSERT_EQ(run.steps.count(10), 1u) << run.out;
    EXPECT_EQ(FindShownLargeText(run.steps.at(10), "目前名次：第一名  距离终点：3500", 0xF800, 200, 410, 220, 430),
              std::make_pair(208, 420))
        << run.out;
    // The result: lines 0 and 1 (both finishers), line 2 empty, the prize line 3.
    ASSERT_EQ(run.steps.count(30), 1u) << run.out;
    const PngImage& result = run.steps.at(30);
    for (int line : {0, 1, 3}) EXPECT_GT(SharkE2eCount(result, 0x07FF, 164, 90 + 30 * line, 700, 110 + 30 * line), 20) << line;
    EXPECT_EQ(SharkE2eCount(result, 0x07FF, 164, 150, 700, 170), 0);

    // (The run's output holds the program's log.)
    EXPECT_NE(run.out.find("mini-game 59 ended"), std::string::npos) << run.out.substr(0, 3000);
}

}  // namespace
}  // namespace qc::test
