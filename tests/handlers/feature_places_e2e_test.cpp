// The real program, headless on the demo data against the scripted test server: the
// server confirms a remembered place (185/31) and offers the teleport back to it
// (185/32), and a click on OK sends exactly the teleport request (153/34, value 2); a
// small storage box's contents (169/177) open the list pop-up under the box's name with
// its lines in id order and the count of kinds, after a contest reward (169/44); the
// reward's money note runs across the notice line. The server's empty-drop request
// (169/56) and a colour-ball card trade invitation answered yes (151/15) go out as the
// peer decodes them (13, 162/5, 162/1).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

// The clicks of a player looking for the question's OK button: row by row over every place
// the dialog can take, 300 ms apart, from `tick` on.
std::string PlacesQuestionSweep(int tick) {
    std::string input;
    for (int y = 190; y <= 450; y += 16)
        for (int x = 180; x <= 600; x += 40, tick += 15)
            input += std::to_string(tick) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return input;
}

class FeaturePlacesEndToEnd : public DemoClientTest {};

TEST_F(FeaturePlacesEndToEnd, ARememberedPlaceIsOfferedAndOkSendsTheTeleportOnce) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 100\nc185placeresult 1\nc185teleport 1 10 20\nexpect 153 60000\nwait 300\n";
    const PngImage f = RunDemo(script, PlacesQuestionSweep(900), "code185+10", 3900);
    ASSERT_EQ(f.width, 800u) << out_;
    // The question wraps in the dialog: its start shows.
    EXPECT_TRUE(FindShownText(f, "确定要传送到", 0x0841, 100, 100, 700, 500).has_value()) << out_;
    std::vector<std::string> teleports;
    for (const std::string& payload : Sent(153))
        if (!payload.empty() && payload[0] == 34) teleports.push_back(payload);
    EXPECT_EQ(teleports, (std::vector<std::string>{std::string("\x22\x02", 2)})) << out_;
    EXPECT_EQ(out_.find("server message 185"), std::string::npos) << out_;
    EXPECT_EQ(out_.find("outgoing world: PendingTeleportSlot"), std::string::npos) << out_;
}

TEST_F(FeaturePlacesEndToEnd, AStorageBoxListsItsKindsInIdOrderAfterAReward) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 100\nc169reward 50 0 28601:2\nc169storage 1 28601:2 11010:1 12010:5\nwait 300\n";
    const PngImage f = RunDemo(script, "", "code169+10", 1500, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(FindShownText(f, "小型置物箱", 0xFC00, 280, 85, 662, 409).has_value()) << out_;
    EXPECT_TRUE(FindShownText(f, "目前已存放3种物品", 0x07E0, 280, 85, 662, 430).has_value()) << out_;
    // The lines in id order: 11010 铁剑, 12010 布甲, 28601 馒头.
    const auto sword = FindShownText(f, "铁剑", 0xFFFF, 280, 85, 662, 409);
    const auto armour = FindShownText(f, "布甲", 0xFFFF, 280, 85, 662, 409);
    const auto bun = FindShownText(f, "馒头", 0xFFFF, 280, 85, 662, 409);
    ASSERT_TRUE(sword && armour && bun) << out_;
    EXPECT_LT(sword->second, armour->second);
    EXPECT_LT(armour->second, bun->second);
    // The reward and the place result are read whole (their notes: the handlers' tests).
    EXPECT_EQ(out_.find("server message 169 dropped"), std::string::npos) << out_;
    EXPECT_EQ(out_.find("HandleStorageBoxMessage"), std::string::npos) << out_;
}

// The demo's own storage-box step (its line of tests/peer/demo-script): the longest name a
// list keeps (20 bytes) and a 4-byte one are padded to the same width, so the counts of
// every line stand in one column, in id order.
TEST_F(FeaturePlacesEndToEnd, TheDemosStorageBoxLinesUpItsLongAndShortNames) {
    UseCodedFont();
    std::string storage;
    {
        const std::string command = Quote((SourceDir() / "tests" / "peer" / "demo-script").string());
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[4096];
        while (fgets(line, sizeof line, pipe) != nullptr)
            if (std::string(line).rfind("c169storage ", 0) == 0) storage = line;
        ASSERT_EQ(pclose(pipe), 0);
    }
    ASSERT_EQ(storage, "c169storage 1 28604:1 28601:3 12010:5\n");
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 100\n" + storage + "wait 300\n";
    const PngImage f = RunDemo(script, "", "code169.177+10", 1500, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    const auto armour = FindShownText(f, "布甲" + std::string(20, ' ') + "x 5", 0xFFFF, 280, 85, 662, 409);
    const auto bun = FindShownText(f, "馒头" + std::string(20, ' ') + "x 3", 0xFFFF, 280, 85, 662, 409);
    const auto lotus = FindShownText(f, "天山雪莲九转还魂金丹" + std::string(4, ' ') + "x 1", 0xFFFF, 280, 85, 662, 409);
    ASSERT_TRUE(armour && bun && lotus) << out_;
    EXPECT_EQ(bun->first, armour->first);
    EXPECT_EQ(lotus->first, armour->first);
    EXPECT_LT(armour->second, bun->second);
    EXPECT_LT(bun->second, lotus->second);
    EXPECT_TRUE(FindShownText(f, "目前已存放3种物品", 0x07E0, 280, 85, 662, 430).has_value()) << out_;
}

TEST_F(FeaturePlacesEndToEnd, AContestRewardIsNotedOnTheNoticeLine) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 300\nc169reward 50 0\nwait 3000\n";
    // The note enters from the right and shows whole about 160 ticks later.
    const PngImage f = RunDemo(script, "", "code169+160", 3000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(FindShownText(f, "获得奖励金: 50", 0xFFFF, 20, 74, 268, 74)) << out_;
}

TEST_F(FeaturePlacesEndToEnd, AnEmptyDropAndAYesToACardTradeGoOutAsThePeerReadsThem) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    // 169/56 first; then Ann (20), standing beside the avatar on the entry's map (0), asks
    // to trade colour-ball cards (151/15 with her id).
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 100\nc169 56\nexpect 13 60000\nappears 0 20:300:200:Ann:2\nwait 100\n"
                               "c151 15 14000000\nexpect 162.1 60000\nwait 300\n";
    const PngImage f = RunDemo(script, PlacesQuestionSweep(900), "code151+10", 3900);
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(FindShownText(f, "Ann想与你换彩球卡", 0x0841, 100, 100, 700, 500).has_value()) << out_;
    // What the peer read of the client's records, in order: the empty drop (one record of
    // zeros), the yes to Ann, then the cards asked for; no record of a wrong length.
    std::vector<std::string> decoded;
    for (const PeerEvent& e : events_) {
        if (e.event == "item_drop")
            decoded.push_back("drop " + e.Field("count") + " " + e.Field("item") + " " + e.Field("variant") + " " +
                              e.Field("item_byte") + " " + e.Field("x") + " " + e.Field("y"));
        if (e.event == "colour_ball_card_answer")
            decoded.push_back("answer " + e.Field("asker") + " " + e.Field("answer"));
        if (e.event == "colour_ball_card_request") decoded.push_back("cards asked");
    }
    EXPECT_EQ(decoded, (std::vector<std::string>{"drop 1 0 0 0 0 0", "answer 20 1", "cards asked"})) << out_;
    EXPECT_EQ(EventCount("colour_ball_card_answer_bad") + EventCount("colour_ball_card_request_bad"), 0u);
    EXPECT_EQ(out_.find("server message 151"), std::string::npos) << out_;
}

}  // namespace
}  // namespace qc::test
