// The real program, headless on the demo data against the scripted test server: the Go
// lobby's own table 1 starts (184/39) and the Go table shows its rules; after the new game
// (184/100) a click on cell (3, 3) sends the move, and the peer's Go referee answers it; after
// a stop request the referee's white stones take the black one (102), and the opponent's
// panel counts it; the ko point then refuses a click with a note; a pass is followed by
// the opponent's draw offer, which OK accepts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

class GoTableEndToEnd : public DemoClientTest {
protected:
    static std::string Script() {
        const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0");
        EXPECT_FALSE(entry.empty());
        std::string black = RunPeerTool("table_records.py", "goanswers 1:1:3:3");
        if (!black.empty() && black.back() != '\n') black += "\n";
        // The referee's board goes on from the black stone: four white stones around it.
        const std::string whites =
            RunPeerTool("table_records.py", "goanswers 1:1:3:3 2:2:2:3 2:2:4:3 2:2:3:2 2:2:3:4");
        EXPECT_FALSE(black.empty());
        std::string afterBlack;
        std::istringstream lines(whites);
        std::string line;
        for (int n = 0; std::getline(lines, line); ++n)
            if (n > 0) afterBlack += line + "\n";
        return "expect 25 5000\nsend 30 " + entry +
               "\nwait 100\n"
               "expect 152.22 20000\n"
               "appear 77 9001 300 200 Bob 2 20\n"
               "wait 50\n"
               // Table 1 confirmed with the own character (4321) as its owner; 77 sits; the
               // server starts the game and its first round (the own seat moves first).
               "lobbytables 1 1:0:0:0:0:-:0/0 2:2:10:1:500:-:0/0\n"
               "lobby 41 01 4d000000\n"
               "lobby 35 01 01 01 02 05 01 e8030000 06 c0b4cfc2c6e5 e1100000\n"
               "lobby 37 01 01 4d000000\n"
               "wait 100\n"
               "lobby 39 01 01\n"
               "send 184 64010000000000000000\n"
               "expect 152.80 30000\n" +
               black +
               "expect 152.82 30000\n" +
               afterBlack +
               "send 184 6a0303\n"
               "expect 152.81 30000\n"
               "send 184 68020200\n"
               "expectnew 152.82 30000\n"
               "mute 2\nwait 500\n";
    }
};

// The rules box's one button at (376, 328); a question's OK at (332, 328); cell (3, 3) is
// (348, 108) to (369, 129); the pass button at (705, 243), the stop button at (705, 291).
// The chooser's Go entry 20 ticks after the command, which comes 20 ticks after the game
// entry; after it, each click waits for the server record it answers: the new
// game (the rules box, then the stone), the referee's stone (the stop and its OK), the ko
// point (the refused click, the pass and its OK) and the draw offer (its OK).
constexpr const char* kGoInput =
    "40 click 450 205\n"
    "after code184.100\n"
    "g20 move 390 335\n"
    "g25 click 390 335\n"
    "g120 move 355 115\n"
    "g125 click 355 115\n"
    "after code184.101\n"
    "g100 move 748 315\n"
    "g105 click 748 315\n"
    "g200 move 346 335\n"
    "g205 click 346 335\n"
    "after code184.106\n"
    "g50 move 355 115\n"
    "g55 click 355 115\n"
    "g150 move 748 267\n"
    "g155 click 748 267\n"
    "g250 move 346 335\n"
    "g255 click 346 335\n"
    "after code184.104\n"
    "g50 move 346 335\n"
    "g55 click 346 335\n";

TEST_F(GoTableEndToEnd, AMoveACaptureTheKoPointAndADrawOffer) {
    UseCodedFont();
    // The last frame: a little after the server's last record (the lifted mute), which
    // follows the draw answer; the step frame: the referee's black stone.
    const PngImage f = RunDemo(Script(), kGoInput, "code140+5", 20000,
                               "QCLIENT_COMMAND=2021@code30+20 QCLIENT_INPUT_AFTER=code30 QCLIENT_NOTES=1 QCLIENT_EXIT_AFTER_DUMP=1",
                               {10}, "code184.101");
    ASSERT_EQ(f.width, 800u) << out_;

    std::vector<std::string> moves;
    for (const std::string& p : Sent(152))
        if (!p.empty() && static_cast<uint8_t>(p[0]) >= 80 && static_cast<uint8_t>(p[0]) <= 83) moves.push_back(p);
    const std::vector<std::string> expected = {
        std::string("\x50\x01\x01\x01\x03\x03", 6),  // the stone at (3, 3)
        std::string("\x52\x01\x01\x03\x00", 5),      // the stop request
        std::string("\x51\x01\x01", 3),              // the pass
        std::string("\x52\x01\x01\x02\x01", 5),      // the draw agreed
    };
    EXPECT_EQ(moves, expected) << out_;
    const std::string koNote = "note: " + platform::GbkToUtf8("此点为打劫点，下一手才能下");
    EXPECT_NE(out_.find(koNote), std::string::npos) << out_;

    EXPECT_EQ(EventCount("expect_timeout"), 0u) << out_;

    // The referee's dark stone at (3, 3) on the board's wood (0xCC68); at the end the white
    // stones around the point left empty and the opponent's captures.
    ASSERT_TRUE(steps_.count(10)) << out_;
    const uint16_t stone = Rgb565At(steps_.at(10), 360, 120);
    EXPECT_NE(stone, 0xCC68);
    EXPECT_NE(stone, 0xFFFF);
    EXPECT_EQ(Rgb565At(f, 360, 120), 0xCC68);
    EXPECT_EQ(Rgb565At(f, 339, 120), 0xFFFF);
    EXPECT_TRUE(TextShownAt(f, 712, 109, "食子:1", 0xFFFF, 1)) << out_;
}

}  // namespace
}  // namespace qc::test
