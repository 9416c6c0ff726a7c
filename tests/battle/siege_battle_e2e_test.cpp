// The real program, headless on the demo data against the scripted test server: a siege
// battle (kind 5 on war map 9606, the demo's siege ground) in which the own fighter is an
// attacker (camp 2) standing in the open field on row 146. Camp 2 may enter the buffer
// rows 147 and 148 but not the safe rows from 149 on: clicks on a safe cell in reach move
// nothing, a click on a buffer cell moves the fighter there (211). The siege structure
// and war-object messages (240-243, 250, 251) are taken by their handlers, and the end
// countdown (244, kind 1) shows the siege's text at the top of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_view_offset.h"
#include "demo_battle.h"
#include "demo_battle_view.h"
#include "demo_ground.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

using G = demo::DemoGround;
using S = demo::DemoSiege;
using V = demo::DemoBattleView;

class SiegeBattleEndToEnd : public DemoClientTest {
protected:
    static constexpr int kMapW = S::kAreaRight - S::kAreaLeft + 100, kMapH = S::kAreaBottom - S::kAreaTop + 100;
    static constexpr int kOwnRow = 146, kOwnColumn = S::kStartColumn;

    // The screen point of the centre of cell (row, column) under the view (vx, vy).
    static std::pair<int, int> SbeCellCentre(int row, int column, int vx, int vy) {
        return {kMapW / 2 - 96 + 48 * column - 48 * row + vx + 48, -(kMapH / 2) + 16 * column + 16 * row + vy + 16};
    }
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
        return "expect 25 5000\nsend 30 " + entry +
               "\nexpect 6 8000\n"
               "fightstart 1 " + std::to_string(S::kFightKind) + " " + std::to_string(S::kBattleMap) + " 4321 5 1 1\n"
               "roster 26 " + own + " " + defender + "\n"
               "expect 219 8000\n"
               "roster 26 " + defender + " " + own + "\n"
               "fightspeeds 4321:1:8\n"
               "siegebuilding 1\n"
               "siegestructures 1 200000005:35\n"
               "siegehits 200000005:20\n"
               "siegeaction 200000005 2 146 60\n"
               "warobjects 200000007:1:40\n"
               "warobjectdamage 200000007:10\n"
               "fightcountdown 1\n"
               "expect 211 30000\n"
               "wait 20000\n";
    }
};

TEST_F(SiegeBattleEndToEnd, TheAttackerStopsAtTheSafeRowsAndTheSiegeMessagesAreTaken) {
    UseCodedFont();
    // The view once the clicks run (the pointer away from the screen's edges), read off a
    // first run's frame: fixed for the demo ground (the flagstones near the camp-2 start).
    const int vx = 0, vy = -1776;
    // The input counts from the countdown (244), the last of the script's records: clicks
    // on a safe cell, then on a buffer cell, each after Ctrl + W has marked the moves.
    const std::string input = SbeMoveClicks(100, 1300, SbeCellCentre(149, kOwnColumn, vx, vy)) +
                              SbeMoveClicks(1300, 2300, SbeCellCentre(148, kOwnColumn, vx, vy));
    const PngImage frame =
        RunDemo(SbeScript(), input, "code244+2350", 12000, "QCLIENT_INPUT_AFTER=code244 QCLIENT_EXIT_AFTER_DUMP=1",
                {60, 61, 62, 63, 1200}, "code244");
    ASSERT_GT(frame.width, 0u) << out_;
    int readX = 0, readY = 0;
    ASSERT_TRUE(BattleViewOffset(frame, readX, readY, S::kGroundX, S::kGroundY, S::kAreaLeft, S::kAreaTop)) << out_;
    EXPECT_EQ(readX, vx);
    EXPECT_EQ(readY, vy - 32) << "the view follows the fighter two rows down";
    ASSERT_EQ(steps_.size(), 5u) << out_;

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
    for (const char* code : {"240", "241", "242", "243", "244", "250", "251"})
        EXPECT_EQ(out_.find(std::string("not built: battle: battle message ") + code), std::string::npos) << out_;
}

}  // namespace
}  // namespace qc::test
