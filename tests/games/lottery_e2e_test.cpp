// The real program, headless on the demo data against the scripted test server: the peer
// sends the period on sale and opens sales (151/37); entering the demo map touches an
// area whose event is NPC service 99, which opens the purchase window; scripted clicks
// pick six own numbers with the picker and buy (162/21), pick a 10-number consecutive
// bundle and buy it (162/23, 210 groups), then widen it to 20 numbers and confirm: the
// 38,760 groups fill the list on the generator while the frames go on, and a click marks
// one of its rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "demo_lottery.h"
#include "support/demo_copy.h"
#include "support/archive_writer.h"
#include "support/client_run.h"
#include "support/peer_process.h"
#include "support/scene_writers.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

// The scripted clicks, one every five ticks from tick 1600.
struct LotteryClicks {
    int tick = 1600;
    std::string text;
    void Click(int x, int y) {
        text += std::to_string(tick) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
        tick += 5;
    }
    // The window stands at (150, 50); the picker opens at (350, 100).
    void PickNumber(int slotX, int slotY, int number) {
        Click(slotX, slotY);
        const int t = number - 1;
        Click(382 + 27 * (t % 7), 124 + 27 * (t / 7));
    }
    void OwnSlot(int i, int number) { PickNumber(190 + 35 * i, 142, number); }
    void GridSlot(int i, int number) { PickNumber(190 + 35 * (i % 7), 142 + 34 * (i / 7), number); }
};

TEST(LotteryEndToEnd, ServiceNinetyNineOpensThePurchaseWindowWhereOwnNumbersAndBundlesGoOut) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    // The start area's events are NPC service 99 (no conditions: no server check).
    const std::string package = BuildEventPackage({{"lottery", 1, {}, {0}}, {"lottery2", 1, {}, {0}}, {"npc", 0, {}, {0}}},
                                                  {}, {ParamEffect(19, 99)});
    ASSERT_TRUE(WriteArchive(dir.path() / "share" / "pic" / "EvtMrg3.mrg", {{"0000", PackEntry(package)}}));
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=10000000 --set Attr30=20");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nlotteryperiod 812\nlotterysale 0\nexpect 162 30000\n"
                               "lotteryown 1 9998000 3,8,15,22,41,49\nwait 20000\n";

    LotteryClicks in;
    const int own[6] = {3, 8, 15, 22, 41, 49};
    for (int i = 0; i < 6; ++i) in.OwnSlot(i, own[i]);
    in.Click(629, 465);  // buy
    in.Click(326, 90);   // the consecutive-bundle tab
    for (int i = 0; i < 10; ++i) in.GridSlot(i, 2 * i + 2);
    in.Click(629, 465);  // buy the 10-number bundle
    for (int i = 10; i < 20; ++i) in.GridSlot(i, 2 * i + 2);
    in.Click(221, 419);  // confirm: 38,760 groups
    // The generator's worker fills the list on its thread; the stepped clock stands still
    // until it is done (the harness's lockstep), so the list is whole a frame after the
    // confirm, however slowly the worker runs. A few frames later the third row is marked.
    in.tick += 20;
    in.Click(460, 175);
    const int dumpTick = in.tick;

    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.dump = std::to_string(dumpTick);
    options.input = in.text;
    options.maxTicks = dumpTick + 10;
    options.keepRunning = true;
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;

    std::vector<std::string> purchases;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 162) purchases.push_back(r.payload);
    std::string bundle{"\x17"};
    for (int i = 0; i < 10; ++i) bundle.push_back(static_cast<char>(2 * i + 2));
    bundle.append(39, '\0');
    const std::vector<std::string> want = {std::string("\x15\x03\x08\x0f\x16\x29\x31"), bundle};
    EXPECT_EQ(purchases, want) << run.out;
    int checked = 0, bad = 0;
    for (const PeerEvent& e : peer.Events()) {
        if (e.event == "lottery_ok") ++checked;
        if (e.event == "lottery_bad") ++bad;
    }
    EXPECT_EQ(checked, 2);
    EXPECT_EQ(bad, 0);

    ASSERT_TRUE(run.frame.has_value()) << run.out;
    const PngImage& f = *run.frame;
    // The purchase window stands at (150, 50).
    EXPECT_EQ(FramePixel(f, 155, 52), FrameColour(0x4A69));
    EXPECT_NE(FramePixel(f, 145, 52), FrameColour(0x4A69));
    // The generator has ended while the frames went on: the confirm button is back in
    // place of the stop button, and the list holds lines (its third row is marked).
    EXPECT_EQ(FramePixel(f, 221, 419), FrameColour(0x03D0));
    EXPECT_EQ(FramePixel(f, 600, 175), FrameColour(0x07FF));
    EXPECT_NE(FramePixel(f, 600, 191), FrameColour(0x07FF));
    // Ball slot 19 (row 2, column 5) shows ball 40 of the demo's strip.
    EXPECT_EQ(FramePixel(f, 190 + 35 * 5, 142 + 34 * 2), FrameColour(demo::LotteryDemoBallColour(40)));
}

}  // namespace
}  // namespace qc::test
