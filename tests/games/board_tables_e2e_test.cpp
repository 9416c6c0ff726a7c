// The real program, headless on the demo data against the scripted test server, at the
// lobby's tables whose requests the peer decodes (tests/peer/table_records.py): each run
// seats the demo character (4321) at table 1 of its lobby kind through the stand-in
// chooser, the server starts the game, and the requests the client sends are checked as
// the peer read them, field by field, with what the table shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

class BoardTablesEndToEnd : public DemoClientTest {
protected:
    // The game entry, then the lobby of `kind` with table 1 (`tableLine`, "lobbytables"
    // form) opened by the owner record `owner35` (hex after the sub-code) and started.
    static std::string Start(int kind, const std::string& tableLine, const std::string& owner35) {
        const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0");
        EXPECT_FALSE(entry.empty());
        const std::string k = "0" + std::to_string(kind);
        return "expect 25 5000\nsend 30 " + entry +
               "\n"
               "expect 152.22 20000\n"
               "lobbytables " + std::to_string(kind) + " " + tableLine +
               "\n"
               "lobby 35 01 " + k + " " + owner35 +
               "\n"
               "lobby 39 " + k + " 01\n";
    }

    // The requests the peer decoded at the tables, in order, each as "<sub> <field>=<value>
    // ..." over `fields`.
    std::vector<std::string> TableRequests(const std::vector<std::string>& fields) const {
        std::vector<std::string> out;
        for (const PeerEvent& e : events_) {
            if (e.event == "table_request_bad") out.push_back("bad " + e.line);
            if (e.event != "table_request") continue;
            std::string line = e.Field("sub");
            for (const std::string& f : fields)
                if (!e.Field(f).empty()) line += " " + f + "=" + e.Field(f);
            out.push_back(line);
        }
        return out;
    }
};

// Chinese chess, the own character seated first but moving second: the server's new game
// names the opponent (77) first mover, so this client sees its own (black) pieces at the
// bottom and mirrors every point (91 - p). The opponent's soldier from 55 to 46 shows on
// the own view's points 36 to 45; the own soldier (piece 28, on the wire at 28) dragged
// one point up is sent from 28 to 37; the resign button sends 63 with 1, the result shows
// the own resignation, and refusing the next game leaves the table (65 with 2, then 190
// with 3).
TEST_F(BoardTablesEndToEnd, ChineseChessSendsMirroredMovesResignsAndLeaves) {
    UseCodedFont();
    const std::string script = Start(2, "1:2:10:1:500:-:4321/77", "01 02 0a 01 f4010000 00 e1100000") +
                               "send 184 4c4d000000e8030000d0070000\n"  // 76: 77 moves first
                               "wait 300\n"
                               "send 184 460c372e\n"  // 70: piece 12 from 55 to 46
                               "expect 152.60 20000\n"
                               "expect 152.63 20000\n"
                               "send 184 4ae110000003\n"  // 74: 4321 resigned (reason 3)
                               "send 184 4d\n"            // 77: the next game?
                               "expect 152.22.5 20000\n"
                               "mute 2\nwait 500\n";
    // Own view: point 63 (row 6, file 8) is (650, 290), point 54 is (650, 244); the resign
    // button (702, 250)-(788, 298); the question's refusal (563, 300)-(611, 320).
    const std::string input =
        "after code184.70\n"
        "g10 press 670 310\n"
        "g14 release 670 265\n"
        "g30 move 745 274\n"
        "g34 click 745 274\n"
        "after code184.77\n"
        "g10 move 587 310\n"
        "g14 click 587 310\n";
    const PngImage f = RunDemo(script, input, "code140+5", 20000,
                               "QCLIENT_TABLE_KIND=2@code30+10 QCLIENT_EXIT_AFTER_DUMP=1", {5}, "code184.74");
    ASSERT_EQ(f.width, 800u) << out_;

    const std::vector<std::string> expected = {
        "60 table=1 piece=28 from=28 to=37 captured=0",
        "63 table=1 answer=1",
        "65 table=1 answer=2",
        "190 table=1 what=3",
    };
    EXPECT_EQ(TableRequests({"table", "piece", "from", "to", "captured", "answer", "what"}), expected) << out_;
    EXPECT_EQ(Sent(152).back(), std::string("\x16\x05\x00", 3)) << "the leave after 190";
    EXPECT_EQ(EventCount("expect_timeout"), 0u) << out_;
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u) << out_;

    // On the result: the opponent's red soldier on the own point 45, its old point 36
    // empty; the own black soldier on point 54, its old point 63 empty.
    ASSERT_TRUE(steps_.count(5)) << out_;
    const PngImage& result = steps_.at(5);
    constexpr uint16_t kRed = 0xF800, kBlack = 0x2104, kWood = 0xCC68;
    EXPECT_EQ(Rgb565At(result, 672, 194 + 24), kRed);
    EXPECT_EQ(Rgb565At(result, 672, 145 + 24), kWood);
    EXPECT_EQ(Rgb565At(result, 672, 244 + 24), kBlack);
    EXPECT_EQ(Rgb565At(result, 672, 290 + 24), kWood);
    EXPECT_TRUE(FindShownLargeText(result, "你已认输 被认定输了这盘棋", 0x07FF, 300, 50, 340, 62, 1)) << out_;
}

// Chess-mahjong, the own character in seat 1 of four: after the shuffle and the dealing
// the client asks for its hand (183); on its turn the draw button draws from the wall (184
// with 2), and the drawn piece, which completes nothing, is discarded from the fifth place
// (185); the client answers its own confirmed discard with no claim (6), and claims the
// next player's soldier by itself (4): it completes the soldier pair beside the trio of
// general, advisor and elephant. The score window's stop button sends 186 with 1 and
// leaves the table (22 with 5, 0).
TEST_F(BoardTablesEndToEnd, ChessMahjongDrawsDiscardsClaimsAWinAndStops) {
    UseCodedFont();
    const std::string script =
        Start(5, "1:2:15:1:1:-:4321/20/21/22", "01 02 0f 01 01 00 e1100000") +
        // 186: seats 4321, 20, 21, 22, 15 s a turn, currency 1, base 5000, 1000 a point.
        "send 184 bae11000001400000015000000160000000f0000000188130000e803000001\n"
        "send 184 bb\n"  // 187: shuffle
        "expect 152.183 20000\n"
        "send 184 be0102030e\n"   // 190: general, advisor, elephant, soldier 14
        "send 184 bfe1100000\n"   // 191: the own turn
        "expect 152.184 20000\n"
        "send 184 c1e110000002\n"  // 193: the own draw from the wall
        "send 184 c20b\n"          // 194: the drawn piece, 11
        "expect 152.185 20000\n"
        "send 184 c3e11000000b\n"  // 195: the own discard confirmed
        "expectnew 152.184 20000\n"
        "send 184 bf14000000\n"    // 191: player 20's turn
        "send 184 c3140000000e\n"  // 195: player 20 discards soldier 14
        "expectnew 152.184 20000\n"
        "send 184 c0e1100000140000000201\n"  // 192: 4321 wins on 20's discard, mask 2, 1 point
        "expect 152.186 20000\n"
        "wait 300\nmute 2\nwait 500\n";
    // The draw button (512, 438)-(582, 472); the fifth place (626, 386)-(671, 433); the score
    // window's stop button (547, 333)-(617, 367).
    const std::string input =
        "after code184.191\n"
        "g10 move 540 452\n"
        "g14 click 540 452\n"
        "after code184.194\n"
        "g10 move 648 410\n"
        "g14 click 648 410\n"
        "after code184.192\n"
        "g10 move 580 350\n"
        "g14 click 580 350\n";
    const PngImage f = RunDemo(script, input, "code140+5", 20000,
                               "QCLIENT_TABLE_KIND=5@code30+10 QCLIENT_EXIT_AFTER_DUMP=1", {5}, "code184.192");
    ASSERT_EQ(f.width, 800u) << out_;

    const std::vector<std::string> expected = {
        "183 table=1",          "184 table=1 action=2", "185 table=1 piece=11",
        "184 table=1 action=6", "184 table=1 action=4", "186 table=1 choice=1",
    };
    EXPECT_EQ(TableRequests({"table", "action", "piece", "choice"}), expected) << out_;
    EXPECT_EQ(Sent(152).back(), std::string("\x16\x05\x00", 3)) << "the leave after the stop";
    EXPECT_EQ(EventCount("expect_timeout"), 0u) << out_;
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u) << out_;

    // The score window's pattern and total: 1 point x 1000 + the base 5000.
    ASSERT_TRUE(steps_.count(5)) << out_;
    EXPECT_TRUE(FindShownLargeText(steps_.at(5), "总计:1台 6000两", 0xF800, 350, 295, 365, 305, 1)) << out_;
}

// The card game, the own character in seat 1 of four: the shuffle's end and the dealing's
// end are reported (189 with 1, then 2); on its turn the player selects the two lowest
// cards (the threes of clubs and diamonds) and plays them as a pair (190 with 1, kind 2);
// the server's announcement of that play is acknowledged (190 with 4) and its cards show
// large in the middle; the leave button and the confirmation's yes leave the table (190
// with 3, then 22 with 5, 0).
TEST_F(BoardTablesEndToEnd, CardGameDealsPlaysAPairAcknowledgesAndLeaves) {
    UseCodedFont();
    const std::string script =
        Start(6, "1:2:15:1:1:-:4321/20/21/22", "01 02 0f 01 01 00 e1100000") +
        // 199: seats 4321, 20, 21, 22, 15 s a turn, currency 1, stake 100.
        "send 184 c7e11000001400000015000000160000000f000000016400000001\n"
        "send 184 c801\n"  // 200: a new game
        "expect 152.189 20000\n"
        // 202: flipped card 30, then the hand: the threes to nines of two suits and a nine.
        "send 184 ca1e03100411051206130714081509\n"
        "expectnew 152.189 20000\n"
        "send 184 c802\n"         // 200: play begins
        "send 184 cbe1100000\n"   // 203: the own turn
        "expect 152.190 20000\n"
        "send 184 cde1100000020001020310\n"  // 205: the own pair of threes announced
        "expectnew 152.190 20000\n"
        "expectnew 152.190 20000\n"
        "wait 300\nmute 2\nwait 500\n";
    // Own card slot j at x 408 + 15j (16 wide), y 350-440; the play button (429, 438)-(484,
    // 472), the leave button (609, 438)-(664, 472), the confirmation's yes (454, 230)-(524,
    // 264). The buttons act 250 ms after the press.
    const std::string input =
        "after code184.203\n"
        "g10 click 430 400\n"
        "g20 click 446 400\n"
        "g30 move 455 452\n"
        "g34 click 455 452\n"
        "after code184.205\n"
        "g40 move 636 452\n"
        "g44 click 636 452\n"
        "g80 move 489 247\n"
        "g84 click 489 247\n";
    const PngImage f = RunDemo(script, input, "code140+5", 20000,
                               "QCLIENT_TABLE_KIND=6@code30+10 QCLIENT_EXIT_AFTER_DUMP=1", {3}, "code184.205");
    ASSERT_EQ(f.width, 800u) << out_;

    const std::vector<std::string> expected = {
        "189 table=1 step=1",
        "189 table=1 step=2",
        "190 table=1 what=1 kind=2 cards=[3, 16]",
        "190 table=1 what=4",
        "190 table=1 what=3",
    };
    EXPECT_EQ(TableRequests({"table", "step", "what", "kind", "cards"}), expected) << out_;
    EXPECT_EQ(Sent(152).back(), std::string("\x16\x05\x00", 3)) << "the leave after 190";
    EXPECT_EQ(EventCount("expect_timeout"), 0u) << out_;
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u) << out_;

    // The announced pair large in the middle: the first card's white face at the own last
    // play's place, (450, 204), on the green desk.
    ASSERT_TRUE(steps_.count(3)) << out_;
    EXPECT_EQ(Rgb565At(steps_.at(3), 455, 209), 0xFFFF);
}

}  // namespace
}  // namespace qc::test
