// The real program, headless on the demo data against the scripted test server, the clock
// stepped 20 ms a tick and the draws seeded: the avatar enters the demo map on the
// catching ground, whose event starts the catching game as an event game (effect 26,
// game number 60); a scripted press on the ground parks the catcher under the middle
// column. The figures of the other columns fall past it, so the game is lost at its third
// miss; 3 s later the count goes out checked (152/163: the peer computes the check byte
// from the own id and map and reads back the count the client logged), then the end
// notice 138/19.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/client_run.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string CatchingE2eLogText(const fs::path& logs) {
    std::string all;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(logs, ec)) all += platform::ReadWholeFile(e.path()).value_or("");
    return all;
}

TEST(CatchingEndToEnd, TheCatchingGroundPlaysTheCatchingGameAndSendsTheCheckedCount) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteDemoCopy(dir.path(), error)) << error;
    PlaceClientBinary(dir.path() / "maina" / "qclient");
    // The catching ground covers cells 35-39 by 5-9 of 20 pixels.
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 740 --y 140");
    ASSERT_FALSE(entry.empty());
    PeerProcess peer({"--accept", "--role-id", "4321"},
                     "expect 25 5000\nsend 30 " + entry + "\nexpect 138.19 120000\nwait 300\n");
    // Presses on the ground strip at x 320, from 1 s after the map is ready: the catcher's
    // middle goes there, under the figures of the middle column (x 300).
    std::string input;
    for (int t = 50; t <= 250; t += 50)
        input += std::to_string(t) + " press 320 420\n" + std::to_string(t + 2) + " release 320 420\n";
    ClientRunOptions options;
    options.input = input;
    options.extraEnv = "QCLIENT_INPUT_AFTER=code49 QCLIENT_RANDOM_SEED=60";
    options.keepRunning = true;
    options.dump = "code49+300";
    options.maxTicks = 4000;
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.out;

    // The start notice, the checked count, the end notice, in that order.
    std::vector<std::string> order;
    std::string countBody;
    for (const PeerEvent& r : peer.Records()) {
        if (r.code == 138 && !r.payload.empty()) order.push_back("138/" + std::to_string(uint8_t(r.payload[0])));
        if (r.code == 152 && !r.payload.empty() && uint8_t(r.payload[0]) == 163) {
            order.push_back("152/163");
            if (countBody.empty()) countBody = r.payload;
        }
    }
    ASSERT_GE(order.size(), 3u) << run.out;
    order.resize(3);
    EXPECT_EQ(order, (std::vector<std::string>{"138/15", "152/163", "138/19"})) << run.out;
    ASSERT_EQ(countBody.size(), 4u);

    // The first game's count, which the peer read back under the check byte it computed
    // itself, is the last catch the client logged before that game ended; the game was
    // lost (three misses). (The avatar still stands on the ground afterwards: its event
    // starts the next game, which sends its own count.)
    const std::string logs = CatchingE2eLogText(dir.path() / "maina" / "log");
    const size_t firstEnd = logs.find("mini-game 60 ended: result ");
    ASSERT_NE(firstEnd, std::string::npos) << logs.substr(0, 3000);
    EXPECT_EQ(logs.compare(firstEnd, 28, "mini-game 60 ended: result 0"), 0) << logs.substr(firstEnd, 60);
    int caught = 0;
    const std::string catchLine = "catching game: caught ";
    for (size_t at = logs.find(catchLine); at < firstEnd; at = logs.find(catchLine, at + 1))
        caught = std::atoi(logs.c_str() + at + catchLine.size());
    EXPECT_GE(caught, 1) << "the parked catcher caught nothing";
    int checked = 0;
    for (const PeerEvent& e : peer.Events()) {
        EXPECT_NE(e.event, "catch_count_bad");
        checked += e.event == "catch_count_ok";
    }
    EXPECT_GE(checked, 1) << run.out;
    std::string hex;
    for (unsigned char c : countBody) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    const std::string note = RunPeerTool("arcade_records.py", "catch 4321 0 " + hex);
    EXPECT_NE(note.find("\"count\": " + std::to_string(caught) + ","), std::string::npos)
        << note << " caught " << caught;

    // The game's ground stands in place of the map (the demo's catching background, drawn
    // at (80, 10), away from the falling figures' columns).
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    const FrameRgb ground = FramePixel(*run.frame, 170, 60);
    EXPECT_TRUE(std::abs(ground.r - 120) <= 24 && std::abs(ground.g - 154) <= 24 && std::abs(ground.b - 194) <= 24)
        << int(ground.r) << "," << int(ground.g) << "," << int(ground.b);
}

}  // namespace
}  // namespace qc::test
