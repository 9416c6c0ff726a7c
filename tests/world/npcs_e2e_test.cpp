// The real program, headless on the demo data against the scripted test server: the demo
// tile map's trader stands at his place with his name and his first speech line over him,
// and his lines change in turn, 4,001 ms apart; the wanderer strolls around his home. A
// click on the trader runs his map events once and opens his greeting.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/game_set.h"
#include "demo_data.h"
#include "demo_scene.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

constexpr uint16_t kYellow = 0xFFE0;

std::string NpcScript() {
    return EnterVillageScript() + "wait 30000\n";
}

// The trader's foot point on the map (the view stays at the map's corner).
constexpr int kTraderX = demo::kDemoTrader.cellX * 48, kTraderY = demo::kDemoTrader.cellY * 48;

class NpcEndToEnd : public DemoClientTest {
protected:
    // The role file of the demo role with the names option (64) on.
    void NamesShown() {
        Tqo_GameSet settings;
        settings.SetDefaults();
        settings.Options[64] = 1;
        std::string bytes = settings.BuildRoleRecord();
        bytes.resize(Tqo_GameSet::kRoleFileBytes, '\0');
        const auto dir = dir_.path() / "share" / "prlfile";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "vk30000004321.prl", std::ios::binary) << bytes;
    }
    // The speech line shown over the trader in a frame (its index), or -1.
    static int ShownLine(const PngImage& f) {
        for (int i = 0; i < 3; ++i)
            if (FindShownText(f, demo::kDemoTraderLines[i], kYellow, kTraderX - 84, kTraderY - 174, kTraderX - 76,
                              kTraderY - 166))
                return i;
        return -1;
    }
};

TEST_F(NpcEndToEnd, TheTraderStandsWithHisNameAndTalksInTurn) {
    UseCodedFont();
    NamesShown();
    std::vector<int> ticks;
    for (int t = 200; t <= 1400; t += 20) ticks.push_back(t);
    // The frames count from the game entry.
    const PngImage f = RunFromEntry(NpcScript(), "", 1420, 1440, "", ticks);
    ASSERT_EQ(f.width, 800u) << out_;
    const PngImage& early = steps_.at(600);
    // His sprite (30 x 45 as drawn) stands on his place.
    for (const auto& [x, y] : {std::pair{kTraderX, kTraderY - 70}, {kTraderX - 10, kTraderY - 90}, {kTraderX + 8, kTraderY - 55}})
        EXPECT_EQ(Rgb565At(early, x, y), EntryNightLit(demo::kDemoTrader.colour)) << x << "," << y;
    // His name in yellow, 40 left of him and 82 above his feet.
    EXPECT_TRUE(TextShownAt(early, kTraderX - 40, kTraderY - 82, demo::kDemoTrader.name, kYellow)) << out_;
    // The lines come in turn: the first, again the first, then the second 4,001 ms after
    // that, then the third.
    std::vector<std::pair<int, int>> changes;  // (tick, line)
    int last = -2;
    for (int t : ticks) {
        const auto it = steps_.find(t);
        ASSERT_NE(it, steps_.end()) << t;
        const int line = ShownLine(it->second);
        if (changes.empty() && line < 0) continue;  // the map is still loading
        if (line != last) changes.emplace_back(t, line);
        last = line;
    }
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0].second, 0) << "the first line from the map's loading on";
    EXPECT_EQ(changes[1].second, 1);
    EXPECT_EQ(changes[2].second, 2);
    EXPECT_GE(changes[2].first - changes[1].first, 200) << "4,001 ms apart";
    EXPECT_LE(changes[2].first - changes[1].first, 220);
    // The wanderer is somewhere around his home: his feet stay within 75 pixels of it (a
    // little more when the spot is taken) and his figure is drawn up to 100 above them.
    int seen = 0;
    const int hx = demo::kDemoWanderer.cellX * 48, hy = demo::kDemoWanderer.cellY * 48;
    for (int y = std::max(0, hy - 180); y <= hy + 90; y += 2)
        for (int x = hx - 110; x <= hx + 110; x += 2) seen += Rgb565At(f, x, y) == EntryNightLit(demo::kDemoWanderer.colour);
    EXPECT_GT(seen, 50);
}

TEST_F(NpcEndToEnd, AClickOnTheTraderOpensHisGreetingOnce) {
    const std::string input = "600 click " + std::to_string(kTraderX) + " " + std::to_string(kTraderY - 20) +
                              "\n620 click " + std::to_string(kTraderX) + " " + std::to_string(kTraderY - 20) + "\n";
    const PngImage f = RunFromEntry(NpcScript(), input, 700, 720, "", {590});
    ASSERT_EQ(f.width, 800u) << out_;
    // The trader's map events ran once: the second click, 400 ms later, lands on the
    // greeting's box (the click gap itself is held by the NPC table's tests).
    std::size_t runs = 0;
    const std::string happen = "TRud_EventPack.Happen(objType = 2, ObjID=" + std::to_string(demo::kDemoTrader.number) + ")";
    for (std::size_t at = out_.find(happen); at != std::string::npos; at = out_.find(happen, at + 1)) ++runs;
    EXPECT_EQ(runs, 1u) << out_;
    // The greeting's box covers the middle of the screen after the click.
    const PngImage& before = steps_.at(590);
    int changed = 0;
    for (int y = 250; y < 350; y += 4)
        for (int x = 300; x < 500; x += 4) changed += Rgb565At(before, x, y) != Rgb565At(f, x, y);
    EXPECT_GT(changed, 100) << out_;
}

}  // namespace
}  // namespace qc::test
