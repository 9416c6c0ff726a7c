// The real program, headless on the demo data against the scripted test server: with the
// waist pack (40943) carried, the inventory opens in its pack layout ("Nfrm004"); the
// food dragged from bag 3 onto the pack's first place goes out as exactly one 152/14
// with its item id, variant and item byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class WaistPackEndToEnd : public DemoClientTest {};

TEST_F(WaistPackEndToEnd, ABagItemDraggedOntoAPackPlaceIsSentOnce) {
    const std::string entry = RunPeerTool("item_records.py", "entry food waist-pack");
    ASSERT_FALSE(entry.empty());
    // The window at (150, 30); in the pack layout tab 3 lies at (150 + 178, 30 + 126), bag
    // slot 0 at (150 + 81, 30 + 150) and pack place 0 at (150 + 119, 30 + 335).
    const std::string input =
        "592 click 770 150\n"
        "598 click 348 166\n"
        "604 press 249 198\n"
        "612 release 287 383\n";
    const PngImage f = RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", input, 632, 700);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Rgb565At(f, 160, 40), 0x5AEB);  // "Nfrm004"
    std::vector<std::string> moves;
    for (const std::string& p : Sent(152))
        if (!p.empty() && static_cast<uint8_t>(p[0]) == 14) moves.push_back(p);
    ASSERT_EQ(moves.size(), 1u) << out_;
    // Item 28601 (LE 0x6FB9), variant 0, item byte 1.
    EXPECT_EQ(moves[0], std::string("\x0E\xB9\x6F\x00\x00\x01", 6));
}

}  // namespace
}  // namespace qc::test
