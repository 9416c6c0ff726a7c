// The tour the README promises, walked headless as a new player would: the demo's own
// server script (tests/peer/demo-script) with scripted input for the steps that need a
// player (the inventory from system button 2, crafting from the forging hammer until the
// ores run out, the house-tax item), then the rest of the tour up to the Go lobby. The
// run fails on any picture or data file the client reports missing, on an item the
// server hands out that the item table lacks, and when a promised step sent nothing; the
// screens of a few steps are compared with golden pictures of the demo's drawn art
// (tests/root/golden, renewed with QCLIENT_UPDATE_GOLDEN=1 after a deliberate change).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/demo_client_fixture.h"
#include "support/golden_image.h"
#include "support/peer_process.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

// The probe round trips the server waits at the sea step (more than its offset, kTourAtSea;
// 6.165 is the probe's answer).
constexpr int kTourHoldTicks = 8;

// The script's waits (in the client's time here, in wall time in the demo's window),
// shortened as in the whole-demo test.
constexpr int kTourWaitDivisor = 20;
// The chooser opens, and the run ends, a little after the item mall's goods (172/52, the
// last thing the server opens by itself) arrived: the ticks between the server's records
// follow its waits and its answers to the client, not a count fixed here.
constexpr const char* kTourMallArrived = "code172.52";
constexpr int kTourChooserAfterMall = 100;
constexpr int kTourEndAfterMall = 300;

// The demo's script, its waits shortened. The server holds the rest of the tour until the
// player's steps are done (the house-tax request, 158/24, comes last), so the clicks of
// the input meet the inventory and not a later map or the mall.
std::string TourScript() {
    const std::string command = Quote((SourceDir() / "tests" / "peer" / "demo-script").string());
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    if (pclose(pipe) != 0) return {};
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("wait ", 0) == 0) line = "wait " + std::to_string(std::stoi(line.substr(5)) / kTourWaitDivisor);
        out += line + "\n";
        if (line.rfind("craftanswer ", 0) == 0) out += "expect 158.24 60000\n";
        // After the voyage's start the server holds back what comes next for some round
        // trips of its walk probe, each answered in a tick of its own: the frame kept
        // there shows no record that a slower or a faster run would bring sooner or later.
        if (line.rfind("voyage ", 0) == 0)
            for (int i = 0; i < kTourHoldTicks; ++i) out += "probe\nexpectnew 6.165 60000\n";
    }
    return out;
}

// Tab 3's slots of the hammer and the house-tax item.
// (The entry's waist pack gives the inventory its wider layout, whose tabs lie higher.)
constexpr int kTab3X = 358, kTab3Y = 165;
constexpr int kHammerX = 289, kHammerY = 237, kTaxX = 329, kTaxY = 237;

// The player's steps. The inventory on tab 3 lays out the bag in rows of slots 40 pixels
// apart; the entry puts the forging hammer and the house-tax item in its second row.
// The category window's OK, the first recipe line, the automatic button and the
// question's OK are where the crafting test finds them.
std::string TourInput(int hammerX, int hammerY, int taxX, int taxY) {
    auto at = [](int tick, const char* what, int x, int y) {
        return std::to_string(tick) + " " + what + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    return at(600, "click", 770, 150) +       // system button 2: the inventory
           at(606, "click", kTab3X, kTab3Y) +  // tab 3
           at(612, "rclick", hammerX, hammerY) +  // the forging hammer: crafting
           at(630, "click", 420, 253) +       // the weapon families' OK
           at(640, "click", 370, 122) +       // the blade (two ores)
           at(650, "click", 492, 401) +       // automatic crafting
           at(660, "click", 350, 299) +       // "目前身上有4份原料..." OK
           at(980, "click", 573, 401) +       // the recipe window closed
           at(1000, "rclick", taxX, taxY) +   // the house-tax item
           at(1010, "click", 770, 150);       // the inventory closed again
}

// The lines of a run that report something missing: a picture of the ground (its name
// followed by "缺图"), a data file (also one the login's data checksums cannot read), an
// item id the table lacks.
std::vector<std::string> MissingLines(const std::string& out) {
    std::vector<std::string> found;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = platform::GbkToUtf8(out.substr(at, end - at));
        at = end + 1;
        for (const char* word : {"缺图", "missing", "cannot read", "Not Found", "unknown item", "no item"})
            if (line.find(word) != std::string::npos) {
                found.push_back(line);
                break;
            }
    }
    return found;
}

// The steps whose screens are kept: the inventory on tab 3 (a fixed tick of the scripted
// input, whose clicks the server waits for) and the ship a few ticks after the voyage
// began (186/25), while the server holds back what follows (TourScript).
constexpr int kTourInventoryTick = 611;
constexpr const char* kTourVoyage = "code186.25";
constexpr int kTourAtSea = 5;

struct TourGolden {
    int step;          // the frame's key among the run's steps
    FrameRect rect;    // where the art stands in it
    const char* file;  // under tests/root/golden
};
// Only parts of the screen that the run's records cannot reach: the map's fireworks and
// the walkers of the server's waits could differ from run to run.
const TourGolden kTourGoldens[] = {
    {kTourInventoryTick, {150, 30, 523, 458}, "tour_inventory.png"},  // the window at (150, 30)
    {kTourInventoryTick, {756, 0, 44, 350}, "tour_system_buttons.png"},
    {kTourAtSea, {0, 442, 800, 158}, "tour_ship_bar.png"},
};

class DemoTour : public DemoClientTest {
protected:
    // The records the client sent with `code` whose first payload byte is `sub` (any
    // when -1).
    std::vector<std::string> SentSub(int code, int sub) const {
        std::vector<std::string> out;
        for (const std::string& p : Sent(code))
            if (sub < 0 || (!p.empty() && static_cast<uint8_t>(p[0]) == sub)) out.push_back(p);
        return out;
    }
};

TEST_F(DemoTour, TheReadmeStepsRunWithEveryPictureAndItemPresent) {
    const std::string script = TourScript();
    ASSERT_FALSE(script.empty()) << "tests/peer/demo-script failed";
    PeerProcess peer({"--accept", "--role-name", "demo", "--role-id", "1001"}, script);
    ClientRunOptions options;
    options.maxTicks = 20000;  // a bound only: the run ends at its dump after the mall
    options.dump = std::string(kTourMallArrived) + "+" + std::to_string(kTourEndAfterMall);
    options.extraEnv = "QCLIENT_NOTES=1 QCLIENT_COMMAND=2021@" + std::string(kTourMallArrived) + "+" +
                       std::to_string(kTourChooserAfterMall);
    options.input = TourInput(kHammerX, kHammerY, kTaxX, kTaxY) + DemoDiceRoundInput();
    options.stepDumps = {kTourInventoryTick};
    options.anchoredSteps = {{kTourVoyage, kTourAtSea}};
    const ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    peer.Stop();
    events_ = peer.Events();

    for (const std::string& line : MissingLines(run.out)) ADD_FAILURE() << "missing on the tour: " << line;
    // Crafting: automatic crafting made two blades from the four ores and stopped.
    EXPECT_EQ(EventCount("craft_ok"), 2u) << run.out;
    EXPECT_EQ(EventCount("craft_bad"), 0u);
    // The house-tax item asked for the own plots; the server's answer says there are none.
    EXPECT_FALSE(SentSub(158, 24).empty()) << run.out;
    // The rest of the tour: the scene map's entrance asked the server, the mall its
    // bulletin.
    EXPECT_FALSE(SentSub(107, -1).empty()) << run.out;
    EXPECT_FALSE(SentSub(49, 119).empty()) << run.out;
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
    // The shark race on the scene map ran: Ann's shark bit the avatar's (a note).
    EXPECT_NE(run.out.find("note: " + platform::GbkToUtf8("小鲨 遭 阿蓝咬伤速度减慢")), std::string::npos);

    // The drawn art at a few steps: the inventory's framed panel with the bag's icons
    // (the hammer, the ores, the tax slip) and the system buttons beside it; the ship's
    // timber control bar with its command buttons and lanterns.
    for (const TourGolden& g : kTourGoldens) {
        SCOPED_TRACE(g.file);
        ASSERT_TRUE(run.steps.count(g.step)) << "no frame of step " << g.step << "\n" << run.out;
        EXPECT_TRUE(MatchesGolden(run.steps.at(g.step), g.rect, SourceDir() / "tests" / "root" / "golden" / g.file));
    }
}

}  // namespace
}  // namespace qc::test
