// The real program, headless on the demo data against the scripted test server: the
// sect war's bout list opens the chooser, whose first line opens a bout; the server's
// answer opens the camp window as opener, its second battlefield arrow asks for 冰 原,
// the server's confirmation draws it, and with a member in camp 2 the start button
// starts the bout. The coded font inks every glyph, so the texts are found on the screen.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class SectWarEndToEnd : public DemoClientTest {
protected:
    static std::string Script() {
        return EnterVillageScript() +
               "wait 100\n"
               // Bout 3 opened by character 20, bout 5 started.
               "event 31 031400000001020000051500000008080801\n"
               "expect 49.22 30000\n"
               "event 32 01047800\n"
               "expect 49.26 30000\n"
               "event 36 d706\n"
               "event 34 011400000002\n"
               "expect 49.27 30000\n";
    }
};

// The chooser (300, 160): line 1 from (318, 200). The camp window (0, 0): battlefield
// arrow 2 at (137, 465), start at (300, 450).
constexpr const char* kSectWarInput =
    "700 click 330 205\n"
    "900 click 141 469\n"
    "1100 click 320 459\n";

TEST_F(SectWarEndToEnd, OpenerPicksTheFieldAndStarts) {
    UseCodedFont();
    const PngImage f = RunDemo(Script(), kSectWarInput, "1050", 1300);
    ASSERT_EQ(f.width, 800u);
    const std::vector<std::string> sent = Sent(49);
    ASSERT_GE(sent.size(), 3u) << out_;
    EXPECT_EQ(sent[0], "\x16");
    EXPECT_EQ(sent[1], std::string("\x1a\x04\xd7\x06", 4));
    EXPECT_EQ(sent[2], std::string("\x1b\x04\x02", 3));
    // After the server's confirmation: the heading and the second battlefield's name.
    EXPECT_TRUE(TextShownAt(f, 150, 435, "战场名称:", 0x001F)) << "the battlefield heading";
    EXPECT_TRUE(TextShownAt(f, 170, 455, "冰 原", 0xFC00, 1)) << "the battlefield's name";
}

}  // namespace
}  // namespace qc::test
