// The real program, headless on the demo data against the scripted test server: with
// draw 12 on sale, entering the demo map touches an area whose event is NPC service 100,
// which opens the prize-claim window; it asks for the results of draws 9 to 11 (162/26).
// The server sends them (151/36); typing 11 and a query ask for the tickets and the pools
// of draw 11 (162/27, 162/29). The server lists a bought group (151/38) and the lotto
// amounts (151/42): the exchange window opens, one option a tier is clicked and the
// choice goes out (162/28 with draw 11 and the four options). The announced draw of
// period 12 (151/37/4) asks for that draw's tickets (162/27).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_data.h"
#include "support/archive_writer.h"
#include "support/client_run.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/scene_writers.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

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
        "expect 162.28 30000\nlotterydraw 12 3,11,25,30,41,49,7\nwait 2000\n";

    // Input ticks count from the results' arrival. The claim window stands at (300, 50):
    // its draw editor at (405, 70), the query button at (340, 113).
    std::string in;
    in += "20 click 450 85\n30 type 11\n50 click 380 128\n";
    // The exchange window at (150, 60): the first row of each tier, then confirm.
    in += "300 click 169 141\n305 click 369 141\n310 click 569 141\n315 click 569 311\n320 click 670 100\n";

    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.input = in;
    options.extraEnv = "QCLIENT_INPUT_AFTER=code151.36";
    options.maxTicks = 8000;
    options.keepRunning = true;
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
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
