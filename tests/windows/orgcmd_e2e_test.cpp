// The real program, headless on the demo data against the scripted test server: the
// player, leader of a new organisation, runs the command "查看组织干部" from the command
// panel; the client tells the server the window opens (36/5/1) and asks for the officer
// view (81/2), the server answers it (88), and the view shows the officers centred in
// their rank places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class OrgCommandEndToEnd : public DemoClientTest {};

TEST_F(OrgCommandEndToEnd, TheOfficerCommandAsksForTheViewAndShowsTheServersAnswer) {
    UseCodedFont();
    const std::string entry = RunPeerTool("item_records.py", "entry food");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\n"
                               "players 20:Ann:2\n"
                               "orgfounded 4321 12 Gang\n"
                               "orgrank 20 3 12\n"
                               "orgviewanswer 2 orgranking 1 1234567 3 Me:1:lead Ann:3:hint Bo:4:-\n";
    // The command 600 ticks after the game entry; the frame 99 ticks after the answer (88).
    const PngImage f = RunDemo(script, "", "code88+99", 3000, "QCLIENT_COMMAND=5021@code30+600 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u);
    // One request for the view, right after the window notice.
    ASSERT_EQ(Sent(81), std::vector<std::string>{std::string("\x02", 1)}) << out_;
    EXPECT_EQ(EventCount("org_view_request"), 1u);
    int previous = FirstIndex(81) - 1;
    while (previous >= 0 && events_[static_cast<size_t>(previous)].event != "record") --previous;
    ASSERT_GE(previous, 0);
    EXPECT_EQ(events_[static_cast<size_t>(previous)].code, 36);
    EXPECT_EQ(events_[static_cast<size_t>(previous)].payload, std::string("\x05\x01", 2));
    // The answer's officers, each behind the seven blanks that centre its name in 140
    // pixels: rank 1 in label 1 at (339, 173), rank 3 in label 4 at (267, 313).
    const std::vector<std::pair<std::string, std::pair<int, int>>> names{{"Me", {339 + 56, 173}},
                                                                         {"Ann", {267 + 56, 313}}};
    for (const auto& [name, at] : names) {
        const auto found = FindShownText(f, name, 0xFFFF, at.first - 24, at.second - 4, at.first + 24, at.second + 8);
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(found->first, at.first) << name;
    }
}

}  // namespace
}  // namespace qc::test
