// The real program, headless on the demo data against the scripted test server: the
// command panel's exchange menu opens the item exchange on its first tab with the demo's
// two recipes. The robe's recipe asks two salves the character lacks (its count in red,
// no button); the salve for nothing wants three hours online, which the server's clock
// gives: its button and 5 in the count prompt send exactly five exchanges of recipe 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class ItemExchangeEndToEnd : public DemoClientTest {};

TEST_F(ItemExchangeEndToEnd, TheMenuOpensTheRecipesAndFiveUnitsSendFiveExchanges) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300 --attr30 10 --value Money=1234");
    ASSERT_FALSE(entry.empty());
    // The game clock (51): 2,000 steps of 75 s online.
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nsend 51 00000000d0070000\n";
    // The window's client area starts at (94, 68); row 2's button at (400, 220) of it.
    const std::string input =
        "after code51\n"
        "g30 click 518 298\n"
        "g40 type 5\n"
        "g42 key RETURN\n";
    const PngImage f = RunDemo(script, input, "code51+70", 2500, "QCLIENT_COMMAND=8017@code51+10");
    ASSERT_EQ(f.width, 800u);
    // Row 1: the salves held and asked, in red (the character holds none); the money asked
    // in blue (it holds enough).
    EXPECT_TRUE(TextShownAt(f, 86 + 30, 60 + 150, "0/2", 0xF800)) << out_;
    EXPECT_TRUE(TextShownAt(f, 86 + 90, 60 + 150, "100", 0x001F));
    EXPECT_TRUE(TextShownAt(f, 86 + 30, 60 + 85, "需求条件", 0xFFFF));
    const std::string exchange("\x0f\x02\x00", 3);
    EXPECT_EQ(Sent(150), std::vector<std::string>(5, exchange)) << out_;
}

}  // namespace
}  // namespace qc::test
