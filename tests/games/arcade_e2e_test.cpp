// The real program, headless on the demo data against the scripted test server, the clock
// stepped 20 ms a tick: the avatar stands in the demo's pond area, whose event starts the
// practice catch-fish game (effect 18, kind 11); the start notices go out and the game's
// picture replaces the map; scripted presses charge and throw the net over the pond;
// when the game ends (63 s of its clock later) the peer receives the practice report
// (10, c + 3r) with the counts the client logged and a check byte the peer computes
// itself, then the window notice with option 1 (a practice game sends no end notice, nor
// 138/19).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demo_data.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/client_run.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string ArcadeE2eLogText(const fs::path& logs) {
    std::string all;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(logs, ec)) all += platform::ReadWholeFile(e.path()).value_or("");
    return all;
}

bool ArcadeE2eNear(FrameRgb a, int r, int g, int b) {
    return std::abs(a.r - r) <= 24 && std::abs(a.g - g) <= 24 && std::abs(a.b - b) <= 24;
}

// The throws are timed from the game's start: the peer's records reach the stepped client
// at a tick that depends on real time, so throws timed from the run's start met another
// game on a loaded machine.
TEST(ArcadeEndToEnd, ThePondEventPlaysCatchFishAndReportsTheCatches) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    // The avatar enters the demo map inside the pond area (cell 25, 5 of 20 pixels).
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 540 --y 140");
    ASSERT_FALSE(entry.empty());
    // The peer holds the map-ready back: the client gives up waiting after 20 s, and the
    // game starts then. Once the report came (the game's end sends it and the window notice
    // in one tick) the peer sends the game clock (51), and the run ends 20 ticks after it:
    // the end waits for the game's, and the bounds (the expect's wall time, the client's
    // tick limit) lie far beyond it.
    const std::string script = "expect 25 5000\nholdmapready\nsend 30 " + entry +
                               "\nexpect 110 600000\nsend 51 00000000d0070000\nwait 300\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    // Throws, each charged for 22 frames, walk a grid of 8 columns by 7 rows over the part
    // of the pond the swimming fish keep to (their catch boxes lie 30-91 px right of and
    // 20-40 px below x in 40-700, y in 320-450), one point after another in an order that
    // visits all 56 before repeating: over a minute of play with up to ten fish swimming,
    // the net meets some of them wherever they swim.
    std::string input = "game 11\n";
    for (int t = 200, n = 0; t < 3600; t += 30, ++n) {
        const std::string at = std::to_string(80 + 90 * (n % 8)) + " " + std::to_string(345 + 20 * ((3 * n) % 7));
        input += "g" + std::to_string(t) + " press " + at + "\n";
        input += "g" + std::to_string(t + 23) + " release " + at + "\n";
    }
    ClientRunOptions options;
    options.keepRunning = true;
    options.maxTicks = 20000;  // a bound only: the game ends about 4,200 ticks in
    options.input = input;
    // The catches hang on the draws: common fish can be netted only once a rare one has
    // landed, and no fish comes while ten common ones swim, so about one game in ten never
    // shows a rare fish and cannot be won. A fixed seed makes this run one with rare fish.
    // The frame looked at is the one 2000 ticks into the game (of about 3150), counted
    // from the game's start as the throws are.
    const fs::path gameFrames = dir.path() / "pond";
    options.extraEnv = "QCLIENT_RANDOM_SEED=3 QCLIENT_END_AT=code51+20 QCLIENT_DUMP_GAMES=" + Quote(gameFrames.string()) +
                       "@2000";
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.out;
    // The run ended at its event, not at the tick limit; the peer read all it was sent.
    EXPECT_NE(run.out.find("headless: the run ends 20 ticks after its record"), std::string::npos) << run.out;
    EXPECT_TRUE(peer.WaitClosed());

    int reportValue = -1;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 110 && r.payload.size() == 7 && reportValue < 0) {
            EXPECT_EQ(static_cast<uint8_t>(r.payload[4]), 10);
            reportValue = static_cast<uint8_t>(r.payload[5]);
        }
    // No map-ready comes in this run: after 20 s the client takes the map as ready and sends
    // the map-ready report (36/5/1) first; then the start (36/5/2, then 138/15), the
    // report, then 36/5/1.
    std::vector<std::pair<int, std::string>> records;
    for (const PeerEvent& r : peer.Records())
        if ((r.code == 36 && r.payload.size() == 2 && r.payload[0] == 5) || r.code == 138 || r.code == 110)
            records.push_back({r.code, r.payload});
    ASSERT_GE(records.size(), 5u) << run.out;
    EXPECT_EQ(records[0], (std::pair<int, std::string>{36, std::string("\x05\x01", 2)}));
    EXPECT_EQ(records[1], (std::pair<int, std::string>{36, std::string("\x05\x02", 2)}));
    EXPECT_EQ(records[2], (std::pair<int, std::string>{138, std::string("\x0f", 1)}));
    EXPECT_EQ(records[3].first, 110);
    EXPECT_EQ(records[4], (std::pair<int, std::string>{36, std::string("\x05\x01", 2)}));
    int checkedOk = 0;
    for (const PeerEvent& e : peer.Events()) checkedOk += e.event == "practice_report_ok";
    EXPECT_EQ(checkedOk, 1);

    // A practice game (effect 18) never sends the "effect finished" notice 138/19.
    for (const PeerEvent& r : peer.Records())
        EXPECT_FALSE(r.code == 138 && r.payload == std::string("\x13", 1)) << "138/19 sent for a practice game";

    // The value is c + 3r of the catches counted one by one, as the net made them, and
    // agrees with the totals the client logged at the end; at least one fish is caught.
    const std::string logs = ArcadeE2eLogText(dir.path() / "maina" / "log");
    int common = 0, rare = 0;
    const std::string catchLine = "catch fish: the net caught a ";
    for (size_t at = logs.find(catchLine); at != std::string::npos; at = logs.find(catchLine, at + 1)) {
        char kind[8] = {};
        int x = -1, y = -1;
        ASSERT_EQ(std::sscanf(logs.c_str() + at + catchLine.size(), "%7[a-z] fish at %d,%d", kind, &x, &y), 3)
            << logs.substr(at, 80);
        const std::string k = kind;
        ASSERT_TRUE(k == "common" || k == "rare") << k;
        (k == "rare" ? rare : common) += 1;
        EXPECT_TRUE(x >= 40 && x < 782 && y >= 320 && y < 500) << "a catch outside the pond at " << x << "," << y;
    }
    EXPECT_GE(common + rare, 1) << logs.substr(0, 2000);
    EXPECT_EQ(reportValue, common + 3 * rare);
    const std::string endLine = "mini-game 11 ended: result 0, catches ";
    const size_t endAt = logs.find(endLine);
    ASSERT_NE(endAt, std::string::npos) << logs.substr(0, 2000);
    int loggedCommon = -1, loggedRare = -1, matched = 0;
    ASSERT_EQ(std::sscanf(logs.c_str() + endAt + endLine.size(), "%d common, %d rare%n", &loggedCommon, &loggedRare,
                          &matched),
              2)
        << logs.substr(endAt, 80);
    ASSERT_GT(matched, 0) << logs.substr(endAt, 80);
    EXPECT_EQ(loggedCommon, common);
    EXPECT_EQ(loggedRare, rare);

    // During the game its picture stands in place of the map: the sky and the water of
    // the pond background (away from the fish, the hand and the windows over the game).
    std::string frameError = "no frame written 2000 ticks into the game";
    const std::optional<std::string> png = platform::ReadWholeFile(gameFrames.string() + "11.png");
    const std::optional<PngImage> frame = png ? ReadRgbPng(*png, frameError) : std::nullopt;
    ASSERT_TRUE(frame.has_value()) << frameError << "\n" << run.out;
    const FrameRgb sky = FramePixel(*frame, 50, 100), water = FramePixel(*frame, 30, 290);
    EXPECT_TRUE(ArcadeE2eNear(sky, 90, 160, 200)) << int(sky.r) << "," << int(sky.g) << "," << int(sky.b);
    EXPECT_TRUE(ArcadeE2eNear(water, 20, 90, 189)) << int(water.r) << "," << int(water.g) << "," << int(water.b);
}

}  // namespace
}  // namespace qc::test
