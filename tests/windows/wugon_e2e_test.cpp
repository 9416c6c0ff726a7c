// The real program, headless on the demo data against the scripted test server: the
// martial-arts window lists the learned arts of the current kind; a click on an art line
// chooses it (97), and the server's confirmation (110) draws the line in the chosen red.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class WugonEndToEnd : public DemoClientTest {};

TEST_F(WugonEndToEnd, AClickedArtIsChosenAndTurnsRedWhenTheServerConfirms) {
    UseCodedFont();
    // 独孤九剑 (1335) is a sword art (kind 2), 太极拳 (1203) inner power (kind 5).
    const std::string entry = RunPeerTool(
        "ground_records.py",
        "entry --map 9001 --x 400 --y 300 --value MartialArtCount=2 --value ArtId0=1335 --value ArtLevel0=9 "
        "--value ArtId1=1203 --value ArtLevel1=3");
    ASSERT_FALSE(entry.empty());
    // The window stands at (150, 30); art line 0 at (300, 180) in it. The mouse leaves
    // the line before the frame is written, so that the hover colours are gone.
    const std::string input =
        "620 click 460 217\n"
        "640 move 60 60\n";
    // The server answers the choice once it has come (the expect's timeout is only a
    // bound). The window, the input and the frames count from the game entry.
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nexpect 97 60000\nsend 110 023705\n";
    const PngImage f = RunFromEntry(script, input, 700, 720, "QCLIENT_WINDOW=wugon@code30+600", {610});
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Sent(97), std::vector<std::string>{"\x02\x37\x05"}) << out_;
    ASSERT_TRUE(steps_.count(610));
    EXPECT_TRUE(FindShownText(steps_.at(610), "独孤九剑 9级", 0x0841, 440, 200, 600, 230).has_value());
    EXPECT_TRUE(FindShownText(f, "独孤九剑 9级", 0xF800, 440, 200, 600, 230).has_value());
}

}  // namespace
}  // namespace qc::test
