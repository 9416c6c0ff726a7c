// The tour the README promises, walked headless as `QCLIENT_HEADLESS=1 scripts/run-demo`
// walks it: the demo's own server script (tests/peer/demo-script) with the headless input
// that takes every player step (tests/peer/demo-input-headless: the greeting, the Go lobby,
// the mahjong table, the inventory and crafting from the forging hammer until the ores run
// out, the house-tax item, the dice tables, the mall, the auction, the reward bag, the quiz,
// the sect war, the battle, the war, the headquarters layout, the shipyard, the sea hearts,
// the slot machine, the recycle, the campfire and the safe box). The run fails when a step
// the script waits for never came, when the script did not reach its end, on any picture
// or data file the client reports missing, on an item the server hands out that the item
// table lacks, and on a record the client dropped as too short; the screens of a few steps
// are compared with golden pictures of the demo's drawn art (tests/root/golden, renewed
// with QCLIENT_UPDATE_GOLDEN=1 after a deliberate change).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/demo_tour.h"
#include "support/golden_image.h"
#include "support/peer_process.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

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

struct TourGolden {
    int step;          // the frame's key among the run's steps
    FrameRect rect;    // where the art stands in it
    const char* file;  // under tests/root/golden
};
// Only parts of the screen that the run's records cannot reach: the map's fireworks and
// the walkers of the server's waits could differ from run to run.
const TourGolden kTourGoldens[] = {
    {kDemoTourInventoryStep, {150, 30, 523, 458}, "tour_inventory.png"},  // the window at (150, 30)
    {kDemoTourInventoryStep, {756, 0, 44, 350}, "tour_system_buttons.png"},
    {kDemoTourAtSea, {0, 442, 800, 158}, "tour_ship_bar.png"},
};

// The records the client sent with `code` whose first payload byte is `sub` (any when -1).
std::vector<std::string> SentSub(const std::vector<PeerEvent>& events, int code, int sub) {
    std::vector<std::string> out;
    for (const PeerEvent& e : events)
        if (e.event == "record" && e.code == code && (sub < 0 || (!e.payload.empty() && static_cast<uint8_t>(e.payload[0]) == sub)))
            out.push_back(e.payload);
    return out;
}

size_t EventCount(const std::vector<PeerEvent>& events, const std::string& name) {
    size_t n = 0;
    for (const PeerEvent& e : events) n += e.event == name;
    return n;
}

TEST(DemoTour, EveryStepOfTheTourIsPlayedAndTheScriptEnds) {
    const DemoTourRun& tour = WholeDemoTour();
    ASSERT_TRUE(tour.error.empty()) << tour.error;
    const ClientRun& run = tour.run;
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::vector<PeerEvent>& events = tour.events;

    // Every step the server waits for came: the script names them (its expects), the peer
    // notes each one that timed out, and the script ran to its end.
    const std::vector<std::string> steps = ScriptExpects(tour.script);
    EXPECT_GT(steps.size(), 30u);
    for (const PeerEvent& e : events)
        if (e.event == "expect_timeout")
            ADD_FAILURE() << "a step of the tour never came: " << e.line << "\n" << run.out;
    EXPECT_EQ(EventCount(events, "script_end"), 1u) << run.out;
    EXPECT_EQ(run.out.find("payload too short"), std::string::npos) << run.out;
    // A record refused by its declared shape is dropped before its handler reads it.
    EXPECT_EQ(run.out.find("record too short for its handler"), std::string::npos) << run.out;

    for (const std::string& line : MissingLines(run.out)) ADD_FAILURE() << "missing on the tour: " << line;
    // Crafting: automatic crafting made two blades from the four ores and stopped.
    EXPECT_EQ(EventCount(events, "craft_ok"), 2u) << run.out;
    EXPECT_EQ(EventCount(events, "craft_bad"), 0u);
    // The house-tax item asked for the own plots; the scene map's entrance asked the
    // server; the mall asked for its bulletin.
    EXPECT_FALSE(SentSub(events, 158, 24).empty()) << run.out;
    EXPECT_FALSE(SentSub(events, 107, -1).empty()) << run.out;
    EXPECT_FALSE(SentSub(events, 49, 119).empty()) << run.out;
    EXPECT_EQ(EventCount(events, "catalogue_mismatch"), 0u);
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
