// The real program, headless on the demo data against the scripted test server: after
// login the peer gives the game points (50/111), the featured goods (172/52) and a
// catalogue of two brackets (93/9/2); the mall opens full-screen on the bulletin tab
// (49/119 goes out) with the points on its information line; the player opens a bracket,
// asks 2 units of one goods, 3 of another and 1 more of the first, one more of the second
// (refused: the points do not reach), and buys. With the coupon in bag 3 the question
// comes first and OK uses the coupon (code 11) before the order (159 "3" with the pairs
// in the order of first entry).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

std::string MallRoleRecords(const std::string& args) { return RunPeerTool("role_records.py", args); }

class MallEndToEnd : public DemoClientTest {};

std::string MallLe(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

TEST_F(MallEndToEnd, CatalogueOpensTheMallAndTheCartIsBoughtAfterTheCouponQuestion) {
    // The coupon in bag 3; arm strength 20 carries 100. The server's remaining-points
    // notice (50/111) gives 100 game points; the goods cost 10 and 20.
    const std::string entry = MallRoleRecords("entry --item 63068,0,1 --set Attr30=20");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\ngamepoints 100\nmallfeatured 30001 30002 30003\n"
                               "mallcatalogue A:s1=30001@10,30002@20,30003@5|B:t=30004@1,30005@1\n";
    // Tab 1 (bracket A), then the buy buttons of goods 0 and 1 with the number prompt: 2 of
    // the first, 3 of the second, 1 more of the first (90 points), then 1 more of the
    // second, which the points refuse.
    std::string input =
        "600 click 420 88\n"
        "620 click 400 205\n"
        "630 type 2\n"
        "632 key RETURN\n"
        "660 click 400 279\n"
        "670 type 3\n"
        "672 key RETURN\n"
        "700 click 400 205\n"
        "710 type 1\n"
        "712 key RETURN\n"
        "740 click 400 279\n"
        "750 type 1\n"
        "752 key RETURN\n"
        "780 click 60 390\n"
        "810 click 348 302\n";
    UseCodedFont();
    // The input and the frame count from the game entry, which brings the catalogue.
    const PngImage f = RunFromEntry(script, input, 590, 840);
    ASSERT_EQ(f.width, 800u);
    // Full screen, bulletin tab: the background and the bulletin picture.
    EXPECT_EQ(Rgb565At(f, 100, 300), 0x2945);
    EXPECT_EQ(Rgb565At(f, 320, 165), 0x18E3);  // the first bulletin bar
    EXPECT_EQ(Rgb565At(f, 310, 152), 0x4208);
    // The points on the second information line, the empty cart's total in 28 places.
    EXPECT_TRUE(TextShownAt(f, 25, 141, "游戏点数:100", 0xFFFF));
    EXPECT_TRUE(TextShownAt(f, 25 + 27 * 8, 353, "0", 0xFFFF));
    // Opening queued 49/119.
    EXPECT_EQ(Sent(49), (std::vector<std::string>{std::string("\x77")}));
    // The coupon's use (item 63068) went out before the order.
    const auto uses = Sent(11);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].substr(0, 2), MallLe(63068));
    const auto orders = Sent(159);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0], "3" + MallLe(30001) + MallLe(3) + MallLe(30002) + MallLe(3));
    EXPECT_LT(FirstIndex(11), FirstIndex(159));
}

}  // namespace
}  // namespace qc::test
