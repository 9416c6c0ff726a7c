// The widget gallery in the real program, headless on the demo data against the test
// server: opened over the game stage by the test switch, a click on line 2 of the mail
// list sends the list choice (58 with 2) and shows the line selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class GalleryEndToEnd : public DemoClientTest {};

TEST_F(GalleryEndToEnd, MailListLineTwoSendsTheListChoice) {
    const std::string entry = RunPeerTool("role_records.py", "entry");
    ASSERT_FALSE(entry.empty());
    // The game stage is reached long before tick 600; the gallery opens then. The mail
    // list stands at (300, 260): line 2's text from x 340, rows 15 high from y 270.
    const PngImage f = RunDemo("expect 25 5000\nsend 30 " + entry + "\n", "650 click 350 305\n", "700", 710,
                               "QCLIENT_GALLERY=600");
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Sent(58), (std::vector<std::string>{std::string(1, '\x02')}));
    // The selected line: yellow on blue, opaque, from x 320 in row 2.
    EXPECT_EQ(Rgb565At(f, 322, 302), 0x001F);
}

TEST_F(GalleryEndToEnd, WithoutTheSwitchNoGalleryAndNoChoice) {
    const std::string entry = RunPeerTool("role_records.py", "entry");
    ASSERT_FALSE(entry.empty());
    const PngImage f = RunDemo("expect 25 5000\nsend 30 " + entry + "\n", "650 click 350 305\n", "700", 710);
    ASSERT_EQ(f.width, 800u);
    EXPECT_TRUE(Sent(58).empty());
}

}  // namespace
}  // namespace qc::test
