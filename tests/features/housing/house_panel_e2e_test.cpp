// The real program, headless on the demo data against the scripted test server: the own
// plots of village 21003 give the avatar the house on plot 5; the avatar enters its first
// floor (map 23309) and the command panel's house command (2029, run by QCLIENT_COMMAND in
// place of the panel's click) opens the house attribute window for its owner.
#include <gtest/gtest.h>

#include <string>

#include "demo_housing.h"
#include "demo_pets.h"
#include "platform/codepage.h"
#include "support/client_run.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class HousePanelEndToEnd : public DemoClientTest {};

TEST_F(HousePanelEndToEnd, TheOwnerOpensTheAttributeWindowInsideTheHouse) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 21003 --x 1600 --y 1000");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 300\nplots 21003 4321:5:3\nwait 300\nentermap 23309 400 300 4\nwait 4000\n";
    const FrameRgb window = FrameColour(demo::DemoPets::kWindowColour);
    for (const bool command : {false, true}) {
        SCOPED_TRACE(command ? "with the command" : "without it");
        // The command and the frame count from the house's map entry (8).
        const PngImage f = RunDemo(script, "", "code8+410", 20000,
                                   command ? "QCLIENT_NOTES=1 QCLIENT_EXIT_AFTER_DUMP=1 QCLIENT_COMMAND=2029@code8+300"
                                           : "QCLIENT_NOTES=1 QCLIENT_EXIT_AFTER_DUMP=1");
        ASSERT_EQ(f.width, 800u);
        // The window's background at (135, 58), 535 x 421: a corner of it clear of its texts.
        EXPECT_EQ(FramePixel(f, 140, 470) == window, command) << out_;
        EXPECT_EQ(FramePixel(f, 660, 64) == window, command) << out_;
        // No refusal: the house entered is the owner's.
        for (const char* refusal : {"目前你不在家里面或没有任何房子 无法使用此指令", "你不是屋主 无法使用此指令"})
            EXPECT_EQ(out_.find(platform::GbkToUtf8(refusal)), std::string::npos) << out_;
    }
}

// Inside the house the server's house data (187/3) puts a large cabinet (layout 1) on cell
// (20, 22) of interior "23004": the piece stands on the interior's ground, the mouse on it
// shows its group name in yellow, and the owner's click opens it (157/5, piece 1).
TEST_F(HousePanelEndToEnd, ThePieceOfTheHouseDataShowsItsLabelAndOpensOnAClick) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 21003 --x 1600 --y 1000");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 300\nplots 21003 4321:5:3\nwait 300\nentermap 23309 400 300 4\n"
                               "wait 300\nhouseinterior 0300011416\nexpect 157 20000\nwait 60000\n";
    // Cell (20, 22) of a 960 x 640 grid under camera (0, 0): its point (528, 368); the
    // 60 x 80 picture's top-left (528, 304); the label 80 left of and 100 above the point.
    const std::string input = "after code187.3\ng4 move 558 340\ng10 click 558 340\n";
    const PngImage f = RunDemo(script, input, "code187.3+16", 20000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(FramePixel(f, 585, 310), FrameColour(demo::DemoHouseInterior::kPieceColour)) << out_;
    bool yellow = false;
    for (int y = 268; y < 290 && !yellow; ++y)
        for (int x = 448; x < 560 && !yellow; ++x) yellow = FramePixel(f, x, y) == FrameColour(0xFFE0);
    EXPECT_TRUE(yellow) << "no label over the piece";
    EXPECT_EQ(Sent(157), std::vector<std::string>{std::string("\x05\x01", 2)}) << out_;
}

}  // namespace
}  // namespace qc::test
