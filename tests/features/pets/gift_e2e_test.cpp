// The real program, headless on the demo data against the scripted test server: a right
// click on the sky lantern in the inventory opens the lantern window; a typed theme and
// the name prompt's typed receiver send the gift (152/1: the receiver's id, the item and
// the theme blank-padded to 8 bytes) and then the wish on channel 13, which starts with
// the receiver's 4 id bytes.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class GiftEndToEnd : public DemoClientTest {};

std::string GiftE2eHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) s += {digits[c >> 4], digits[c & 15]};
    return s;
}

TEST_F(GiftEndToEnd, ALanternToAPlayerNamedInThePrompt) {
    const std::string entry = RunPeerTool("item_records.py", "entry sky-lantern");
    ASSERT_FALSE(entry.empty());
    // From the players' list (64, which names Ann): at 20/26 the inventory and its tab 3;
    // at 32 a right click on bag slot 0 (the lantern). The window stands at (80, 100): its
    // theme editor at (317, 166), the name button at (438, 315). The name prompt takes the
    // keys at once; RETURN answers it. (The script's typed text is UTF-8: "春".)
    const std::string input =
        "20 click 770 150\n26 click 348 179\n32 rclick 240 200\n50 click 330 176\n54 type \xe6\x98\xa5\n"
        "60 click 470 325\n70 type Ann\n76 key RETURN\n";
    RunDemo("expect 25 5000\nsend 30 " + entry + "\nwait 100\nplayers 5000:Ann:2\nexpect 152 30000\nexpect 2 5000\n"
            "wait 200\n",
            input, "code64+120", 3000, "QCLIENT_INPUT_AFTER=code64", {56}, "code64");
    // The window's background (the demo's plain block) 56 ticks after the list.
    ASSERT_EQ(steps_.count(56), 1u);
    EXPECT_EQ(Rgb565At(steps_[56], 90, 380), 0x28EB);
    const auto gifts = Sent(152);
    ASSERT_EQ(gifts.size(), 1u) << out_;
    // Sub-code 1, id 5000, item 40497, then the theme: "春" (two bytes) and six blanks.
    const std::string gift = GiftE2eHex(gifts[0]);
    EXPECT_EQ(gift.substr(0, 14), "0188130000319e") << gift;
    EXPECT_EQ(gifts[0].size(), 1u + 4 + 2 + 8) << gift;
    EXPECT_EQ(gifts[0].substr(9), "      ") << gift;
    const auto chats = Sent(2);
    ASSERT_EQ(chats.size(), 1u) << out_;
    // Channel 13, no item links, then the receiver's id bytes and nothing more (no wish).
    EXPECT_EQ(GiftE2eHex(chats[0]), "0d0088130000");
}

}  // namespace
}  // namespace qc::test
