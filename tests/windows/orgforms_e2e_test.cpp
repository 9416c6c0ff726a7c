// The real program, headless on the demo data against the scripted test server: the
// server's officer view (88) of the own organisation shows its three officers centred in
// their rank places; its rank button opens the rank dialog, where "Ann", the list's
// fourth rank and OK send one 72 for Ann with rank 4; the rank button and a second view's
// close button send the window notice 36/5/1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class OrgFormsEndToEnd : public DemoClientTest {};

TEST_F(OrgFormsEndToEnd, OfficerViewRankDialogAndWindowNotice) {
    UseCodedFont();
    const std::string entry = RunPeerTool("item_records.py", "entry food");
    ASSERT_FALSE(entry.empty());
    const std::string ranking = "orgranking 1 1234567 3 Me:1:lead Ann:3:hint Bo:4:-\n";
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\n"
                               "players 20:Ann:2\n"
                               "orgfounded 4321 12 Gang\n"
                               "orgrank 20 3 12\n" +
                               ranking + "expect 72 60000\n" + ranking;
    // The view's rank button at screen (426, 471); the dialog at (220, 180): its list
    // button at (540, 260), the list's third row (the fourth rank) at y 324-335, OK at
    // (357, 297); the second view's close button at (713, 73). The clicks count from the
    // view they act on: the first officer view (the first 88) and the second, which the
    // server sends once it has the rank (the second 88).
    const std::string input =
        "after code88\n"
        "g612 click 480 480\n"
        "g622 type Ann\n"
        "g632 click 548 270\n"
        "g642 click 460 329\n"
        "g652 click 380 306\n"
        "after code88#2\n"
        "g100 click 720 80\n";
    const PngImage f = RunDemo(script, input, "code88+602", 4000, "QCLIENT_END_AT=code88#2+168");
    ASSERT_EQ(f.width, 800u);
    // Rank 1 in label 1 at (339, 173), rank 3 in label 4 at (267, 313), rank 4 in label 8
    // at (115, 411), each behind the seven blanks that centre its name in 140 pixels.
    const std::vector<std::pair<std::string, std::pair<int, int>>> names{
        {"Me", {339 + 56, 173}}, {"Ann", {267 + 56, 313}}, {"Bo", {115 + 56, 411}}};
    for (const auto& [name, at] : names) {
        const auto found = FindShownText(f, name, 0xFFFF, at.first - 24, at.second - 4, at.first + 24, at.second + 8);
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(found->first, at.first) << name;
    }
    // The rank dialog's answer: one 72 with Ann's id and rank 4, decoded by the peer.
    ASSERT_EQ(Sent(72), std::vector<std::string>{std::string("\x14\x00\x00\x00\x04", 5)}) << out_;
    EXPECT_EQ(EventCount("org_rank_set"), 1u);
    // The rank button and the second view's close tell the server the window closed (the
    // map entry sends the same notice before them).
    std::vector<int> before, after;
    for (size_t i = 0; i < events_.size(); ++i)
        if (events_[i].event == "record" && events_[i].code == 36 && events_[i].payload == std::string("\x05\x01", 2))
            (static_cast<int>(i) < FirstIndex(72) ? before : after).push_back(static_cast<int>(i));
    EXPECT_EQ(before.size(), 2u) << out_;
    EXPECT_EQ(after.size(), 1u) << out_;
}

}  // namespace
}  // namespace qc::test
