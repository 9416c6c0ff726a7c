// The real program, headless on the demo data against the scripted test server, the clock
// stepped 20 ms a tick and the random source seeded: the avatar enters the demo map beside
// the arcade hall, and the peer moves it into one hall area after another as each game
// ends. Input is timed from each game's start, so it does not hang on when the server's
// records arrive. The needle (kind 9) and the drinking contest (kind 1) are practice games:
// each sends the practice report (kind byte, the value its logged result gives, a check
// byte the peer computes itself); spot the difference (kind 32) is an event game: its
// outcome runs the failure event, which the client asks of the server (107 naming it),
// then the end notice 138/19 goes out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_arcade.h"
#include "platform/files.h"
#include "support/client_run.h"
#include "support/coded_font.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string HallLogText(const fs::path& logs) {
    std::string all;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(logs, ec)) all += platform::ReadWholeFile(e.path()).value_or("");
    return all;
}

size_t HallCount(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The hall's event indices (tools/demogen): the success and the failure event follow the
// map's own eight events and the hall's one a game.
constexpr int kHallLostEvent = 8 + demo::kDemoHallAreas + 1;

TEST(ArcadeHallEndToEnd, PracticeAndEventGamesReportThroughTheHall) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    WriteCodedFont(dir.path() / "share");
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    // The avatar enters beside the hall, in no area; once the map is ready the peer moves
    // it into the needle's area, the drinking contest's, then spot the difference's.
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 800 --y 400");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nanswer107 -\nexpect 36.5.1 60000\nhall 9,1,32 200000\nwait 300\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    // The needle: gripped at its middle (its point 55, 41 up and left of the grip), then
    // carried from checkpoint to checkpoint (each restart point lies on its checkpoint).
    // The drinking contest: a pour held for a second once the challenge has gone, then the
    // drink. Spot the difference: the first click starts the 99 seconds.
    const std::string input =
        "game 9\n"
        "g10 press 55 291\n"
        "g20 move 171 237\n"
        "g25 move 252 407\n"
        "g30 move 502 445\n"
        "g35 move 309 159\n"
        "g40 move 508 158\n"
        "g45 move 702 246\n"
        "g50 release 702 246\n"
        "game 1\n"
        "g120 press 470 300\n"
        "g170 release 470 300\n"
        "game 32\n"
        "g20 click 400 300\n";
    ClientRunOptions options;
    options.keepRunning = true;
    options.maxTicks = 14000;
    options.input = input;
    const fs::path frames = dir.path() / "game";
    options.extraEnv = "QCLIENT_RANDOM_SEED=5 QCLIENT_DUMP_GAMES=" + frames.string() + "@40";
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.out;
    const std::string logs = HallLogText(dir.path() / "maina" / "log");

    // The needle: all six checkpoints, won, reported as (8, 1).
    EXPECT_EQ(HallCount(logs, "needle: checkpoint "), 6u) << logs.substr(0, 3000);
    EXPECT_NE(logs.find("mini-game 9 ended: result 1"), std::string::npos);
    // The drinking contest: the player drank at least once; the report carries its result.
    EXPECT_GE(HallCount(logs, "drinking contest: the player drank "), 1u);
    const bool drinkWon = logs.find("mini-game 1 ended: result 1") != std::string::npos;
    ASSERT_TRUE(drinkWon || logs.find("mini-game 1 ended: result 0") != std::string::npos) << logs.substr(0, 3000);
    std::vector<std::pair<int, int>> reports;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 110 && r.payload.size() == 7)
            reports.push_back({static_cast<uint8_t>(r.payload[4]), static_cast<uint8_t>(r.payload[5])});
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{8, 1}, {4, drinkWon ? 1 : 0}}));
    int checkedOk = 0;
    for (const PeerEvent& e : peer.Events()) checkedOk += e.event == "practice_report_ok";
    EXPECT_EQ(checkedOk, 2);

    // Spot the difference timed out: its failure event goes to the server, then 138/19,
    // the only end notice of the run (practice games send none).
    EXPECT_NE(logs.find("mini-game 32 ended: result 0"), std::string::npos);
    int lostAt = -1, endAt = -1, index = 0, ends = 0;
    for (const PeerEvent& r : peer.Records()) {
        ++index;
        if (r.code == 107 && r.payload.size() >= 12) {
            uint16_t event = 0;
            std::memcpy(&event, r.payload.data() + 10, 2);
            if (event == kHallLostEvent) lostAt = index;
        }
        if (r.code == 138 && r.payload == std::string("\x13", 1)) endAt = index, ++ends;
    }
    EXPECT_GT(lostAt, 0) << "no request of the failure event";
    EXPECT_GT(endAt, lostAt);
    EXPECT_EQ(ends, 1);

    // Each game drew in place of the map: the needle's board, the drinking contest's
    // challenge in the large coded font.
    std::string pngError;
    const auto needle = ReadRgbPng(platform::ReadWholeFile(frames.string() + "9.png").value_or(""), pngError);
    ASSERT_TRUE(needle.has_value()) << pngError;
    const FrameRgb board = FramePixel(*needle, 420, 300);
    EXPECT_TRUE(std::abs(board.r - 170) <= 24 && std::abs(board.g - 120) <= 24 && std::abs(board.b - 60) <= 24)
        << int(board.r) << "," << int(board.g) << "," << int(board.b);
    const auto drink = ReadRgbPng(platform::ReadWholeFile(frames.string() + "1.png").value_or(""), pngError);
    ASSERT_TRUE(drink.has_value()) << pngError;
    EXPECT_TRUE(FindShownLargeText(*drink, "朋友！敢不敢跟我比试一下酒量呀？", 0xFFE0, 190, 30, 220, 60, 1).has_value());
    EXPECT_TRUE(fs::exists(frames.string() + "32.png"));
}

}  // namespace
}  // namespace qc::test
