// The real program, headless on the demo data against the scripted test server: an arena
// battle (kind 4, this client hosting the NPCs) with its roster of two players and two
// training dummies; the client loads the ground and sends its battle-ready commands 217,
// 210, 218 and 219 in this order, which the server checks (the battle number, the grid
// size + 1 it computes from the demo's fight area, the fighters report's count, sum,
// masks and proof values, and the check bytes of 217 and 218); then the server moves a
// side-1 fighter three cells (211), makes a dummy jump (a 7-byte 212), lets a third dummy
// join on a cell of its own and sends a cut 211, which the client drops with one log line.
// The back surface then shows the dummies' sprites on their cells, where the fighter
// drawing puts a sprite: anchor (cell ScreenX + 49, ScreenY + 9), 52 pixels up for the
// ground shadow's place, then the frame's own offset.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_view_offset.h"
#include "battle/move/fighter_move.h"
#include "demo_battle.h"
#include "demo_battle_view.h"
#include "demo_data.h"
#include "demo_ground.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;
using G = demo::DemoGround;
using B = demo::DemoBattle;
using V = demo::DemoBattleView;

size_t MoveCount(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Where a dummy standing on cell (row, column) shows its frame: the grid's origin is
// (MapWidth / 2 - 96, -(MapHeight / 2)) with MapWidth and MapHeight the fight area's size
// plus 100; a column step is 48 right and 16 down, a row step 48 left and 16 down.
void MoveDummyCorner(int row, int column, int viewX, int viewY, int& x, int& y) {
    const int mapW = B::kAreaRight - B::kAreaLeft + 100, mapH = B::kAreaBottom - B::kAreaTop + 100;
    const int screenX = mapW / 2 - 96 + 48 * column - 48 * row + viewX;
    const int screenY = -(mapH / 2) + 16 * column + 16 * row + viewY;
    x = screenX + 130 - 81 + V::kDummyDx;
    y = screenY + 100 - 91 - 52 + V::kDummyDy;
}

// The dummy's wood shows in its box on the back surface, every pixel of it (the wood
// reaches every edge of the frame, so a box a pixel off loses some), and the columns and
// rows just outside the box do not show it.
void ExpectDummyAt(const PngImage& img, int row, int column, int viewX, int viewY) {
    int x0 = 0, y0 = 0;
    MoveDummyCorner(row, column, viewX, viewY, x0, y0);
    SCOPED_TRACE(testing::Message() << "dummy on row " << row << " column " << column << " at " << x0 << "," << y0);
    const FrameRgb dummy = FrameColour(V::kDummyColour);
    int inside = 0;
    for (int y = y0; y < y0 + V::kDummyH; ++y)
        for (int x = x0; x < x0 + V::kDummyW; ++x) inside += FramePixel(img, x, y) == dummy ? 1 : 0;
    EXPECT_EQ(inside, V::DummyWoodPixels());
    for (int y = y0; y < y0 + V::kDummyH; y += 5) {
        EXPECT_NE(FramePixel(img, x0 - 1, y), dummy);
        EXPECT_NE(FramePixel(img, x0 + V::kDummyW, y), dummy);
    }
    for (int x = x0; x < x0 + V::kDummyW; x += 5) {
        EXPECT_NE(FramePixel(img, x, y0 - 1), dummy);
        EXPECT_NE(FramePixel(img, x, y0 + V::kDummyH), dummy);
    }
}

// The facing a fighter takes walking from cell (r0, c0) to (r1, c1): one column step
// is 48 pixels right and 16 down, one row step 48 left and 16 down.
uint8_t MoveFacing(int r0, int c0, int r1, int c1, uint8_t def) {
    return GetFacingToward(48 * (c1 - r1), 16 * (c1 + r1), 48 * (c0 - r0), 16 * (c0 + r0), def);
}

TEST(BattleMoveEndToEnd, ReadySequenceMovesAJumpAndACutMessage) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                   std::to_string(G::kAvatarX) + " --y " + std::to_string(G::kAvatarY));
    ASSERT_FALSE(entry.empty());
    // The grid size: the fight area's height plus 100, in 16-pixel rows.
    const int gridSize = (B::kAreaBottom - B::kAreaTop + 100) / 16;
    // Two dummies in the first roster (side-2 slots 0 and 1, character 5): the arena
    // deployment puts them on the first two camp-2 start cells it scans, rows 1 and 2 of
    // column 31 (byte 9 of the battle start is 1: no formation offsets), where the
    // fighters report finds them, out of view. Two more join later on cells in view
    // (slots 2 and 3); the first of them jumps three cells along its row.
    const int dummyA = 100000000 + V::kDummyNpc, dummyB = 100100000 + V::kDummyNpc;
    const int dummyC = 100200000 + V::kDummyNpc, dummyD = 100300000 + V::kDummyNpc;
    const int joinRow = 22, joinColumn = 20, jumpRow = 22, jumpColumn = 23, standRow = 24, standColumn = 22;
    auto cell = [](int row, int column) { return std::to_string(row) + ":" + std::to_string(column); };
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 2000\n"
                               "battleready 1 " + std::to_string(gridSize + 1) + " 2 1:31 2:31\n"
                               "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) +
                               " 4321 5 1 1\n"
                               "roster 26 4321:1:20:17:0:500 777:1:10:5:0:400 " + std::to_string(dummyA) +
                               ":2:10:31:4:300 " + std::to_string(dummyB) + ":2:12:31:4:300\n"
                               "expect 219 8000\n"
                               "roster 26 " + std::to_string(dummyC) + ":2:" + cell(joinRow, joinColumn) + ":4:300 " +
                               std::to_string(dummyD) + ":2:" + cell(standRow, standColumn) + ":4:300\n"
                               "wait 200\n"
                               "fightmove 211 777 10 8\n"
                               "wait 600\n"
                               "fightmove 212 " + std::to_string(dummyC) + " " + std::to_string(jumpRow) + " " +
                               std::to_string(jumpColumn) + " 1\n"
                               "wait 600\n"
                               "fightmovecut 777\n"
                               "wait 600\n"
                               "fightspeeds 777:30:5 " + std::to_string(dummyA) + ":40:4\n"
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

    // The battle-ready commands in order, checked by the server: the order, 210's values,
    // 218's count and sum, the check bytes of 217 and 218, 218's masks and proof values.
    std::vector<int> ready;
    std::vector<std::string> verdicts;
    std::string sent;
    for (const PeerEvent& e : peer.Events()) {
        if (e.event == "record" && (e.code == 217 || e.code == 210 || e.code == 218 || e.code == 219)) {
            ready.push_back(e.code);
            sent += std::to_string(e.code) + " ";
        }
        if (e.event.rfind("battle_ready", 0) == 0) verdicts.push_back(e.event);
    }
    EXPECT_EQ(ready, (std::vector<int>{217, 210, 218, 219})) << out;
    EXPECT_EQ(verdicts, (std::vector<std::string>{"battle_ready_check_217", "battle_ready_check_218",
                                                  "battle_ready_masks", "battle_ready_proofs", "battle_ready_ok"}))
        << sent;

    // 211: three cells along the row; the fighter walks there and arrives facing as computed.
    const std::string moved = "battle: fighter 777 moves from row ";
    const size_t movedAt = out.find(moved);
    ASSERT_NE(movedAt, std::string::npos) << out;
    int r0 = -1, c0 = -1, matched = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + movedAt + moved.size(), "%d column %d to row 10 column 8%n", &r0, &c0, &matched), 2)
        << out;
    ASSERT_GT(matched, 0) << out;
    const uint8_t facing = MoveFacing(r0, c0, 10, 8, 0);
    EXPECT_NE(out.find("battle: fighter 777 arrived at row 10 column 8 facing " + std::to_string(facing)), std::string::npos) << out;
    // The deployment's start cells of the first two dummies, where the report found them.
    EXPECT_NE(out.find("battle: fighter " + std::to_string(dummyA) + " arrived at row 1 column 31"), std::string::npos);
    EXPECT_NE(out.find("battle: fighter " + std::to_string(dummyB) + " arrived at row 2 column 31"), std::string::npos);
    // 212 with 7 bytes: a jump that lands.
    const std::string c = std::to_string(dummyC);
    const std::string landed = "row " + std::to_string(jumpRow) + " column " + std::to_string(jumpColumn);
    EXPECT_NE(out.find("battle: fighter " + c + " moves from row " + std::to_string(joinRow) + " column " +
                       std::to_string(joinColumn) + " to " + landed + " jumping"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("battle: fighter " + c + " arrived at " + landed), std::string::npos) << out;
    // The cut 211: one line, and it moved nobody.
    EXPECT_EQ(MoveCount(out, "battle message 211 dropped"), 1u) << out;
    EXPECT_EQ(MoveCount(out, "battle: fighter 777 moves from"), 1u) << out;

    // The back surface: the jumping dummy's sprite on the cell it landed on (and gone
    // from the one it left), the other dummy on the cell it joined on.
    const auto file = platform::ReadWholeFile(png);
    ASSERT_TRUE(file.has_value()) << out;
    std::string pngError;
    const auto img = ReadRgbPng(*file, pngError);
    ASSERT_TRUE(img.has_value()) << pngError;
    int viewX = 0, viewY = 0;
    ASSERT_TRUE(BattleViewOffset(*img, viewX, viewY));
    ExpectDummyAt(*img, jumpRow, jumpColumn, viewX, viewY);
    ExpectDummyAt(*img, standRow, standColumn, viewX, viewY);
    int leftX = 0, leftY = 0;
    MoveDummyCorner(joinRow, joinColumn, viewX, viewY, leftX, leftY);
    int left = 0;
    for (int y = leftY; y < leftY + V::kDummyH; ++y)
        for (int x = leftX; x < leftX + V::kDummyW; ++x) left += FramePixel(*img, x, y) == FrameColour(V::kDummyColour);
    EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace qc::test
