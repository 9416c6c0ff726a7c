// The real program, headless on the demo data against the scripted test server: the
// server opens the house's dice table (154/1) over the map; lines of the input script
// timed from the table's start (game kind 250) put 100 on the first field through the
// stake prompt (typed, then RETURN) and press the bet button, which sends the stake
// (126); the server rolls 3, 5, 6 (155) with the money after the loss; the cup lifts, the
// faces and "你输了100元" show, and Cancel of the play-again question leaves the table
// (125, 0), so the map comes back. And the team's table, played by its leader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_dice.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

class HouseDiceEndToEnd : public DemoClientTest {};
class TeamDiceEndToEnd : public DemoClientTest {};

// Whether the face `value` lies with its top-left at (x, y): its pips and the white
// between them (`scale`: the face's size over the house table's).
bool DiceFaceAt(const PngImage& frame, int x, int y, int value, int scale = 1) {
    using D = demo::DemoDice;
    for (int dy = scale; dy < (D::kFace - 1) * scale; ++dy)
        for (int dx = scale; dx < (D::kFace - 1) * scale; ++dx) {
            const uint16_t want = demo::DemoDicePip(value, dx / scale, dy / scale) ? D::kPipColour : D::kFaceColour;
            if (Rgb565At(frame, x + dx, y + dy) != want) return false;
        }
    return true;
}

TEST_F(HouseDiceEndToEnd, AScriptedRoundStakesThrowsShowsTheDiceAndLeavesTheTable) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0");
    ASSERT_FALSE(entry.empty());
    // The money-house's answer leaves the character 1,200.
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 100\nbankmoney 0 300 1200\n"
                               "send 154 01\n"
                               "expect 126 30000\n"
                               "send 155 0305064c040000\n"
                               "expect 125.0 30000\n"
                               "mute 2\nwait 500\n";
    // The demo's own lines: the stake and the bet timed from the table's start, the Cancel
    // of the play-again question from the roll (155).
    const std::string input = DemoDiceRoundInput();
    ASSERT_NE(input.find("game 250"), std::string::npos);
    // The last frame: a little after the server's last record (the lifted mute), which
    // comes once the table was left. The step frame: the result, before the Cancel.
    const PngImage f = RunDemo(script, input, "code140+5", 20000, "QCLIENT_NOTES=1 QCLIENT_EXIT_AFTER_DUMP=1",
                               {190}, "code155");
    ASSERT_EQ(f.width, 800u) << out_;

    // The bet is a message of its own (code 126: field, LE16 stake), and so is leaving (125, 0).
    EXPECT_EQ(Sent(126), std::vector<std::string>{std::string("\x00\x64\x00", 3)}) << out_;
    EXPECT_EQ(Sent(125), std::vector<std::string>{std::string("\x00", 1)}) << out_;
    EXPECT_TRUE(FirstIndex(126) < FirstIndex(125));
    EXPECT_EQ(EventCount("expect_timeout"), 0u) << out_;
    EXPECT_NE(out_.find("headless: mini-game 250 started"), std::string::npos) << out_;

    ASSERT_TRUE(steps_.count(190)) << out_;
    const PngImage& result = steps_.at(190);
    EXPECT_TRUE(DiceFaceAt(result, 588, 95, 3));
    EXPECT_TRUE(DiceFaceAt(result, 565, 115, 5));
    EXPECT_TRUE(DiceFaceAt(result, 615, 120, 6));
    EXPECT_TRUE(FindShownLargeText(result, "你输了100元", 0xFFE0, 330, 90, 330, 90, 1)) << out_;
    // The money after the round and the chip on field 0 (centre less 26, 20).
    EXPECT_TRUE(TextShownAt(result, 660, 255, "1100", 0xFFE0, 1));
    EXPECT_EQ(Rgb565At(result, 285, 180), demo::DemoDice::kChipColour);
    // Back on the map: no felt, no dice.
    EXPECT_FALSE(DiceFaceAt(f, 588, 95, 3));
}

// The team's table (154/3) with the demo's own lines for it: the avatar leads a team that
// Ann joined, sets the stake through the prompt (135/1), throws once Ann has accepted
// (135/3) and reports its dice shown (135/4) once; Ann throws, the avatar wins the pot,
// and the leave button sends 125, 0 (a leader leaves no team, so no 41).
TEST_F(TeamDiceEndToEnd, TheLeaderStakesThrowsWinsThePotAndLeaves) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 100\nplayers 20:Ann:3\nappears 9001 20:400:320:Ann:3\nwait 100\n"
                               "partyformed 4321 7 Team\npartyjoined 20 4321\nbankmoney 0 300 1200\n"
                               "send 154 03\n"
                               "expect 135.1 30000\n"
                               "send 171 0464000000\n"
                               "wait 300\n"
                               "send 171 0114000000\n"
                               "expect 135.3 30000\n"
                               "send 171 03e11000000506\n"
                               "expect 135.4 30000\n"
                               "send 171 03140000000203\n"
                               "wait 500\n"
                               "send 171 0514050000\n"
                               "send 171 09\n"
                               "expect 125.0 30000\n"
                               "mute 2\nwait 500\n";
    const std::string input = DemoDiceRoundInput();
    ASSERT_NE(input.find("game 251"), std::string::npos);
    const PngImage f = RunDemo(script, input, "code140+5", 20000, "QCLIENT_NOTES=1 QCLIENT_EXIT_AFTER_DUMP=1",
                               {5}, "code171.9");
    ASSERT_EQ(f.width, 800u) << out_;

    const std::vector<std::string> requests = {std::string("\x01\x64\x00\x00\x00", 5), std::string("\x03", 1),
                                               std::string("\x04", 1)};
    EXPECT_EQ(Sent(135), requests) << out_;
    EXPECT_EQ(Sent(125), std::vector<std::string>{std::string("\x00", 1)}) << out_;
    EXPECT_TRUE(Sent(41).empty());
    EXPECT_EQ(EventCount("expect_timeout"), 0u) << out_;
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u) << out_;
    EXPECT_NE(out_.find("headless: mini-game 251 started"), std::string::npos) << out_;

    // The result: Ann's throw (2, 3) on the dice, the win, the stake, the pot of two and the
    // money after it; Ann's points in yellow, as she accepted (the own points at (8, 40)
    // run under the window at the screen's left edge).
    ASSERT_TRUE(steps_.count(5)) << out_;
    const PngImage& result = steps_.at(5);
    constexpr int kScale = demo::DemoDice::kTeamScale;
    EXPECT_TRUE(DiceFaceAt(result, 332, 207, 2, kScale));
    EXPECT_TRUE(DiceFaceAt(result, 394, 221, 3, kScale));
    EXPECT_TRUE(FindShownLargeText(result, "你赢了100元", 0xFFE0, 330, 90, 330, 90, 1)) << out_;
    EXPECT_TRUE(TextShownAt(result, 655, 90, "100", 0xFFE0, 1));
    EXPECT_TRUE(TextShownAt(result, 655, 190, "200", 0xFFE0, 1));
    EXPECT_TRUE(TextShownAt(result, 655, 290, "1300", 0xFFE0, 1));
    EXPECT_TRUE(TextShownAt(result, 46, 40, "5点", 0xFFE0, 1));
    // The stake button (normal, orange) and the stake's label; back on the map, neither.
    EXPECT_EQ(Rgb565At(result, 200, 420), 0xC300);
    EXPECT_EQ(Rgb565At(result, 700, 64), demo::DemoDice::kLabelColour);
    EXPECT_NE(Rgb565At(f, 200, 420), 0xC300);
}

}  // namespace
}  // namespace qc::test
