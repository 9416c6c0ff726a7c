// The real program, headless on the demo data against the scripted test server: with
// draw 12 on sale, entering the demo map touches an area whose event is NPC service 100,
// which opens the prize-claim window; it asks for the results of draws 9 to 11 (162/26).
// The server sends them (151/36); typing 11 and a query ask for the tickets and the pools
// of draw 11 (162/27, 162/29). The server lists a bought group (151/38) and the lotto
// amounts (151/42): the exchange window opens, one option a tier is clicked and the
// choice goes out (162/28 with draw 11 and the four options). The announced draw of
// period 12 (151/37/4) asks for that draw's tickets (162/27). In the coded font the list,
// the claim question and the announced balls and lines are read off the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_data.h"
#include "demo_lottery.h"
#include "support/archive_writer.h"
#include "support/client_run.h"
#include "support/coded_font.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/scene_writers.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

// The server's announcement of a draw shares its record and first byte (151/37) with the
// period and sale records the run begins with, so a dump cannot wait for it: the peer
// follows it with a record of the same code that no handler takes (first byte 250), which
// the end of the run and the announcement's frames count from.
const char* const kClaimE2eEndMark = "send 151 fa\n";
const char* const kClaimE2eEndAnchor = "code151.250";

TEST(LotteryClaimEndToEnd, ServiceOneHundredQueriesADrawAndTheExchangeSendsTheChoice) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    const std::string package = BuildEventPackage({{"lottery", 1, {}, {0}}, {"lottery2", 1, {}, {0}}, {"npc", 0, {}, {0}}},
                                                  {}, {ParamEffect(19, 100)});
    ASSERT_TRUE(WriteArchive(dir.path() / "share" / "pic" / "EvtMrg3.mrg", {{"0000", PackEntry(package)}}));
    const std::string entry = RunPeerTool("role_records.py", "entry");
    ASSERT_FALSE(entry.empty());
    const std::string script =
        "expect 25 5000\nlotteryperiod 12\nlotterysale 0\nsend 30 " + entry +
        "\nexpect 162.26 30000\nlotteryresults 9 1,2,3,4,5,6,7/8,9,10,11,12,13,14/3,11,25,30,41,49,7\n"
        "expect 162.29 30000\nlotterybought 11 1 1 030b191e2931\nlotteryamounts 100,200,300,400\n"
        "expect 162.28 30000\nlotterydraw 12 3,11,25,30,41,49,7\nexpectnew 162.27 30000\n" + kClaimE2eEndMark;

    // Input ticks count from the results' arrival. The claim window stands at (300, 50):
    // its draw editor at (405, 70), the query button at (340, 113).
    std::string in;
    in += "20 click 450 85\n30 type 11\n50 click 380 128\n";
    // The exchange window at (150, 60), opened by the amounts (151/42) the query brings:
    // the first row of each tier, then confirm.
    in += "after code151.42\ng250 click 169 141\ng255 click 369 141\ng260 click 569 141\ng265 click 569 311\n"
          "g270 click 670 100\n";

    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.input = in;
    options.extraEnv = "QCLIENT_INPUT_AFTER=code151.36";
    options.maxTicks = 8000;
    // The run ends soon after the server has read the request for draw 12's tickets.
    options.dump = kClaimE2eEndAnchor + std::string("+20");
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    peer.WaitClosed();
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;

    std::vector<std::string> claims;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 162) claims.push_back(r.payload);
    ASSERT_GE(claims.size(), 5u) << run.out;
    EXPECT_EQ(claims[0], std::string("\x1a\x09\x00\x0b\x00", 5));
    EXPECT_EQ(claims[1], std::string("\x1b\x0b\x00", 3));
    EXPECT_EQ(claims[2], std::string("\x1d\x0b\x00", 3));
    ASSERT_EQ(claims[3].size(), 8u);
    EXPECT_EQ(claims[3].substr(0, 3), std::string("\x1c\x0b\x00", 3));
    EXPECT_EQ(claims[3].substr(4), std::string("\x01\x01\x01\x01", 4));
    // The announcement of draw 12 asks for the tickets of that draw.
    EXPECT_EQ(claims[4], std::string("\x1b\x0c\x00", 3));
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The announcement's kept frames, in ticks from its arrival: none of them is one of the
// claim window's (150, 310, 400).
constexpr int kClaimE2eDrawFirst = 75;
constexpr int kClaimE2eDrawLast = 3275;

// Whether all seven balls of draw 12 (3, 11, 25, 30, 41, 49 and the special 7) lie in the
// announcement's cells: the window at (320, 170), six cells of 25 pixels from (+10, +135),
// the special one at (+165, +135); each ball's own colour near its top.
bool ClaimE2eAllBallsShown(const PngImage& f) {
    static constexpr int kNumbers[7] = {3, 11, 25, 30, 41, 49, 7};
    for (int i = 0; i < 7; ++i) {
        const int x = 320 + (i < 6 ? 10 + 25 * i : 165) + 12;
        if (FramePixel(f, x, 170 + 135 + 4) != FrameColour(demo::LotteryDemoBallColour(kNumbers[i]))) return false;
    }
    return true;
}

// The same run in the coded font, as a player reads it: the bought groups and the prize
// lines of draw 11 in the claim list, the claim question with "全部兑换", whose answer
// (claim item 6) goes out with the four options of the amounts 151/42 brought, and the
// balls and both chat lines of the announced draw 12.
TEST(LotteryClaimEndToEnd, TheListTheClaimQuestionAndTheBallsShowOnTheScreen) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    WriteCodedFont(dir.path() / "share");
    // The service stands on the avatar's place and comes again whenever its effect ends:
    // here its condition is the server's, which grants it until the claim is sent.
    const std::string package =
        BuildEventPackage({{"lottery", 1, {0}, {0}}, {"lottery2", 1, {}, {}}, {"npc", 0, {}, {}}},
                          {TaggedCondition(2, {{30, 1}}, {})}, {ParamEffect(19, 100)});
    ASSERT_TRUE(WriteArchive(dir.path() / "share" / "pic" / "EvtMrg3.mrg", {{"0000", PackEntry(package)}}));
    const std::string entry = RunPeerTool("role_records.py", "entry");
    ASSERT_FALSE(entry.empty());
    // Draw 11: one own group with a first prize, one linked bundle of ten numbers; a first
    // prize pool of 1000 shared by one winning group.
    const std::string bundle = "0102030405060708090a" + std::string(78, '0');
    const std::string script =
        "expect 25 5000\nlotteryperiod 12\nlotterysale 0\nanswer107 0\nsend 30 " + entry +
        "\nexpect 162.26 30000\nlotteryresults 9 1,2,3,4,5,6,7/8,9,10,11,12,13,14/3,11,25,30,41,49,7\n"
        "expect 162.29 30000\nlotterybought 11 1 1 030b191e2931 0,0,0,0,0,0,1,0\n"
        "lotterybought 11 3 1 " + bundle + "\nlotteryprizes 11 0 1000:1,2000:4,3000:0,4000:0\n"
        "lotteryamounts 100,200,300,400\n"
        "expect 162.28 30000\nanswer107 -\nlotterydraw 12 3,11,25,30,41,49,7\n" + kClaimE2eEndMark;

    // Ticks count from the results' arrival, then (g) from that of the amounts (151/42)
    // the query brings with the bought groups. The claim window at (300, 50): its draw
    // editor at (405, 70), query (340, 113), claim (490, 113); its list's rows of 16 from
    // (339, 163), its scroll track from (575, 160). The amounts open the exchange window at
    // (150, 60) at once: its close button (723, 73) shuts it until the claim is answered.
    std::string in = "20 click 450 85\n30 type 11\n50 click 380 128\n";
    in += "after code151.42\ng100 click 730 80\ng200 click 580 430\n";
    // The claim question at (300, 170): its drop button at (486, 246) opens the list of
    // the six items at (350, 272), rows of 20 from (358, 280); OK at (350, 319).
    in += "g350 click 530 128\ng370 click 494 255\ng430 click 400 390\ng450 click 374 329\n";
    // One option a tier, then confirm.
    in += "g500 click 169 141\ng505 click 369 141\ng510 click 569 141\ng515 click 569 311\ng550 click 670 100\n";

    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.input = in;
    options.extraEnv = "QCLIENT_INPUT_AFTER=code151.36";
    options.maxTicks = 4700;
    options.stepAnchor = "code151.42";
    options.stepDumps = {150, 310, 400};
    // The announcement's frames count from its arrival (the mark right behind it); the run
    // ends once it has gone and its lines are written.
    for (int t = kClaimE2eDrawFirst; t <= kClaimE2eDrawLast; t += 100)
        options.anchoredSteps.push_back({kClaimE2eEndAnchor, t});
    options.dump = kClaimE2eEndAnchor + std::string("+") + std::to_string(kClaimE2eDrawLast + 20);
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    peer.WaitClosed();
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;

    std::vector<std::string> claims;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 162 && !r.payload.empty() && r.payload[0] == '\x1c') claims.push_back(r.payload);
    EXPECT_EQ(claims, std::vector<std::string>{std::string("\x1c\x0b\x00\x06\x01\x01\x01\x01", 8)}) << run.out;

    ASSERT_TRUE(run.steps.count(150) && run.steps.count(310) && run.steps.count(400)) << run.out;
    // The top of the list: the own group's header and its first-prize count.
    const PngImage& top = run.steps.at(150);
    EXPECT_TRUE(TextShownAt(top, 339, 163, "您所购买的玩家选号共有1组_", 0x0841));
    EXPECT_TRUE(FindShownText(top, "头奖 x1", 0x0841, 339, 163, 339, 450).has_value());
    EXPECT_TRUE(FindShownText(top, "第1组有10个数字：", 0x0841, 339, 163, 339, 450).has_value());
    // Scrolled to its end: the first prize's amount, (1000 div 1) x 1.
    EXPECT_TRUE(FindShownText(run.steps.at(310), "晶化钻X1 个1000元", 0x0841, 339, 163, 339, 450).has_value());
    // The question's sixth item.
    EXPECT_TRUE(FindShownText(run.steps.at(400), "全部兑换", 31, 350, 370, 420, 400).has_value());

    // The announcement: all seven balls in their cells in one frame, then, once it has
    // gone, both chat lines (system kind 12: outlined, cyan; the first one is
    // wider than the history and wraps before its last character).
    bool balls = false;
    for (const auto& [tick, frame] : run.steps)
        if (tick % 100 == kClaimE2eDrawFirst % 100 && ClaimE2eAllBallsShown(frame)) balls = true;
    EXPECT_TRUE(balls) << run.out;
    ASSERT_TRUE(run.steps.count(kClaimE2eDrawLast)) << run.out;
    const PngImage& last = run.steps.at(kClaimE2eDrawLast);
    EXPECT_FALSE(ClaimE2eAllBallsShown(last));
    EXPECT_TRUE(FindShownText(last, "乐透讯息:第12期乐透彩开奖", 0x07FF, 20, 64, 20, 432, 1).has_value());
    EXPECT_TRUE(FindShownText(last, "3,11,25,30,41,49,特别号:7", 0x07FF, 20, 64, 20, 432, 1).has_value());
}

}  // namespace
}  // namespace qc::test
