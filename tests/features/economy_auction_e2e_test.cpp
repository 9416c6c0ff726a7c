// The real program, headless on the demo data against the scripted test server: command
// 8002 opens the auction house (52); the peer lists channel 1 (a batch with its bidder,
// two queued), which the window shows at its text points; three identical items put up
// (one by a left click, two by the quantity prompt) go out as one batch (53); a typed bid
// of 600 goes out once (54), and the peer's new bid (58) redraws the price with the calls
// back at 0.
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

class AuctionEndToEnd : public DemoClientTest {};

TEST_F(AuctionEndToEnd, AListingShowsABatchGoesUpAndABidRedrawsThePrice) {
    UseCodedFont();
    const std::string entry =
        RunPeerTool("role_records.py", "entry --item 11102,0,0 --item 11102,0,0 --item 11102,0,0 --set Money=5000");
    ASSERT_FALSE(entry.empty());
    // Channel 1: 烧饼 x 3, bid by the own character (4321), 2 calls, 500; 馒头 and 家传宝 queued.
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nexpect 52 20000\nauctionlist 1 11102:0:0:3 4321 2 500 11101:0:1:0 11109:0:0:0\n"
                               "expect 53 20000\nexpect 54 20000\nauctionbid 4321 1 600\nwait 300\n";
    // From the listing's arrival: put up on channel 1; a left click on the first bag cell
    // puts its 烧饼 in (the cell then shows nothing); a right click on the second asks how
    // many of the other two go up, 2; OK and the price; then the bid button of channel 1
    // and the bid.
    const std::string input =
        "20 click 220 434\n35 click 184 258\n45 rclick 224 258\n55 type 2\n60 key RETURN\n80 click 461 387\n"
        "100 type 1000\n"
        "105 key RETURN\n130 click 140 434\n150 type 600\n155 key RETURN\n";
    const PngImage last = RunDemo(script, input, "code58+5", 1800,
                                  "QCLIENT_COMMAND=8002@code30+1300 QCLIENT_INPUT_AFTER=code55", {10}, "code55");
    ASSERT_EQ(Sent(52).size(), 1u) << out_;
    const std::vector<std::string> puts = Sent(53);
    ASSERT_EQ(puts.size(), 1u) << out_;
    // Channel 1, 烧饼 (11102), variant 0, item byte 0, three pieces, 1000; then the check byte.
    EXPECT_EQ(puts[0].substr(0, 11), std::string("\x01\x5e\x2b\x00\x00\x00\x03\xe8\x03\x00\x00", 11));
    EXPECT_EQ(puts[0].size(), 12u);
    const std::vector<std::string> bids = Sent(54);
    ASSERT_EQ(bids.size(), 1u) << out_;
    EXPECT_EQ(bids[0].substr(0, 5), std::string("\x01\x58\x02\x00\x00", 5));
    EXPECT_EQ(bids[0].size(), 6u);
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u) << out_;

    // The listing at the window's points: name (outlined), count, bidder, calls, the price
    // right-aligned at 258 - 8 n, the queue.
    ASSERT_EQ(steps_.count(10), 1u) << out_;
    const PngImage& listed = steps_.at(10);
    EXPECT_TRUE(TextShownAt(listed, 113, 162, "烧饼", 0xFFFF, 1));
    EXPECT_TRUE(TextShownAt(listed, 132, 187, "3", 0x001F));
    EXPECT_TRUE(TextShownAt(listed, 150, 238, "2", 0xF800));
    EXPECT_TRUE(TextShownAt(listed, 258 - 8 * 3, 262, "500", 0xFFE0));
    EXPECT_TRUE(TextShownAt(listed, 113, 287, "馒头", 0xFFFF));
    EXPECT_TRUE(TextShownAt(listed, 113, 312, "家传宝", 0xFFFF));
    // The bid redraws the price and sets the calls to 0.
    EXPECT_TRUE(TextShownAt(last, 258 - 8 * 3, 262, "600", 0xFFE0));
    EXPECT_TRUE(TextShownAt(last, 150, 238, "0", 0xF800));
    EXPECT_FALSE(TextShownAt(last, 258 - 8 * 3, 262, "500", 0xFFE0));
}

// The auction is no command for a ship under sail; once the server ends the voyage the
// boat manager stays, and the same command opens the auction house. The command runs
// once under sail (anchored on the voyage's start, 186/25) and once after the voyage
// ended (anchored on the walk probe that follows the end).
TEST_F(AuctionEndToEnd, AShipUnderSailRefusesTheAuctionAndTheEndedVoyageNoLonger) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9801 --x 500 --y 250");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nsetsail 4321 3 demo\nvoyage 1\nwait 1000\nvoyage 0\nwait 200\nprobe\n"
                               "expect 52 20000\nwait 300\n";
    RunDemo(script, "", "code6+60", 1500, "QCLIENT_NOTES=1 QCLIENT_COMMAND=8002@code186.25+10,8002@code6+10");
    EXPECT_EQ(Sent(52).size(), 1u) << out_;
    const std::string refusal = "note: " + platform::GbkToUtf8("出海无法使用此指令");
    size_t refusals = 0;
    for (size_t at = out_.find(refusal); at != std::string::npos; at = out_.find(refusal, at + 1)) ++refusals;
    EXPECT_EQ(refusals, 1u) << out_;
}

}  // namespace
}  // namespace qc::test
