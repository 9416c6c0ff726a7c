// The real program, headless on the demo data against the scripted test server: the
// server's market list (169/105) opens the stored-value card market with its two offers;
// a click selects Ann's and the buy link sends exactly one purchase of her offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class CardMarketEndToEnd : public DemoClientTest {};

TEST_F(CardMarketEndToEnd, TheServersListShowsTheOffersAndBuyingSendsTheSeller) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300 --value Money=1234");
    ASSERT_FALSE(entry.empty());
    // Ann sells 300 points for 30 days at 500, Bo 100 for 7 days at 99,999 (kind 1).
    const std::string offers =
        RunPeerTool("card_market_records.py", "offers 20:300:30:500:0:0:0:0:Ann:0 21:100:7:99999:0:0:0:0:Bo:1");
    ASSERT_FALSE(offers.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 500\nsend 169 " + offers + "\n";
    // The market stands at (280, 40): row 1 at y 120, the buy link at (538, 454).
    const std::string input =
        "after code169.105\n"
        "g20 click 400 128\n"
        "g40 click 580 463\n";
    const PngImage f = RunDemo(script, input, "code169.105+30", 2500);
    ASSERT_EQ(f.width, 800u);
    EXPECT_TRUE(TextShownAt(f, 280 + 84, 40 + 55, "卖家名称", 0xFE04, 1)) << out_;
    EXPECT_TRUE(TextShownAt(f, 320, 120, "1.Ann", 0xFFE0));  // selected
    EXPECT_TRUE(TextShownAt(f, 280 + 374 - 24, 120, "500 两", 0xFFE0));
    EXPECT_TRUE(TextShownAt(f, 320, 141, "2.Bo", 0xFFFF));
    EXPECT_TRUE(TextShownAt(f, 280 + 374 - 40, 141, "99999 两", 0xFFFF));
    EXPECT_EQ(Sent(155), std::vector<std::string>{std::string("\x3d\x14\x00\x00\x00", 5)}) << out_;
}

}  // namespace
}  // namespace qc::test
