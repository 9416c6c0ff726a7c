// The real program, headless on the demo data against the scripted test server: entering
// the demo map touches an area whose event is NPC service 160, which opens the prize-group
// choice; scripted clicks choose one A, three B and five C items and confirm (49/63 with
// the nine ids). The server opens the slot machine (50/96); a click on the spin button
// asks for a spin (49/64) and the server names the A item (50/97): once it has run out
// the light stands on one place only. Collecting sends 49/65 with 3, then 49/66.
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

struct CasinoClicks {
    int tick = 1600;
    std::string text;
    void Click(int x, int y, int gap = 5) {
        text += std::to_string(tick) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
        tick += gap;
    }
};

// The top-left corner of the slot machine's place 1 to 22 (the window at (230, 14)).
void CasinoE2eCell(int place, int& x, int& y) {
    const int i = place - 1;
    if (i < 7) x = 254 + 68 * i, y = 32;
    else if (i < 12) x = 662, y = 100 + 68 * (i - 7);
    else if (i < 18) x = 594 - 68 * (i - 12), y = 372;
    else x = 254, y = 304 - 68 * (i - 18);
}

TEST(CasinoEndToEnd, ServiceOneSixtyChoosesThePrizesAndTheSlotMachineStopsOnTheServersPrize) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    const std::string package = BuildEventPackage({{"lottery", 1, {}, {0}}, {"lottery2", 1, {}, {0}}, {"npc", 0, {}, {0}}},
                                                  {}, {ParamEffect(19, 160)});
    ASSERT_TRUE(WriteArchive(dir.path() / "share" / "pic" / "EvtMrg3.mrg", {{"0000", PackEntry(package)}}));
    const std::string entry = RunPeerTool("role_records.py", "entry");
    ASSERT_FALSE(entry.empty());
    // The game clock's server value (51) counts the online time the service asks for.
    const std::string script = "expect 25 5000\nsend 51 00000000d0070000\nsend 30 " + entry +
                               "\nexpect 49.63 30000\ncasinoopen 1\nexpect 49.64 30000\ncasinospin 34130\n"
                               "expect 49.66 60000\nwait 2000\n";

    CasinoClicks in;
    // The choice window stands at (150, 60): rows of 21 pixels from y 140 in the columns
    // of A, B and C; first one A item, three B items and five C items.
    in.Click(170, 142);
    for (int r = 0; r < 3; ++r) in.Click(370, 142 + 21 * r);
    for (int r = 0; r < 5; ++r) in.Click(570, 142 + 21 * r);
    in.Click(670, 100, 100);  // confirm; the slot machine opens meanwhile
    // Spin: the light runs for more than 3.4 s, then on at 400 ms a step until it meets
    // its place (at most 22 steps more): stopped after 12.2 s (610 ticks) at the latest.
    in.Click(490, 216, 800);
    in.Click(480, 310);  // collect

    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.dump = "code50.97+700";
    options.input = in.text;
    options.maxTicks = in.tick + 100;
    options.keepRunning = true;
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;

    std::vector<std::string> casino;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 49) casino.push_back(r.payload);
    std::string select("\x3f", 1);
    for (uint16_t id : {34130, 34350, 34310, 34330, 58181, 28170, 28205, 28168, 58383})
        select += std::string{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
    const std::vector<std::string> want = {select, "\x40", std::string("\x41\x03", 2), "\x42"};
    EXPECT_EQ(casino, want) << run.out;

    // The light's frame ("LabaB5", 64x64 from the cell's corner - 2, its inside yellow)
    // stands on one place.
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    int framed = 0;
    for (int p = 1; p <= 22; ++p) {
        int x = 0, y = 0;
        CasinoE2eCell(p, x, y);
        if (FramePixel(*run.frame, x, y) == FrameColour(0xFFE0)) ++framed;
    }
    EXPECT_EQ(framed, 1) << run.out;
}

}  // namespace
}  // namespace qc::test
