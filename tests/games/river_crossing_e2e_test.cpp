// The real program, headless on the demo data against the scripted test server, the clock
// stepped 20 ms a tick: the avatar enters the demo map at the ferry, whose event starts the
// river crossing (effect 26, game number 31); scripted clicks, timed from the map-ready
// record, play a solution found over the game's rules; 6 s after "闯关成功" the peer
// receives the leave pair (152/190, 152/22) and then the end notice 138/19, and the end
// hands result 1 to the event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "games/board/river_solution.h"
#include "platform/files.h"
#include "support/client_run.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string RiverE2eLogText(const fs::path& logs) {
    std::string all;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(logs, ec)) all += platform::ReadWholeFile(e.path()).value_or("");
    return all;
}

TEST(RiverCrossingEndToEnd, TheFerryEventPlaysTheRiverCrossingAndLeavesItsTable) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteDemoCopy(dir.path(), error)) << error;
    PlaceClientBinary(dir.path() / "maina" / "qclient");
    // The ferry covers cells 30-34 by 5-9 of 20 pixels.
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 640 --y 140");
    ASSERT_FALSE(entry.empty());
    PeerProcess peer({"--accept", "--role-id", "4321"},
                     "expect 25 5000\nsend 30 " + entry + "\nexpect 138.19 200000\nwait 300\n");
    Tzil_PassRiver probe;
    const std::vector<RiverClick> clicks = RiverClicks(SolveRiver(probe));
    ASSERT_FALSE(clicks.empty());
    // The clicks begin 2 s after the map is ready, when the game has started.
    std::string input;
    for (const RiverClick& c : clicks) {
        const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
        input += std::to_string(100 + c.tick) + " press " + at + "\n";
        input += std::to_string(100 + c.tick + 2) + " release " + at + "\n";
    }
    // The demo's games tour (scripts/run-demo --games) plays the same clicks from its
    // input file; QCLIENT_WRITE_DEMO_GAMES_INPUT=1 writes the file anew.
    const fs::path demoInput = SourceDir() / "tests" / "peer" / "demo-games-input";
    const std::string header =
        "# The river crossing's solution as clicks (scripts/run-demo --games plays it from the\n"
        "# map-ready record, 49): written by the river end-to-end test, which checks it.\n";
    if (const char* w = std::getenv("QCLIENT_WRITE_DEMO_GAMES_INPUT"); w != nullptr && *w == '1')
        platform::WriteFileReplacing(demoInput, header + input);
    EXPECT_EQ(platform::ReadWholeFile(demoInput).value_or(""), header + input)
        << "tests/peer/demo-games-input is not the solver's clicks";
    ClientRunOptions options;
    options.input = input;
    options.extraEnv = "QCLIENT_INPUT_AFTER=code49";
    options.keepRunning = true;
    // A frame while "闯关成功" shows, 2 s after the last crossing's clicks.
    options.dump = "code49+" + std::to_string(100 + clicks.back().tick + 100);
    options.maxTicks = 1500 + clicks.back().tick + 600;
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.out;

    // The start notice, then, once the game is over, the leave pair and the end notice.
    std::vector<std::string> order;
    for (const PeerEvent& r : peer.Records()) {
        if (r.code == 138 && !r.payload.empty()) order.push_back("138/" + std::to_string(uint8_t(r.payload[0])));
        if (r.code == 152 && r.payload.size() == 3)
            order.push_back("152/" + std::to_string(uint8_t(r.payload[0])) + " " + std::to_string(uint8_t(r.payload[1])) +
                            " " + std::to_string(uint8_t(r.payload[2])));
    }
    // (The avatar still stands at the ferry afterwards: its event may start the next game.)
    ASSERT_GE(order.size(), 4u) << run.out;
    order.resize(4);
    EXPECT_EQ(order, (std::vector<std::string>{"138/15", "152/190 0 3", "152/22 5 0", "138/19"})) << run.out;
    // The game's river stands in place of the map: the water band of the demo's river.
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    const FrameRgb water = FramePixel(*run.frame, 760, 330);
    EXPECT_TRUE(std::abs(water.r - 60) <= 24 && std::abs(water.g - 150) <= 24 && std::abs(water.b - 220) <= 24)
        << int(water.r) << "," << int(water.g) << "," << int(water.b);
    const std::string logs = RiverE2eLogText(dir.path() / "maina" / "log");
    EXPECT_NE(logs.find("mini-game 31 ended: result 1"), std::string::npos) << logs.substr(0, 3000);
}

}  // namespace
}  // namespace qc::test
