// The real program, headless on the demo data against the scripted test server, the clock
// stepped 20 ms a tick and the draws seeded: the avatar enters the demo map on the jigsaw
// ground, whose event starts the 32-piece jigsaw as an event game (effect 26, game number
// 33); scripted drags put the first two tray pieces onto the first two board cells and
// swap those two. On the back surface each of the two cells shows the piece the client
// logged for it after the swap, told by its colour (the demo pictures colour every piece
// by its place), and the two tray slots are empty. Nothing more is solved, so the game is
// lost when its 180 seconds have run out, and the end notice 138/19 follows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_arcade_games.h"
#include "platform/files.h"
#include "support/client_run.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string JigsawE2eLogText(const fs::path& logs) {
    std::string all;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(logs, ec)) all += platform::ReadWholeFile(e.path()).value_or("");
    return all;
}

// The piece the client logged for board cell `cell` ("jigsaw: piece N to cell j"); -1
// when none.
int JigsawLoggedPiece(const std::string& logs, int cell) {
    const std::string line = "jigsaw: piece ";
    for (size_t at = logs.find(line); at != std::string::npos; at = logs.find(line, at + 1)) {
        int piece = -1, to = -1;
        if (std::sscanf(logs.c_str() + at + line.size(), "%d to cell %d", &piece, &to) == 2 && to == cell) return piece;
    }
    return -1;
}

// Whether the frame's pixel at (x, y) has the red and green of piece `piece`'s middle in
// the 4 x 8 grid of 80 x 60 pieces (blue tells the picture, which the game draws at random).
bool ShowsJigsawPiece(const PngImage& frame, int x, int y, int piece) {
    uint8_t r = 0, g = 0, b = 0;
    demo::JigsawDemoColour(0, 80 * (piece % 4) + 40, 60 * (piece / 4) + 30, r, g, b);
    const FrameRgb shown = FramePixel(frame, x, y);
    return std::abs(shown.r - r) <= 12 && std::abs(shown.g - g) <= 12;
}

TEST(JigsawEndToEnd, TheJigsawGroundPlaysTheJigsawAndShowsTheMovedPieces) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteDemoCopy(dir.path(), error)) << error;
    PlaceClientBinary(dir.path() / "maina" / "qclient");
    // The jigsaw ground covers cells 40-44 by 5-9 of 20 pixels.
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 840 --y 140");
    ASSERT_FALSE(entry.empty());
    PeerProcess peer({"--accept", "--role-id", "4321"},
                     "expect 25 5000\nsend 30 " + entry + "\nexpect 138.19 300000\nwait 300\n");
    // From 2 s after the map is ready: tray slots 0 and 1 (tray at x 354, pieces 80 x 60)
    // onto board cells 0 and 1 (board at x 34), then board cell 0 onto board cell 1 (a
    // swap), then the pointer away from the pieces.
    const std::string input =
        "100 press 394 34\n110 release 74 34\n"
        "120 press 474 34\n130 release 154 34\n"
        "140 press 74 34\n150 release 154 34\n"
        "160 move 700 560\n";
    ClientRunOptions options;
    options.input = input;
    options.extraEnv = "QCLIENT_INPUT_AFTER=code49 QCLIENT_RANDOM_SEED=33";
    options.keepRunning = true;
    options.dump = "code49+200";
    // 180 s of play and the 3 s closing pause, after the map is ready.
    options.maxTicks = 11000;
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.out;

    const std::string logs = JigsawE2eLogText(dir.path() / "maina" / "log");
    const int first = JigsawLoggedPiece(logs, 0), second = JigsawLoggedPiece(logs, 1);
    ASSERT_GE(first, 0) << logs.substr(0, 3000);
    ASSERT_GE(second, 0) << logs.substr(0, 3000);
    EXPECT_NE(logs.find("jigsaw: cells 0 and 1 swapped"), std::string::npos) << logs.substr(0, 3000);

    // After the swap, cell 0 holds the second piece and cell 1 the first; the two tray
    // slots they came from show neither piece.
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    EXPECT_TRUE(ShowsJigsawPiece(*run.frame, 74, 34, second));
    EXPECT_TRUE(ShowsJigsawPiece(*run.frame, 154, 34, first));
    EXPECT_FALSE(ShowsJigsawPiece(*run.frame, 394, 34, first));
    EXPECT_FALSE(ShowsJigsawPiece(*run.frame, 474, 34, second));

    // Lost at the end of its time: the start notice, then the end notice.
    std::vector<std::string> order;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 138 && !r.payload.empty()) order.push_back("138/" + std::to_string(uint8_t(r.payload[0])));
    ASSERT_GE(order.size(), 2u) << run.out;
    order.resize(2);
    EXPECT_EQ(order, (std::vector<std::string>{"138/15", "138/19"}));
    EXPECT_NE(logs.find("mini-game 33 ended: result 0"), std::string::npos) << logs.substr(0, 3000);
}

}  // namespace
}  // namespace qc::test
