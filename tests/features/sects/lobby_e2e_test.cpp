// The real program, headless on the demo data against the scripted test server: the
// command panel's table-game command opens the chooser, whose first line asks for the Go
// lobby (152/22); the server sends the tables and the players present; scripted clicks
// and typing open the free table 1 as a public table through the settings steps
// (description, chip kind, amount, minutes), which send the amount (152/193) and the
// table's settings (152/25); the server confirms the table and seats a second player, and
// the blinking start button sends the start (152/27), after which the server's start
// closes the lobby. The peer decodes every request; the frame shows the lobby's tables,
// the player present and the seated player by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

class LobbyEndToEnd : public DemoClientTest {
protected:
    static std::string Script() {
        return EnterVillageScript() +
               "wait 100\n"
               "expect 152.22 20000\n"
               "appear 77 9001 300 200 Bob 2 20\n"
               "wait 50\n"
               // Table 1 free, table 2 open and empty; player 77 is present.
               "lobbytables 1 1:0:0:0:0:-:0/0 2:2:10:1:500:-:0/0\n"
               "lobby 41 01 4d000000\n"
               "expect 152.25 20000\n"
               // The table confirmed with the own character (4321) as its owner, then 77 sits.
               "lobby 35 01 01 01 02 05 01 e8030000 06 c0b4cfc2c6e5 e1100000\n"
               "lobby 37 01 01 4d000000\n"
               "expect 152.27 20000\n"
               "lobby 39 01 01\n"
               "wait 300\n";
    }
};

// The chooser (300, 110), shown by the command 20 ticks after the game entry: line 0 at y
// 90. Once the tables came (184/32), the lobby (263, 0): table 1's cell from (44, 53). The
// public-or-private step (400, 160): its first line at (81, 65). The description step
// (380, 150): OK at (110, 164). The pointer then rests off the tables, so that no hover
// panel covers the own table's panel. Once 77 sat down (184/37), after the frame of the
// seats, the start button at (190, 428).
constexpr const char* kLobbyInput =
    "40 click 450 205\n"
    "after code184.32\n"
    "g200 click 320 100\n"
    "g240 click 500 230\n"
    "g280 type hi\n"
    "g320 click 500 320\n"
    "g360 click 450 205\n"
    "g400 type 1000\n"
    "g420 key RETURN\n"
    "g460 type 5\n"
    "g480 key RETURN\n"
    "g490 move 700 560\n"
    "after code184.37\n"
    "g240 click 463 433\n";

TEST_F(LobbyEndToEnd, ChooserWizardSeatsAndStartGoOutAndShow) {
    UseCodedFont();
    // The frame of the seats 20 ticks after 77 sat down; the run ends 300 ticks after the
    // server's start (184/39).
    anchoredSteps_ = {{"code184.37", 20}};
    const PngImage started = RunDemo(Script(), kLobbyInput, "code184.39+300", 5000,
                                     "QCLIENT_COMMAND=2021@code30+20 QCLIENT_INPUT_AFTER=code30 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(started.width, 800u) << out_;
    ASSERT_TRUE(steps_.count(20)) << out_;
    const PngImage& f = steps_.at(20);

    std::vector<std::string> lobby;
    for (const std::string& p : Sent(152))
        if (!p.empty()) lobby.push_back(p);
    const std::vector<std::string> expected = {
        std::string("\x16\x01\x01", 3),
        std::string("\xC1\x01\x01\x01\xE8\x03\x00\x00", 8),
        std::string("\x19\x01\x01      \x05", 10) + "hi",
        std::string("\x1B\x01\x01", 3),
    };
    EXPECT_EQ(lobby, expected) << out_;
    EXPECT_EQ(EventCount("lobby_request"), 4u);
    EXPECT_EQ(EventCount("lobby_request_bad"), 0u);

    // The page, the player present (blue, with "未加入"), the own table's second seat
    // with its "准备中" in red: the names come from the player directory, which knows
    // player 77 from the server's appearance line.
    EXPECT_TRUE(TextShownAt(f, 263 + 492, 164, "1/2", 0x0841)) << out_;
    EXPECT_TRUE(TextShownAt(f, 263 + 276, 335, "Bob", 0x001F));
    EXPECT_TRUE(TextShownAt(f, 263 + 420, 335, "未加入", 0x001F));
    EXPECT_TRUE(TextShownAt(f, 263 + 42, 369, "Bob", 0x0841));
    EXPECT_TRUE(TextShownAt(f, 263 + 218, 369, "准备中", 0xF800));
    // Bob's figure (code 2) at seat 2 of slot 1.
    EXPECT_EQ(Rgb565At(f, 263 + 111 + 13, 98 + 13), 0x07FF);

    // The lobby at (263, 0) with its background and the eight two-seat tables.
    EXPECT_EQ(Rgb565At(f, 263 + 20, 480), 0x6B6D);
    for (int c = 0; c < 4; ++c)
        for (int y : {53, 189}) EXPECT_EQ(Rgb565At(f, 263 + 44 + 117 * c + 50, y + 50), 0x8C71) << c << "," << y;

    // The server's start closed the lobby: its background is gone.
    EXPECT_NE(Rgb565At(started, 263 + 20, 480), 0x6B6D);
}

}  // namespace
}  // namespace qc::test
