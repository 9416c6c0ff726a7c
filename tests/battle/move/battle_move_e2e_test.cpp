// The real program, headless on the demo data against the scripted test server: an arena
// battle (kind 4, this client hosting the NPCs) with its roster; the client loads the
// ground and sends its battle-ready commands 217, 210, 218 and 219 in this order, which
// the server checks (the battle number, the grid size + 1 it computes from the demo's
// fight area, the fighters report's count and sum); then the server moves a side-1
// fighter three cells (211), makes an NPC jump three cells (a 7-byte 212) and sends a
// cut 211, which the client drops with one log line. The moves are checked through the
// program's log (the sprites on the back surface are checked with the fighter drawing): the fighter arrives on its new cell, facing as computed here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "battle/move/fighter_move.h"
#include "demo_battle.h"
#include "demo_data.h"
#include "demo_ground.h"
#include "platform/files.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;
using G = demo::DemoGround;
using B = demo::DemoBattle;

size_t MoveCount(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The facing a fighter takes walking from cell (r0, c0) to (r1, c1): one column step
// is 48 pixels right and 16 down, one row step 48 left and 16 down.
uint8_t MoveFacing(int r0, int c0, int r1, int c1, uint8_t def) {
    return GetFacingToward(48 * (c1 - r1), 16 * (c1 + r1), 48 * (c0 - r0), 16 * (c0 + r0), def);
}

TEST(BattleMoveEndToEnd, ReadySequenceMovesAJumpAndACutMessage) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.path(), error)) << error;
    fs::copy_file(QCLIENT_BINARY, dir.path() / "maina" / "qclient", fs::copy_options::overwrite_existing);
    const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                   std::to_string(G::kAvatarX) + " --y " + std::to_string(G::kAvatarY));
    ASSERT_FALSE(entry.empty());
    // The grid size: the fight area's height plus 100, in 16-pixel rows.
    const int gridSize = (B::kAreaBottom - B::kAreaTop + 100) / 16;
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nexpect 6 8000\n"
                               "battleready 1 " + std::to_string(gridSize + 1) + " 1\n"
                               "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) +
                               " 4321 5 1\n"
                               "roster 26 4321:1:20:17:0:500 777:1:10:5:0:400 100300001:2:10:31:4:300\n"
                               "expect 219 8000\n"
                               "wait 200\n"
                               "fightmove 211 777 10 8\n"
                               "wait 600\n"
                               "fightmove 212 100300001 10 28 1\n"
                               "wait 600\n"
                               "fightmovecut 777\n"
                               "wait 600\n"
                               "fightspeeds 777:30:5 100300001:40:4\n"
                               "fightready\n"
                               "wait 3000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const fs::path png = dir.path() / "move.png";
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_MAX_TICKS=20000 QCLIENT_EXIT_AFTER_DUMP=1 " +
                                "QCLIENT_DUMP=" + Quote(png.string() + "@code198+40") +
                                " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote((dir.path() / "maina" / "qclient").string()) +
                                " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(dir.path() / "maina" / "log", ec))
        out += platform::ReadWholeFile(file.path()).value_or("");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

    // The battle-ready commands in order, checked by the server.
    std::vector<int> ready;
    bool ok = false, bad = false;
    std::string sent;
    for (const PeerEvent& e : peer.Events()) {
        if (e.event == "record" && (e.code == 217 || e.code == 210 || e.code == 218 || e.code == 219)) {
            ready.push_back(e.code);
            sent += std::to_string(e.code) + " ";
        }
        if (e.event == "battle_ready_ok") ok = true;
        if (e.event == "battle_ready_bad") bad = true;
    }
    EXPECT_EQ(ready, (std::vector<int>{217, 210, 218, 219})) << out;
    EXPECT_TRUE(ok) << sent;
    EXPECT_FALSE(bad) << sent;

    // 211: three cells along the row; the fighter walks there and arrives facing as computed.
    std::smatch m;
    const std::regex moved("battle: fighter 777 moves from row (\\d+) column (\\d+) to row 10 column 8");
    ASSERT_TRUE(std::regex_search(out, m, moved)) << out;
    const int r0 = std::stoi(m[1]), c0 = std::stoi(m[2]);
    const uint8_t facing = MoveFacing(r0, c0, 10, 8, 0);
    EXPECT_NE(out.find("battle: fighter 777 arrived at row 10 column 8 facing " + std::to_string(facing)), std::string::npos) << out;
    // 212 with 7 bytes: a jump that lands.
    EXPECT_TRUE(std::regex_search(out, std::regex("battle: fighter 100300001 moves from row \\d+ column \\d+ to row 10 column 28 jumping")))
        << out;
    EXPECT_NE(out.find("battle: fighter 100300001 arrived at row 10 column 28"), std::string::npos) << out;
    // The cut 211: one line, and it moved nobody.
    EXPECT_EQ(MoveCount(out, "battle message 211 dropped"), 1u) << out;
    EXPECT_EQ(MoveCount(out, "battle: fighter 777 moves from"), 1u) << out;
}

}  // namespace
}  // namespace qc::test
