// The party's portrait panel: which figure codes have a portrait, the slots' hover
// squares and their gaps, and what a frame draws: life gauges in their colours and lengths
// only in a battle, the hovered member's name as the hint, nothing without a party.
#include "windows/rud_grouppicform.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "platform/surface.h"
#include "support/fake_battle.h"
#include "ui/menu_handler.h"
#include "world/followers.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Checks the party panel first through its free rule functions, then through the pixels that a
// full Draw leaves. PartyPanelTest puts a leader, three members, a fake battle and a small surface
// behind the globals and context the panel reads. Each drawing test sets the scene mode, gauge
// lengths and mouse position before it calls Draw, then measures the gauges as runs of pixels that
// differ from the background. The surface is filled once, so a test that draws twice sees the
// earlier pixels too.
TEST(PartyPanelRulesTest, PortraitsColoursAndSlots) {
    // Figures 1 to 16 map to portraits 1 to 16 of set 0, while 128 to 143 map to 1 to 16 of set 1,
    // so 143 gives 143 - 127 = 16.
    const std::vector<std::pair<int, std::optional<std::pair<int32_t, int32_t>>>> portraits{
        {0, std::nullopt}, {1, std::make_pair(0, 1)},   {16, std::make_pair(0, 16)}, {17, std::nullopt},
        {127, std::nullopt}, {128, std::make_pair(1, 1)}, {143, std::make_pair(1, 16)}, {144, std::nullopt},
    };
    for (const auto& [figure, expected] : portraits) EXPECT_EQ(PartyPortraitOf(static_cast<uint8_t>(figure)), expected) << figure;
    // The pairs sit on both sides of each colour change: of 36 pixels, 27 is still green, 26 is
    // yellow, 10 is yellow and 9 is red.
    const std::vector<std::pair<int32_t, uint16_t>> colours{{36, 0x07E0}, {27, 0x07E0}, {26, 0xFFE0}, {10, 0xFFE0},
                                                            {9, 0xF800},  {0, 0xF800}};
    for (const auto& [length, colour] : colours) EXPECT_EQ(PartyGaugeColour(length), colour) << length;
    // Four slots at x 2, 40, 78, 116, each square 36 pixels with a 2-pixel gap after it.
    const std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> points{
        {{2, 2}, 0},    {{37, 37}, 0},  {{38, 10}, -1}, {{39, 10}, -1}, {{40, 10}, 1},  {{78, 2}, 2},
        {{116, 20}, 3}, {{151, 20}, 3}, {{154, 20}, -1}, {{50, 38}, -1}, {{50, 1}, -1},
    };
    // Slot 3 covers x 116 to 151, and rows 1 and 38 fall just outside the squares' rows 2 to 37.
    for (const auto& [p, slot] : points) EXPECT_EQ(PartySlotAt(p.first, p.second, 3), slot) << p.first << "," << p.second;
}

class GaugeBattle final : public FakeBattle {
public:
    std::map<int32_t, int32_t> gauges;
    // An id without an entry has length 0; count is asked first so that the lookup adds no entry
    // to the map.
    int32_t PartyLifeGauge(int32_t id) override { return gauges.count(id) ? gauges[id] : 0; }
};

class PartyPanelTest : public WorldTest {
protected:
    PartyPanelTest() {
        context.battle.Set(&battle);
        group->LeaderId = 1;
        group->MemberIds = {2, 3, 4};
        groups.OwnGroup = group;
        // Only member 2 has a name of its own, so the hint "Ann" proves that the second slot was
        // the one hovered.
        for (int32_t id : {1, 2, 3, 4}) MakeMan(id, 9001, 300, 300).SetName(id == 2 ? "Ann" : "X");
        surface.Fill(kPanelBackground);
    }
    // The context belongs to the base class and outlives battle, so its pointer must be cleared
    // before the members go.
    ~PartyPanelTest() override { context.battle.Set(nullptr); }
    // Scans right from each slot's left edge; the limit of 40 lies beyond the longest gauge of 36,
    // so a missing cut would show.
    std::vector<int32_t> GaugeLengthsAtRow(int32_t y) const {
        std::vector<int32_t> lengths;
        for (int32_t slot = 0; slot < 4; ++slot) {
            int32_t n = 0;
            while (n < 40 && surface.PixelAt(slot * 38 + 2 + n, y) != kPanelBackground) ++n;
            lengths.push_back(n);
        }
        return lengths;
    }

    static constexpr uint16_t kPanelBackground = 0x1234;
    GaugeBattle battle;
    Tqo_GroupManager groups;
    ScopedGlobal<Tqo_GroupManager*> groupScope{GroupManager(), &groups};
    std::shared_ptr<Tqo_Group> group = std::make_shared<Tqo_Group>();
    platform::Surface surface{200, 60};
    ScopedGlobal<platform::Surface*> surfaceScope{UiSurface(), &surface};
    Tqo_MenuHandler handler;
    TRud_GroupPicForm panel;
};

TEST_F(PartyPanelTest, GaugesOnlyInABattleAndTheHoveredNameAsHint) {
    battle.gauges = {{1, 35}, {2, 18}, {3, 0}, {4, 50}};
    // The lengths are already set here, so the zeros below come from the scene mode alone.
    scene.mode = 0;
    panel.Draw(handler);
    EXPECT_EQ(GaugeLengthsAtRow(41), (std::vector<int32_t>{0, 0, 0, 0}));
    scene.mode = 2;
    // x 45 lies in slot 1, which covers 40 to 75 and belongs to member 2.
    handler.SetMousePos(45, 10);
    panel.Draw(handler);
    // Longer than 36 pixels is cut to 36.
    EXPECT_EQ(GaugeLengthsAtRow(41), (std::vector<int32_t>{35, 18, 0, 36}));
    EXPECT_EQ(surface.PixelAt(2, 40), 0x07E0);
    // Length 18 falls in the yellow range; row 43 is still gauge and row 44 is not.
    EXPECT_EQ(surface.PixelAt(40, 43), 0xFFE0);
    EXPECT_EQ(surface.PixelAt(40, 44), kPanelBackground);
    EXPECT_EQ(panel.Hint, "Ann");
    EXPECT_EQ(handler.Hovered, &panel);
    // In a gap nothing is hovered and the last name stays.
    Tqo_MenuHandler other;
    other.SetMousePos(39, 10);
    panel.Draw(other);
    EXPECT_EQ(other.Hovered, nullptr);
    EXPECT_EQ(panel.Hint, "Ann");
}

TEST_F(PartyPanelTest, NoPartyDrawsNothing) {
    groups.OwnGroup.reset();
    // Battle mode, a gauge length and a mouse over slot 0 would all show something if a party
    // existed.
    scene.mode = 2;
    battle.gauges = {{1, 35}};
    handler.SetMousePos(10, 10);
    panel.Draw(handler);
    EXPECT_EQ(GaugeLengthsAtRow(41), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(handler.Hovered, nullptr);
}

}  // namespace
}  // namespace qc::test
