// The real program, headless on the demo data against the scripted test server: the
// server opens the house's dice table (154/1) over the map; lines of the input script
// timed from the table's start (game kind 250) put 100 on the first field through the
// stake prompt (typed, then RETURN) and press the bet button, which sends the stake
// (126); the server rolls 3, 5, 6 (155) with the money after the loss; the cup lifts, the
// faces and "你输了100元" show, and Cancel of the play-again question leaves the table
// (125, 0), so the map comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_dice.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

class HouseDiceEndToEnd : public DemoClientTest {};

// Whether the face `value` lies with its top-left at (x, y): its pips and the white
// between them.
bool DiceFaceAt(const PngImage& frame, int x, int y, int value) {
    using D = demo::DemoDice;
    for (int dy = 1; dy < D::kFace - 1; ++dy)
        for (int dx = 1; dx < D::kFace - 1; ++dx) {
            const uint16_t want = demo::DemoDicePip(value, dx, dy) ? D::kPipColour : D::kFaceColour;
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

}  // namespace
}  // namespace qc::test
