// The real program, headless on the demo data against the scripted test server: a siege
// battle (kind 5 on war map 9606, the demo's siege ground) in which the own fighter is an
// attacker (camp 2) standing in the open field on row 146. Camp 2 may enter the buffer
// rows 147 and 148 but not the safe rows from 149 on: clicks on a safe cell in reach move
// nothing, a click on a buffer cell moves the fighter there (211). The siege structure
// and war-object messages (240-243, 250, 251) are taken by their handlers, and the end
// countdown (244, kind 1) shows the siege's text at the top of the screen.
// Before the battle the avatar stands on the same map as a headquarters ground (scene
// mode 6): the war zone's fixed structures and its fence line are drawn at their layout
// cells, and a click behind a fence walks round its end. The server's layout (180/8) adds
// a tower, a pillar, a trap and a gate, which the siege draws on its grid; the own
// fighter's move onto the trap springs it (241).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_view_offset.h"
#include "demo_battle.h"
#include "demo_battle_view.h"
#include "demo_ground.h"
#include "demo_housing.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

using G = demo::DemoGround;
using S = demo::DemoSiege;
using V = demo::DemoBattleView;
using H = demo::DemoHeadquarters;

class SiegeBattleEndToEnd : public DemoClientTest {
protected:
    static constexpr int kMapW = S::kAreaRight - S::kAreaLeft + 100, kMapH = S::kAreaBottom - S::kAreaTop + 100;
    static constexpr int kOwnRow = 146, kOwnColumn = S::kStartColumn;

    // The screen point of the centre of cell (row, column) under the view (vx, vy).
    static std::pair<int, int> SbeCellCentre(int row, int column, int vx, int vy) {
        return {kMapW / 2 - 96 + 48 * column - 48 * row + vx + 48, -(kMapH / 2) + 16 * column + 16 * row + vy + 16};
    }
    // The headquarters grid spans the scene map and 100 pixels round it; the centre of its
    // cell (x, y) on the map, and the cell of a map point.
    static constexpr int kGridW = S::kMapWidth + 200, kGridH = S::kMapHeight + 200;
    static std::pair<int, int> HqCellCentre(int x, int y) {
        return {kGridW / 2 - 48 + 48 * (y - x), 16 * (x + y) + 32 - kGridH / 2};
    }
    static std::pair<int, int> HqCellOf(int mapX, int mapY) {
        const int a = mapX - kGridW / 2 + 48, b = mapY + kGridH / 2 - 16;
        auto floorDiv = [](int n, int d) { return n >= 0 ? n / d : -((-n + d - 1) / d); };
        return {floorDiv(3 * b - a, 96), floorDiv(3 * b + a, 96)};
    }
    // A piece's picture stands with its bottom on its cell's centre and its right edge 8
    // pixels left of it: the point inside it at (-28, -25) from the centre.
    static std::pair<int, int> PiecePoint(std::pair<int, int> centre) { return {centre.first - 28, centre.second - 25}; }
    // The two places of the avatar on the headquarters ground, each the centre of the
    // 800 x 600 view: among the fixed structures, and behind the fence line's second post.
    static constexpr std::pair<int, int> kAmongStructures{85, 108}, kAtFences{147, 90};

    // Every 12 ticks from `from` to `to`: a right click drops a command in work, Ctrl + W
    // chooses the move and a click lands on the cell's centre.
    static std::string SbeMoveClicks(int from, int to, std::pair<int, int> at) {
        std::string input;
        for (int tick = from; tick < to; tick += 12)
            input += std::to_string(tick) + " rclick 400 150\n" + std::to_string(tick + 3) + " keydown 17\n" +
                     std::to_string(tick + 4) + " key ctrl+W\n" + std::to_string(tick + 5) + " keyup 17\n" +
                     std::to_string(tick + 6) + " click " + std::to_string(at.first) + " " +
                     std::to_string(at.second) + "\n";
        return input;
    }
    // The peer's script up to a running siege: the map entry, the battle start with the
    // client as NPC host, the rosters (a defender of camp 1 inside the safe rows), the
    // speeds, then the siege messages and the countdown.
    static std::string SbeScript() {
        const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                       std::to_string(G::kAvatarX) + " --y " +
                                                                       std::to_string(G::kAvatarY));
        EXPECT_FALSE(entry.empty());
        const std::string own = "4321:2:" + std::to_string(kOwnRow) + ":" + std::to_string(kOwnColumn) + ":0:500";
        const std::string defender = std::to_string(100000000 + V::kDummyNpc) + ":1:151:64:4:300";
        const auto [sx, sy] = HqCellCentre(kAmongStructures.first, kAmongStructures.second);
        const auto [fx, fy] = HqCellCentre(kAtFences.first, kAtFences.second);
        // On the headquarters ground: among the fixed structures until the scripted click
        // there has walked (6), then at the fences with the server's layout, until the
        // click behind a fence has walked.
        const std::string ground = "entermap " + std::to_string(H::kMap) + " " + std::to_string(sx) + " " +
                                   std::to_string(sy) + " 4\nexpectnew 6 8000\nentermap " + std::to_string(H::kMap) +
                                   " " + std::to_string(fx) + " " + std::to_string(fy) + " 4\nsend 180 " +
                                   demo::DemoHeadquartersLayoutHex() + "\nexpectnew 6 8000\nexpectnew 6 8000\n";
        // The own gang (attribute 70: 300) holds headquarters 1, the one of the war zone:
        // the client keeps nobody on a headquarters map its gang does not hold.
        const std::string holders = "send 123 46002c010000\nsend 157 06012c01\n";
        return "expect 25 5000\nsend 30 " + entry +
               "\nwait 2000\n" + holders + ground +
               "fightstart 1 " + std::to_string(S::kFightKind) + " " + std::to_string(S::kBattleMap) + " 4321 5 1 1\n"
               "roster 26 " + own + " " + defender + "\n"
               "expect 219 8000\n"
               "roster 26 " + defender + " " + own + "\n"
               "fightspeeds 4321:1:8\n"
               // A siege is a war scene: the own fighter waits for the server's grant of
               // its next command.
               "fightready\n"
               "siegebuilding 1\n"
               "siegestructures 1 200000100:35\n"
               "siegehits 200000100:20\n"
               "siegeaction 200000100 2 146 60\n"
               "warobjects 200000007:1:40\n"
               "warobjectdamage 200000007:10\n"
               "fightcountdown 1\n"
               "expect 211 30000\n"
               "expectnew 241 30000\n"
               "wait 20000\n";
    }
};

TEST_F(SiegeBattleEndToEnd, TheAttackerStopsAtTheSafeRowsAndTheSiegeMessagesAreTaken) {
    UseCodedFont();
    // The view once the clicks run (the pointer away from the screen's edges), read off a
    // first run's frame: fixed for the demo ground (the flagstones near the camp-2 start).
    const int vx = 0, vy = -1462;
    // The input counts from the countdown (244), the last of the script's records: clicks
    // on a safe cell, then on a buffer cell, each after Ctrl + W has marked the moves.
    std::string input = SbeMoveClicks(100, 1300, SbeCellCentre(149, kOwnColumn, vx, vy)) +
                        SbeMoveClicks(1300, 2300, SbeCellCentre(148, kOwnColumn, vx, vy));
    // On the headquarters ground the view is centred on the avatar: a click one cell down
    // and right among the structures, and at the fences one on (147, 94), behind the post
    // on (148, 92), whose three cells (146-148, 92) stand in the straight way.
    const auto screenOf = [](std::pair<int, int> avatar, std::pair<int, int> cell) {
        const auto [ax, ay] = HqCellCentre(avatar.first, avatar.second);
        const auto [cx, cy] = HqCellCentre(cell.first, cell.second);
        return std::to_string(cx - ax + 400) + " " + std::to_string(cy - ay + 300);
    };
    input += "after code8\ng30 click " + screenOf(kAmongStructures, {86, 109}) + "\nafter code180.8\ng30 click " +
             screenOf(kAtFences, {147, 94}) + "\n";
    anchoredSteps_ = {{"code8", 24}, {"code180.8", 26}};
    const PngImage frame =
        RunDemo(SbeScript(), input, "code244+2350", 12000, "QCLIENT_INPUT_AFTER=code244 QCLIENT_EXIT_AFTER_DUMP=1",
                {60, 61, 62, 63, 1200}, "code244");
    ASSERT_GT(frame.width, 0u) << out_;
    int readX = 0, readY = 0;
    ASSERT_TRUE(BattleViewOffset(frame, readX, readY, S::kGroundX, S::kGroundY, S::kAreaLeft, S::kAreaTop)) << out_;
    EXPECT_EQ(readX, vx);
    EXPECT_EQ(readY, vy - 32) << "the view follows the fighter two rows down";
    ASSERT_EQ(steps_.size(), 7u) << out_;

    // The move marks between a Ctrl + W and its click (the mark sheet's square at the
    // cell's top-left + (8, 9)) of cells on the flagstones and in reach: the field row 145 and the buffer rows 147 and 148 are
    // marked alike, the safe row 149 is not. The view of that frame is read off it.
    const PngImage& marked = steps_.at(1200);
    int mx = 0, my = 0;
    ASSERT_TRUE(BattleViewOffset(marked, mx, my, S::kGroundX, S::kGroundY, S::kAreaLeft, S::kAreaTop));
    auto markAt = [&](int row, int column) {
        const auto [cx, cy] = SbeCellCentre(row, column, mx, my);
        return Rgb565At(marked, cx - 40, cy - 7);
    };
    const uint16_t move = markAt(147, 64);
    EXPECT_NE(move, demo::DemoBattle::kGroundColour) << mx << "," << my;
    EXPECT_EQ(markAt(145, 63), move);
    EXPECT_EQ(markAt(148, 64), move);
    EXPECT_NE(markAt(149, 64), move);
    EXPECT_NE(markAt(149, 64), 0) << "on the flagstones";

    // One move, to the buffer row: the clicks on the safe row before it moved nothing.
    const std::vector<std::string> moves = Sent(211);
    std::string seen;
    for (const std::string& m : moves)
        if (m.size() >= 2) seen += std::to_string(uint8_t(m[0])) + "," + std::to_string(uint8_t(m[1])) + " ";
    ASSERT_EQ(moves.size(), 1u) << seen;
    ASSERT_EQ(moves[0].size(), 7u);
    EXPECT_EQ(static_cast<uint8_t>(moves[0][0]), 148);
    EXPECT_EQ(static_cast<uint8_t>(moves[0][1]), kOwnColumn);

    // The countdown of kind 1 names the headquarters siege; the text blinks (six frames
    // on, three off), so one of four frames in a row shows it.
    int shown = 0;
    for (int tick : {60, 61, 62, 63}) shown += TextShownAt(steps_.at(tick), 300, 5, "总坛攻防战再过 ", 0xFFFF);
    EXPECT_GE(shown, 1);
    // The headquarters ground: each piece's picture at its layout cell, the view centred
    // on the avatar.
    const auto pieceAt = [](const PngImage& f, std::pair<int, int> avatar, int x, int y) {
        const auto [ax, ay] = HqCellCentre(avatar.first, avatar.second);
        const auto [px, py] = PiecePoint(HqCellCentre(x, y));
        return Rgb565At(f, px - ax + 400, py - ay + 300);
    };
    const PngImage& structures = steps_.at(24);
    EXPECT_EQ(pieceAt(structures, kAmongStructures, 81, 100), H::kFixedColour);
    EXPECT_EQ(pieceAt(structures, kAmongStructures, 83, 102), H::kBeastHallColour);
    EXPECT_EQ(pieceAt(structures, kAmongStructures, 78, 106), H::kFixedColour);
    const PngImage& fences = steps_.at(26);
    EXPECT_EQ(pieceAt(fences, kAtFences, 148, 87), H::kFenceColour);
    EXPECT_EQ(pieceAt(fences, kAtFences, 148, 97), H::kFenceColour);
    EXPECT_NE(pieceAt(fences, kAtFences, 146, 97), H::kFenceColour);
    // The walk reports (6: from x, y, to x, y) on the ground, by the cells they walk to:
    // the step among the structures, then round the post's end (145, 92) to the cell
    // clicked.
    std::vector<std::pair<int, int>> walks;
    for (const std::string& m : Sent(6))
        if (m.size() >= 8) walks.push_back(HqCellOf(uint8_t(m[4]) | uint8_t(m[5]) << 8, uint8_t(m[6]) | uint8_t(m[7]) << 8));
    const std::vector<std::pair<int, int>> ground{{86, 109}, {145, 92}, {147, 94}};
    ASSERT_GE(walks.size(), ground.size());
    const std::vector<std::pair<int, int>> last(walks.end() - 3, walks.end());
    EXPECT_EQ(last, ground);

    // In the siege the server's pieces stand on their cells of the battle grid (the frame
    // of the marks, the fighter still at its start).
    const auto onGrid = [&](const H::Piece& p) {
        const auto [x, y] = PiecePoint(SbeCellCentre(p.x, p.y, mx, my));
        return Rgb565At(marked, x, y);
    };
    EXPECT_EQ(onGrid(H::kTower), H::kTowerColour);
    EXPECT_EQ(onGrid(H::kPillar), H::kPillarColour);
    EXPECT_EQ(onGrid(H::kTrap), H::kTrapColour);
    // The gate watches the diagonal up to the left of it, where the move marks lie in this
    // frame: it is drawn in the alert tint, red raised by 10.
    EXPECT_EQ(onGrid(H::kGate), H::kGateColour + (10 << 11));
    // The structures' hit reports (241), by their source: the tower's shot the server
    // started (243), then the trap, sprung by the move onto it (entry n of the layout is
    // structure 200,000,000 + n x 100,000 + its piece).
    std::vector<uint32_t> sources;
    for (const std::string& m : Sent(241))
        if (m.size() >= 4)
            sources.push_back(uint8_t(m[0]) | uint8_t(m[1]) << 8 | uint8_t(m[2]) << 16 | uint32_t(uint8_t(m[3])) << 24);
    EXPECT_EQ(sources, (std::vector<uint32_t>{200000000u + H::kTower.layout, 200200000u + H::kTrap.layout})) << out_;

    for (const char* code : {"240", "241", "242", "243", "244", "250", "251"})
        EXPECT_EQ(out_.find(std::string("not built: battle: battle message ") + code), std::string::npos) << out_;
}

}  // namespace
}  // namespace qc::test
