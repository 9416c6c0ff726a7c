// The real program, headless on the demo data against the scripted test server: the own
// character (4321) heads sect 300, whose table the server sends (code 67) with seven of
// its eight duty places held; Ann (77) is present on the map. The sect status message
// (191/7) opens the duty window; a second one while it is open opens nothing. A click on
// the second place of the first duty asks for a name, "Ann" is typed, and OK sends the
// places once (161/7) with Ann's id in the second place and the others as the table had
// them, shows the confirmation on the notice line and closes the window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

std::string SectDutyLe32(int32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

// The duty places of the sect table the script sends.
constexpr int32_t kSectDutyPlaces[8] = {11, 0, 12, 13, 14, 15, 16, 17};

class SectDutyEndToEnd : public DemoClientTest {
protected:
    static std::string Script() {
        const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300 --value SectId=300");
        EXPECT_FALSE(entry.empty());
        return "expect 25 5000\nsend 30 " + entry +
               "\nwait 100\n"
               "appear 77 9001 300 200 Ann 2 20\n"
               "sects 300:4321:Lotus:11/0/12/13/14/15/16/17\n"
               "wait 50\n"
               "sectstatus Lotus Cy,-,-,-,-,-,-,- Ann:Ti:1\n"
               "wait 50\n"
               "sectstatus Lotus Cy,-,-,-,-,-,-,- Ann:Ti:1\n"
               "expect 161.7 20000\n"
               "wait 200\n";
    }
};

// The window at (25, 80), opened by the sect status (191/7), from whose first arrival the
// ticks count: the first duty's second place is row 1 of the duty list from (171, 190);
// OK at (628, 60).
constexpr const char* kSectDutyInput =
    "490 click 225 298\n"
    "550 type Ann\n"
    "590 key RETURN\n"
    "630 click 680 155\n"
    "650 move 700 560\n";

TEST_F(SectDutyEndToEnd, TheSecondPlaceGoesToAnnAndTheOthersStay) {
    UseCodedFont();
    // The window 30 ticks after it opened; the run ends 160 ticks after the OK.
    const PngImage after = RunDemo(Script(), kSectDutyInput, "code191.7+790", 3000,
                                   "QCLIENT_INPUT_AFTER=code191.7 QCLIENT_EXIT_AFTER_DUMP=1", {30}, "code191.7");
    ASSERT_EQ(after.width, 800u) << out_;
    ASSERT_TRUE(steps_.count(30)) << out_;
    const PngImage& f = steps_.at(30);
    // The status lines and the member list of the duty window.
    EXPECT_TRUE(TextShownAt(f, 25 + 165, 80 + 55, "Lotus", 0xFFFF)) << out_;
    EXPECT_TRUE(TextShownAt(f, 25 + 419, 80 + 130, "1", 0xFFFF));
    EXPECT_TRUE(TextShownAt(f, 25 + 390, 80 + 190, "Ann", 0xFFFF));
    EXPECT_TRUE(TextShownAt(f, 25 + 171, 80 + 190, "Cy", 0xFFFF));

    std::string expected = "\x07";
    for (int place = 0; place < 8; ++place) expected += SectDutyLe32(place == 1 ? 77 : kSectDutyPlaces[place]);
    EXPECT_EQ(Sent(161), std::vector<std::string>{expected}) << out_;
    EXPECT_EQ(EventCount("sect_request"), 1u);

    // The window closed; its confirmation is on the notice line (the log at (0, 64)).
    EXPECT_FALSE(TextShownAt(after, 25 + 390, 80 + 190, "Ann", 0xFFFF));
    EXPECT_TRUE(FindShownText(after, "权责分配设定完成", 0xFFFF, 20, 74, 400, 74)) << out_;
}

// The demo's own sect-status step (its line of tests/peer/demo-script): the own character
// heads no sect, so 191/7 opens the status window, which lists the duty holders and then
// the members, Ann among them.
TEST_F(SectDutyEndToEnd, TheDemosSectStatusListsAnnAmongTheMembers) {
    UseCodedFont();
    std::string status;
    {
        const std::string command = Quote((SourceDir() / "tests" / "peer" / "demo-script").string());
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[4096];
        while (fgets(line, sizeof line, pipe) != nullptr)
            if (std::string(line).rfind("sectstatus ", 0) == 0) status = line;
        ASSERT_EQ(pclose(pipe), 0);
    }
    ASSERT_FALSE(status.empty());
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300");
    const PngImage f = RunDemo("expect 25 5000\nsend 30 " + entry + "\nwait 100\n" + status + "wait 300\n", "",
                               "code191.7+30", 1000);
    ASSERT_EQ(f.width, 800u) << out_;
    // The window at (25, 80): the list from (390, 87), 20 pixels a line: the header, the
    // eight duty lines, the member list's title, then the members.
    EXPECT_TRUE(TextShownAt(f, 25 + 390, 80 + 87 + 20 * 10, "demo", 0xFFFF)) << out_;
    EXPECT_TRUE(TextShownAt(f, 25 + 390, 80 + 87 + 20 * 11, "Ann", 0xFFFF)) << out_;
    EXPECT_TRUE(TextShownAt(f, 25 + 390, 80 + 87 + 20 * 12, "Bo", 0xFFFF)) << out_;
}

}  // namespace
}  // namespace qc::test
