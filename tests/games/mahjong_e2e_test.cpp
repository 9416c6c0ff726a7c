// The real program, headless on the demo data against the scripted test server: the
// mahjong lobby (kind 3) seats the demo character as the owner of table 1 and the server's
// start opens the table; the owner's client sends the ready request by itself once its
// five-second countdown ran out; the dice, the deal, the own turn and a drawn tile put the
// hand on screen; a click discards a hand tile; another seat's discard that offers
// nothing is passed at once; the result shows the panel with its patterns. Beside it, the
// streak message opens the daily-login window, whose claim goes out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_mahjong.h"
#include "engine/texts/game_texts.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

class MahjongEndToEnd : public DemoClientTest {
protected:
    // The game entry; the character carries (value 30) enough for a reward.
    static std::string Entry() {
        const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0 --attr30 10");
        EXPECT_FALSE(entry.empty());
        return "expect 25 5000\nsend 30 " + entry + "\n";
    }
};

// Whether the top rows of `text` (small font) show at (x, y) in `colour`: the control bar,
// which stays during a table game, covers the screen from y 461 down, the lower rows of
// the table's counters with it.
bool MjTopRowsShownAt(const PngImage& frame, int x, int y, const ByteString& text, uint16_t colour) {
    int shown = 0;
    for (const auto& [dx, dy] : SmallTextInk(text).ink) {
        if (y + dy >= 461) continue;
        if (Rgb565At(frame, x + dx, y + dy) != colour) return false;
        ++shown;
    }
    return shown > 0;
}

// The own hand: characters 1-3, bamboo 1, 3, 5, 7, dots 2, 4, 6, 8, two honours.
constexpr const char* kHand = "1,2,3,11,13,15,17,22,24,26,28,33,35";

TEST_F(MahjongEndToEnd, TheLobbyStartsATableThatPlaysAHandToItsResult) {
    UseCodedFont();
    const std::string script =
        Entry() +
        // The stand-in chooser asks for the mahjong lobby; table 1 has the demo character
        // (4321) as its owner and three more players.
        "expect 152.22 20000\n"
        "lobbytables 3 1:2:15:0:0:-:4321/20/21/22\n"
        "lobby 35 01 03 01 02 0f 00 e1100000\n"
        "lobby 39 03 01\n"
        "expect 152.41 20000\n"
        "mj dice 3 4 5\n"
        "mj deal 20 1 1000,1000,1000,1000 " + kHand + "\n"
        "mj turn 1 60\n"
        "mj draw 1 16\n"
        "expect 152.49 20000\n"
        "mj discarded 1 11\n"
        "mj discarded 3 37\n"
        "expect 152.52 20000\n"
        "mj result 2 5 1,38 -/1,2,3,13,15,16,17,22,24,26,28,33,35 6,7/4,5,6,8,12,13,14 -/21,23,27,31,32,32,34,37 "
        "-/9,9,19,19,29,29,31,36,36,37\n";
    // Hand tile 3 (bamboo 1) lies at x 384 + 63.
    const std::string input = "100 move 457 420\n104 click 457 420\n";
    const PngImage f = RunDemo(script, input, "code184.54+10", 3000,
                               "QCLIENT_TABLE_KIND=3@code30+10 QCLIENT_INPUT_AFTER=code184.58 QCLIENT_EXIT_AFTER_DUMP=1",
                               {235, 320}, "code184.39");
    ASSERT_EQ(f.width, 800u) << out_;

    const std::vector<std::string> expected = {
        std::string("\x16\x03\x01", 3),      // the lobby's first page
        std::string("\x29\x03\x01", 3),      // ready, from the owner's countdown
        std::string("\x31\x03\x01\x0B", 4),  // the discard of hand tile 3
        std::string("\x34\x03\x01\x01", 4),  // the pass on seat 3's discard
    };
    EXPECT_EQ(Sent(152), expected) << out_;
    EXPECT_EQ(EventCount("mahjong_request"), 3u);
    EXPECT_EQ(EventCount("mahjong_request_bad"), 0u);

    // 4.7 s after the start the countdown still shows its last second: the ready request
    // goes out at 5 s, not before.
    ASSERT_TRUE(steps_.count(235)) << out_;
    EXPECT_TRUE(TextShownAt(steps_.at(235), 490, 300, "倒数: 1 秒", 0xFFE0)) << out_;

    // The hand at (384 + 21k, 407) in its suits' colours, the drawn tile 10 pixels right of
    // it under its pointer, and the tiles left in red (as far as the control bar leaves it).
    ASSERT_TRUE(steps_.count(320)) << out_;
    const PngImage& play = steps_.at(320);
    using M = demo::DemoMahjong;
    const int suits[13] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
    for (int k = 0; k < 13; ++k) EXPECT_EQ(Rgb565At(play, 384 + 21 * k + 10, 415), M::kSuit[suits[k]]) << k;
    const int drawn = 384 + 21 * 13 + 10;
    EXPECT_EQ(Rgb565At(play, drawn - 5, 415), M::kTable);
    EXPECT_EQ(Rgb565At(play, drawn + 10, 415), M::kSuit[1]);
    EXPECT_EQ(Rgb565At(play, drawn + 13, 386 + 13), M::kPointer);
    EXPECT_TRUE(MjTopRowsShownAt(play, 270, 450, "剩余牌数 60张", 0xF800));

    // The result panel with its title and the two patterns.
    EXPECT_EQ(Rgb565At(f, 383 + 20, 132 + 100), M::kResultPanel);
    EXPECT_TRUE(TextShownAt(f, 502, 140, "台数计算", 0xFFFF));
    EXPECT_TRUE(TextShownAt(f, 406, 170, ByteString(MahjongScoreNames[1]), 0xFFFF));
    EXPECT_TRUE(TextShownAt(f, 406, 190, ByteString(MahjongScoreNames[38]), 0xFFFF));
}

TEST_F(MahjongEndToEnd, TheStreakOpensTheDailyLoginWindowAndTheClaimGoesOut) {
    UseCodedFont();
    // Day 1 of the streak, not claimed, last claimed long ago.
    const std::string script = Entry() + "wait 300\nsend 93 040101000000\nexpect 193 20000\n";
    // The first daily-login state of the run asks the free-PK question first: its OK
    // (at (282, 363) in the large dialog), then the claim.
    const std::string input = "10 move 306 373\n14 click 306 373\n20 move 560 445\n24 click 560 445\n";
    const PngImage f = RunDemo(script, input, "code93+40", 2000, "QCLIENT_INPUT_AFTER=code93 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_EQ(Sent(193), std::vector<std::string>{std::string("\x04\x02", 2)}) << out_;
    EXPECT_EQ(EventCount("day_login_claim"), 1u);
    EXPECT_TRUE(TextShownAt(f, 160 + 70, 35 + 50, "连续登入天数", 0xFFE0, 1)) << out_;
    // The headings are bold, the list's rows plain.
    EXPECT_TRUE(TextShownAt(f, 160 + 70, 35 + 70, "第 01 天可得到：", 0xFFE0, 0));
    // The three reward cells at (200 + 40i, 387) of the client area (border 8) show the
    // demo's icons of items 37435, 37473 and 37474.
    const uint16_t icons[3] = {0xFD00, 0x05DF, 0x4C1F};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Rgb565At(f, 168 + 200 + 40 * i + 2, 43 + 387 + 2), icons[i]) << i;
}

}  // namespace
}  // namespace qc::test
