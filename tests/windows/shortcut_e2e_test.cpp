// The real program, headless on the demo data against the scripted test server: the
// player drags the food of bag 3 from the inventory onto the control bar's shortcut slot
// 3 (its icon shows there) and right-clicks it there, which sends the item-use request.
// Meanwhile the server sends feature messages that must not derail the stream: the raw
// server-flag copy, a 169 of an unknown sub-code (ignored), a 169 cut short (dropped with
// one log line) and a 151 whose first byte belongs to nobody; the attribute message
// after them still moves the 精 gauge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class ShortcutEndToEnd : public DemoClientTest {};

size_t ShortcutCount(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(ShortcutEndToEnd, ADraggedFoodUsesFromSlotThreeWhileBadFeatureMessagesAreDropped) {
    const std::string entry =
        RunPeerTool("role_records.py", "entry --item 28601,0,1 --set JingMax=200 --set Jing=100");
    const std::string attrs = RunPeerTool("role_records.py", "attrs 22=50");
    ASSERT_FALSE(entry.empty());
    ASSERT_FALSE(attrs.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 200\n"
                               "c169flags 0100000000\n"
                               "c169 250 0102\n"
                               "c169short 3\n"
                               "c151 60 00\n"
                               "send 123 " + attrs + "\n";
    // The flag copy's claim record (151/46 hands the list builder what it leaves) is
    // closed by its close button. The inventory on tab 3; the food in bag slot 0 at
    // (231, 193) is dragged to shortcut slot 3 of the control bar, (190 + 3 x 42, 600 - 62)
    // = (316, 538).
    const std::string input =
        "580 click 618 166\n"
        "592 click 770 150\n"
        "598 click 348 179\n"
        "604 press 249 211\n"
        "612 release 334 556\n"
        "642 rclick 334 556\n";
    const PngImage f = RunFromEntry(script, input, 632, 700);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Rgb565At(f, 320, 542), 0xFC00);  // the food's icon on slot 3
    EXPECT_NE(Rgb565At(f, 320 - 42, 542), 0xFC00);  // slot 2 stays empty
    // The attribute message after the bad ones halved 精: the bar ends at 13 + 34.
    EXPECT_EQ(Rgb565At(f, 13 + 33, 503), 0x07E0);
    EXPECT_NE(Rgb565At(f, 13 + 34, 503), 0x07E0);

    // The right click on the shortcut: one item-use request for the food of bag 3.
    const std::vector<std::string> uses = Sent(11);
    ASSERT_EQ(uses.size(), 1u) << out_;
    const std::string fields = RunPeerTool("item_records.py", "decode-use " + ToHex(uses[0]));
    EXPECT_NE(fields.find("\"item\": 28601, \"word\": 0, \"slot\": 1"), std::string::npos) << fields;
    // Only the cut 169 left a line: its code, the unread bytes and the code before it.
    EXPECT_EQ(ShortcutCount(out_, "dropped"), 1u) << out_;
    EXPECT_NE(out_.find("169"), std::string::npos);
    EXPECT_NE(out_.find("previous code 169"), std::string::npos) << out_;
}

}  // namespace
}  // namespace qc::test
