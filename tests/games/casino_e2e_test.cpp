// The real program, headless on the demo data against the scripted test server: entering
// the demo map touches an area whose event is NPC service 160, which opens the prize-group
// choice; scripted clicks choose one A, three B and five C items and confirm (49/63 with
// the nine ids). The server opens the slot machine (50/96); a click on the spin button
// asks for a spin (49/64) and the server names the A item (50/97): once it has run out
// the light stands on the one place that showed its picture. Collecting sends 49/65 with
// 3, then 49/66. A confirmed ultimate key shows the box picture and opens the treasure box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

// Clicks `gap` ticks apart, counted from the arrival of the record named by `After`, so
// that each waits for the window the server opened whatever the machine's speed.
struct CasinoClicks {
    int tick = 0;
    std::string text;
    void After(const std::string& record, int first) {
        text += "after " + record + "\n";
        tick = first;
    }
    void Click(int x, int y, int gap = 5) {
        text += "g" + std::to_string(tick) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
        tick += gap;
    }
};

// The demo map's area event is NPC service 160, the lottery seller's prize-group choice.
bool WriteLotteryService(const std::filesystem::path& dir) {
    const std::string package = BuildEventPackage({{"lottery", 1, {}, {0}}, {"lottery2", 1, {}, {0}}, {"npc", 0, {}, {0}}},
                                                  {}, {ParamEffect(19, 160)});
    return WriteArchive(dir / "share" / "pic" / "EvtMrg3.mrg", {{"0000", PackEntry(package)}});
}

// From the game entry: the choice window stands at (150, 60), rows of 21 pixels from y
// 140 in the columns of A, B and C; one A item, three B items and five C items, confirmed.
void ChoosePrizes(CasinoClicks& in) {
    in.After("code30", 1600);
    in.Click(170, 142);
    for (int r = 0; r < 3; ++r) in.Click(370, 142 + 21 * r);
    for (int r = 0; r < 5; ++r) in.Click(570, 142 + 21 * r);
    in.Click(670, 100);
}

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
    ASSERT_TRUE(WriteLotteryService(dir.path()));
    const std::string entry = RunPeerTool("role_records.py", "entry");
    ASSERT_FALSE(entry.empty());
    // The game clock's server value (51) counts the online time the service asks for.
    const std::string script = "expect 25 5000\nsend 51 00000000d0070000\nsend 30 " + entry +
                               "\nexpect 49.63 30000\ncasinoopen 1\nexpect 49.64 30000\ncasinospin 34130\n"
                               "expect 49.66 60000\nwait 2000\n";

    CasinoClicks in;
    ChoosePrizes(in);  // the server opens the slot machine
    // Spin, once the machine has been seen with its prizes: the light runs for more than
    // 3.4 s, then on at 400 ms a step until it meets the place the server names (at most
    // 22 steps more): stopped 12.2 s (610 ticks) after that answer at the latest.
    in.After("code50.96", 95);
    in.Click(490, 216);
    in.After("code50.97", 760);
    in.Click(480, 310);  // collect

    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.stepAnchor = "code50.96";
    options.stepDumps = {30};
    options.anchoredSteps = {{"code50.97", 700}};
    // The run ends once the collection had time to go out (49/65, then 49/66).
    options.dump = "code50.97+900";
    options.input = in.text;
    options.maxTicks = 20000;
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
    // stands on one place: the one that showed the A item's picture ("Lab34130", magenta)
    // before the spin. The places are shuffled, and the resting light covers place 1: when
    // the A item drew place 1 its picture is hidden before the spin, and the light ends
    // where it started.
    ASSERT_TRUE(run.steps.count(700) && run.steps.count(30)) << run.out;
    int framed = 0, framedPlace = 0, prize = 0, prizePlace = 0;
    for (int p = 1; p <= 22; ++p) {
        int x = 0, y = 0;
        CasinoE2eCell(p, x, y);
        if (FramePixel(run.steps.at(700), x, y) == FrameColour(0xFFE0)) ++framed, framedPlace = p;
        if (FramePixel(run.steps.at(30), x + 28, y + 28) == FrameColour(0xF81F)) ++prize, prizePlace = p;
    }
    int x1 = 0, y1 = 0;
    CasinoE2eCell(1, x1, y1);
    EXPECT_EQ(FramePixel(run.steps.at(30), x1 + 28, y1 + 28), FrameColour(0xFFE0)) << "the light rests on place 1";
    EXPECT_EQ(framed, 1) << run.out;
    EXPECT_EQ(prize, framedPlace == 1 ? 0 : 1);
    EXPECT_EQ(prizePlace, framedPlace == 1 ? 0 : framedPlace);
}


// The server goes away while the slot machine is open: the lost connection's box comes up
// over the game whatever window is open, and headless, where nobody answers it, it closes
// by itself and the run ends with the lost session's exit code long before its tick limit.
TEST(CasinoEndToEnd, TheServerGoingAwayWithTheSlotMachineOpenEndsTheRun) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    ASSERT_TRUE(WriteLotteryService(dir.path()));
    const std::string entry = RunPeerTool("role_records.py", "entry");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 51 00000000d0070000\nsend 30 " + entry +
                               "\nexpect 49.63 30000\ncasinoopen 1\nwait 1000\nclose\n";
    CasinoClicks in;
    ChoosePrizes(in);

    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.input = in.text;
    options.stepAnchor = "code50.96";
    options.stepDumps = {30};
    options.keepRunning = true;
    options.maxTicks = 200000;  // a safety bound: the run ends on the box
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    ASSERT_TRUE(run.steps.count(30)) << "the slot machine never opened: " << run.out;
    EXPECT_EQ(run.exitCode, 5) << run.out;
    EXPECT_NE(run.out.find("connection to the server lost"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("closed unanswered"), std::string::npos) << run.out;
}


bool CasinoE2eNear(const FrameRgb& a, const FrameRgb& b) {
    return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24;
}

// The top-left corner of the treasure box's place 1 to 18 (the window at (0, 0)): cells of
// 120 clockwise from the corner, six along the top, four down the right, five back along
// the bottom and three up the left.
struct CasinoE2eCorner {
    int X = 0, Y = 0;
};
CasinoE2eCorner CasinoE2eBoxCell(int place) {
    const int i = place - 1;
    if (i < 6) return {120 * i, 0};
    if (i < 10) return {600, 120 * (i - 5)};
    if (i < 15) return {480 - 120 * (i - 10), 480};
    return {0, 360 - 120 * (i - 15)};
}

// The places of the treasure box that show at least 40 pixels near
// `colour` in their 120 x 120 cell (item pictures keep four bits a channel).
std::vector<int> CasinoE2eBoxPlacesOf(const PngImage& f, uint16_t colour) {
    std::vector<int> places;
    for (int p = 1; p <= 18; ++p) {
        const CasinoE2eCorner c = CasinoE2eBoxCell(p);
        int n = 0;
        for (int y = c.Y; y < c.Y + 120; ++y)
            for (int x = c.X; x < c.X + 120; ++x)
                if (CasinoE2eNear(FramePixel(f, x, y), FrameColour(colour))) ++n;
        if (n >= 40) places.push_back(p);
    }
    return places;
}

// Right-clicking the ultimate key (37198) beside its box (37197) asks whether to open the
// box with it; OK shows the box picture, which after 2.4 s asks the server to open the box
// (49/153). Its prizes (50/115) fill the box window; the start button asks for a draw
// (49/154) and the light, run out, stands on the cell of the prize the server names
// (50/116): the iron sword's red.
TEST(CasinoEndToEnd, AConfirmedUltimateKeyShowsTheBoxPictureAndTheLightStopsOnTheServersPrize) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    // No map service on the way.
    ASSERT_TRUE(WriteArchive(dir.path() / "share" / "pic" / "EvtMrg3.mrg",
                             {{"0000", PackEntry(BuildEventPackage({}, {}, {}))}}));
    const std::string entry = RunPeerTool("role_records.py", "entry --item 37198,0,1 --item 37197,0,1");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nexpect 49.153 30000\nboxprizes 1:11010:1,1:12010:1,1:28601:2\n"
                               "expect 49.154 30000\nboxspin 1 11010 1\nwait 2000\n";
    // The bag on tab 3 (the key in its first place at (231, 193)); the question's OK at
    // (330, 289); once the server filled the box, the box window's start button at (306, 343).
    CasinoClicks in;
    in.After("code30", 600);
    in.Click(770, 150, 6);
    in.Click(348, 179, 6);
    in.text += "g" + std::to_string(in.tick) + " rclick 240 200\n";
    in.tick += 28;
    in.Click(356, 300);
    in.After("code50.115", 200);
    in.Click(360, 360);

    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.input = in.text;
    // The closed box 30 ticks after the OK; the prizes 150 ticks after they came; the
    // light run out 695 ticks after the server named the prize.
    options.stepAnchor = "code30";
    options.stepDumps = {670};
    options.anchoredSteps = {{"code50.115", 150}};
    options.dump = "code50.116+695";
    options.maxTicks = 20000;
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;

    std::vector<std::string> casino;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 49) casino.push_back(r.payload);
    EXPECT_EQ(casino, (std::vector<std::string>{"\x99", "\x9a"})) << run.out;

    // The closed box ("m10_016", its first frame) at (340, 210) of the picture window.
    ASSERT_TRUE(run.steps.count(670) && run.steps.count(150) && run.frame.has_value()) << run.out;
    EXPECT_EQ(FramePixel(run.steps.at(670), 420, 280), FrameColour(0x8A22));
    // Before the draw the sword (red ground) lies in one cell; after it the light
    // ("m10_015", yellow) covers that cell and no other. The prizes are shuffled over the
    // places, and before the draw the light stands on place 1: a sword shuffled there lies
    // under it.
    std::vector<int> sword = CasinoE2eBoxPlacesOf(run.steps.at(150), 0xF800);
    if (sword.empty() && FramePixel(run.steps.at(150), 60, 60) == FrameColour(0xFFE0)) sword = {1};
    ASSERT_EQ(sword.size(), 1u) << run.out;
    const CasinoE2eCorner c = CasinoE2eBoxCell(sword[0]);
    EXPECT_EQ(FramePixel(*run.frame, c.X + 60, c.Y + 60), FrameColour(0xFFE0));
    EXPECT_TRUE(CasinoE2eBoxPlacesOf(*run.frame, 0xF800).empty());
    int lit = 0;
    for (int p = 1; p <= 18; ++p) {
        const CasinoE2eCorner q = CasinoE2eBoxCell(p);
        if (FramePixel(*run.frame, q.X + 60, q.Y + 60) == FrameColour(0xFFE0)) ++lit;
    }
    EXPECT_EQ(lit, 1);
}

}  // namespace
}  // namespace qc::test
