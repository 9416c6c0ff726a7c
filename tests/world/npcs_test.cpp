// The NPC table: places and lookups, loading a map's placements with their speech, the
// per-frame walk and speech rotation, the click and its refusals, and the special rules as
// a table of cases.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <map>
#include <string>
#include <vector>

#include "base/globals.h"
#include "support/log_lines.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/npc_rules.h"
#include "base/random.h"
#include "world/npc_shuffle.h"
#include "world/npcs.h"
#include "world/world_module.h"
#include "world_fixture.h"

namespace qc::test {
namespace {

struct FakeNpcLink final : NpcSceneLink {
    std::map<int32_t, ByteString> texts;
    std::vector<int32_t> eventsRun;  // the Numbers clicked
    int32_t battles = 0;
    ByteString EventText(int32_t id) override {
        auto it = texts.find(id);
        return it == texts.end() ? ByteString() : it->second;
    }
    void RunNpcEvents(const Tqo_NPC& npc) override { eventsRun.push_back(npc.Number); }
    void RequestNpcBattle(const Tqo_NPC&) override { ++battles; }
    std::vector<int32_t> prizeTabs;
    void ShowPrizeTab(int32_t tab) override { prizeTabs.push_back(tab); }
};

class NpcTest : public WorldTest {
protected:
    NpcTest() {
        table = &context.AddModule<WorldModule>().CreateNpcManager();
        table->SetSceneLink(&link);
        scene.mapId = 7;
    }
    NpcPlacement Placement(int16_t number, uint16_t id, int32_t cx, int32_t cy, int32_t speech = 0) {
        NpcPlacement p;
        p.Number = number;
        p.NpcId = id;
        p.Name = "商人";
        p.HomeCellX = cx;
        p.HomeCellY = cy;
        p.SpeechTextId = speech;
        return p;
    }
    Tqo_NPCManager* table = nullptr;
    FakeNpcLink link;
    Tqo_Cursor cursor;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
};

TEST_F(NpcTest, PlacesLookupsAndRemoval) {
    EXPECT_EQ(table->AddNpc(5, 100, "a"), 0);
    EXPECT_EQ(table->AddNpc(5, 200, "b"), 1);
    EXPECT_EQ(table->AddNpc(6, 300, "c"), 2);
    // Two NPCs of one Number: the lookups give the first.
    EXPECT_EQ(table->IdOfNumber(5), 100);
    EXPECT_EQ(table->FindByNumber(5), table->At(0));
    EXPECT_EQ(table->IdOfNumber(9), -1);
    EXPECT_EQ(table->FindByNumber(9), nullptr);
    // The last place: emptied, Top and Count drop, and the next add appends.
    table->RemoveAt(2);
    EXPECT_EQ(table->Count, 2);
    EXPECT_EQ(table->Top, 2);
    EXPECT_EQ(table->AddNpc(7, 400, "d"), 2);
    // A middle place: the last NPC moves into it.
    Tqo_NPC* last = table->At(2);
    Tqo_NPC* removed = table->At(0);
    handler.HoverCandidate = removed;
    handler.Hovered = removed;
    table->RemoveAt(0);
    EXPECT_EQ(table->At(0), last);
    EXPECT_EQ(table->Top, 2);
    EXPECT_EQ(table->Count, 2);
    EXPECT_EQ(handler.Hovered, nullptr) << "a removed NPC is no longer hovered";
    EXPECT_EQ(handler.HoverCandidate, nullptr);
    EXPECT_EQ(table->AsHeldNpc(removed), nullptr);
    EXPECT_EQ(removed->NpcId, 100) << "still alive until the next frame";
    table->RemoveAt(-1);
    EXPECT_EQ(table->Count, 2);
    table->UpdateAll();  // frees what was taken out
    // The table's end.
    table->Clear();
    for (int32_t i = 0; i < Tqo_NPCManager::kPlaces; ++i) ASSERT_EQ(table->AddNpc(1, 1, "x"), i);
    EXPECT_EQ(table->AddNpc(1, 1, "x"), -1);
}

// The puzzle NPCs trade places: each present NPC ends on a place one of them stood on,
// no two on the same, the target following; NPCs of other kinds stay. With fewer NPCs
// than places, only the places of the present ones are dealt out.
TEST_F(NpcTest, ShufflingDealsThePresentNpcsPlacesAmongThem) {
    struct Case {
        const char* name;
        int32_t group;
        std::vector<uint16_t> kinds;
    };
    const Case cases[] = {
        {"group 2, all five", 2, {41073, 41074, 41073, 100, 41074, 41073}},
        {"group 2, three of five", 2, {41073, 100, 41074, 41073}},
        {"group 1, more than its four", 1, {41231, 41231, 41231, 41231, 41231}},
    };
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            ScopedRandom random(seed);
            table->Clear();
            std::multiset<std::pair<int32_t, int32_t>> spots;
            std::size_t listed = 0;
            const std::size_t places = c.group == 1 ? 4 : 5;
            for (std::size_t i = 0; i < c.kinds.size(); ++i) {
                Tqo_NPC& n = *table->At(table->AddNpc(static_cast<int32_t>(i), c.kinds[i], "x"));
                n.X = 100 + 10 * static_cast<int32_t>(i);
                n.Y = 200 + static_cast<int32_t>(i);
                if (c.kinds[i] != 100 && listed < places) {
                    spots.insert({n.X, n.Y});
                    ++listed;
                }
            }
            ShuffleNpcPlaces(*table, c.group);
            std::multiset<std::pair<int32_t, int32_t>> taken;
            listed = 0;
            for (std::size_t i = 0; i < c.kinds.size(); ++i) {
                const Tqo_NPC& n = *table->At(static_cast<int32_t>(i));
                if (c.kinds[i] == 100 || listed >= places) {
                    EXPECT_EQ(n.X, 100 + 10 * static_cast<int32_t>(i)) << "untouched " << i;
                    continue;
                }
                ++listed;
                taken.insert({n.X, n.Y});
                EXPECT_EQ(n.TargetX, n.X);
                EXPECT_EQ(n.TargetY, n.Y);
            }
            EXPECT_EQ(taken, spots);
        }
    }
}

TEST_F(NpcTest, LoadingScalesCellsAndFetchesTheSpeechLines) {
    for (int32_t i = 0; i < 10; ++i) link.texts[500 + i] = ByteString("line") + std::to_string(i);
    scene.mode = 0;
    table->LoadMapNpcs({Placement(3, 30001, 10, 4, 500), Placement(4, 30002, 2, 2)});
    ASSERT_EQ(table->Count, 2);
    const Tqo_NPC& trader = *table->At(0);
    EXPECT_EQ(trader.X, 480);
    EXPECT_EQ(trader.HomeY, 192);
    EXPECT_EQ(trader.Name, "商人");
    EXPECT_EQ(trader.Speech, "line0");
    EXPECT_EQ(trader.SpeechLines[9], "line9");
    EXPECT_EQ(trader.Shown, 1);
    EXPECT_TRUE(table->At(1)->Speech.empty());
    // Scene maps use 20-pixel cells; interiors hold no NPCs.
    table->Clear();
    scene.mode = 1;
    table->LoadMapNpcs({Placement(3, 30001, 10, 4)});
    EXPECT_EQ(table->At(0)->X, 200);
    table->Clear();
    scene.mode = 8;
    table->LoadMapNpcs({Placement(3, 30001, 10, 4)});
    EXPECT_EQ(table->Count, 0);
}

TEST_F(NpcTest, SpeechLinesRotateThroughTheSharedTurn) {
    Tqo_NPC& a = *table->At(table->AddNpc(1, 1, "a"));
    Tqo_NPC& b = *table->At(table->AddNpc(2, 2, "b"));
    for (Tqo_NPC* n : {&a, &b}) {
        n->Shown = 1;
        n->SpeechTime = now;
        for (int32_t i = 0; i < 10; ++i) n->SpeechLines[static_cast<std::size_t>(i)] = std::to_string(i);
    }
    At(now + 4000);
    table->UpdateAll();
    EXPECT_TRUE(a.Speech.empty()) << "4,000 ms is not yet a change";
    At(now + 1);
    table->UpdateAll();
    EXPECT_EQ(a.Speech, "0");
    EXPECT_EQ(b.Speech, "1") << "two changes in one frame take consecutive lines";
    // Five more frames of two changes: the eleventh change wraps to line 0.
    for (int32_t f = 0; f < 5; ++f) {
        At(now + 4001);
        table->UpdateAll();
    }
    EXPECT_EQ(a.Speech, "0");
    EXPECT_EQ(b.Speech, "1");
}

TEST_F(NpcTest, WalkingStopsAtTargetStartAndBlockedCells) {
    scene.mode = 0;
    Tqo_NPC& n = *table->At(table->AddNpc(1, 1, "w"));
    n.Shown = 1;
    n.X = n.StartX = n.TargetX = 160;
    n.Y = n.StartY = n.TargetY = 160;
    n.Walking = 1;
    table->UpdateAll();
    EXPECT_EQ(n.Walking, 0) << "a target equal to the start ends the walk at once";
    EXPECT_EQ(n.RestStart, now);
    // A walk east at 150 px / 2 s: 1,000 ms later 75 px on, x + y kept even.
    n.Walking = 1;
    n.TargetX = 400;
    n.FrameClock = now;
    At(now + 1000);
    table->UpdateAll();
    EXPECT_EQ(n.X, 236);
    EXPECT_EQ(n.Y, 160);
    // The next step lands on a blocked sub-cell: the walk stops where the NPC stands.
    scene.blocked.insert({(160 + 150) / 16, 10});
    At(now + 1000);
    table->UpdateAll();
    EXPECT_EQ(n.Walking, 0);
    EXPECT_EQ(n.X, 236);
    EXPECT_EQ(n.StartX, 236);
}

TEST_F(NpcTest, DirectionToTheEightSectors) {
    const struct {
        int32_t dx, dy;
        uint8_t dir;
    } cases[] = {{0, 100, 4}, {0, -100, 0}, {0, 0, 4}, {-100, 0, 2}, {100, 0, 6}, {-100, -100, 1}, {100, 100, 5}};
    for (const auto& c : cases) EXPECT_EQ(Tqo_NPC::DirectionTo(500, 500, 500 + c.dx, 500 + c.dy), c.dir) << c.dx << "," << c.dy;
}

TEST_F(NpcTest, ClicksAreKeptApartAndAttacksNeedASect) {
    LogLines log;
    Tqo_NPC& n = *table->At(table->AddNpc(12, 20001, "t"));
    n.Shown = 1;
    n.DoSelect();
    ASSERT_EQ(link.eventsRun, std::vector<int32_t>{12});
    At(now + 799);
    n.DoSelect();
    EXPECT_EQ(link.eventsRun.size(), 1u);
    EXPECT_EQ(log.Count("qo_NPCGap"), 1);
    At(now + 1);  // 800 ms after the accepted click
    n.DoSelect();
    EXPECT_EQ(link.eventsRun.size(), 2u);
    // The attack cursor on an NPC of sect 9 does nothing; on sect 12 with an id below
    // 10,000 it is refused; above, the fight is asked for.
    cursor.CursorNumber = 1;
    n.Sect = 9;
    At(now + 800);
    n.DoSelect();
    EXPECT_EQ(link.battles, 0);
    n.Sect = 12;
    n.NpcId = 9000;
    At(now + 800);
    n.DoSelect();
    EXPECT_EQ(link.battles, 0);
    EXPECT_EQ(log.Count("aid = 9000"), 1);
    n.NpcId = 20001;
    cursor.CursorNumber = 1;  // the refusal cancelled the cursor action
    At(now + 800);
    n.DoSelect();
    EXPECT_EQ(link.battles, 1);
}

// The statue of map 2800 (NPC 41288) shows the prize tab of its figure after its events
// ran: 41385 gives tab 1, 41381 tab 3; another map, Number 37 or a figure outside
// 41379-41390 show none.
TEST_F(NpcTest, TheStatueShowsThePrizeTabOfItsFigure) {
    scene.mapId = 2800;
    Tqo_NPC& n = *table->At(table->AddNpc(12, 41288, "t"));
    n.Shown = 1;
    struct Case {
        int32_t map;
        uint16_t number, sprite;
        int32_t tab;  // 0: none
    };
    for (const Case c : {Case{2800, 12, 41385, 1}, Case{2800, 12, 41381, 3}, Case{2800, 12, 41379, 1},
                         Case{2800, 12, 41390, 3}, Case{2801, 12, 41385, 0}, Case{2800, 37, 41385, 0},
                         Case{2800, 12, 41378, 0}, Case{2800, 12, 41391, 0}}) {
        scene.mapId = c.map;
        n.Number = c.number;
        n.Sprite = c.sprite;
        link.prizeTabs.clear();
        link.eventsRun.clear();
        At(now + 800);
        n.DoSelect();
        EXPECT_EQ(link.eventsRun.size(), 1u) << c.sprite;
        EXPECT_EQ(link.prizeTabs, c.tab == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.tab})
            << c.map << " " << c.number << " " << c.sprite;
    }
}

TEST(NpcRules, HourWindowsAndEdges) {
    const struct {
        int32_t from, to, hour;
        bool inside;
    } cases[] = {{10, 11, 11, true}, {10, 11, 0, false}, {11, 2, 11, true}, {11, 2, 1, true},
                 {11, 2, 3, false}, {5, 5, 9, true},   {3, 6, 2, false}};
    for (const auto& c : cases) EXPECT_EQ(InNpcWindow(c.from, c.to, c.hour), c.inside) << c.from << "-" << c.to << " " << c.hour;
}

TEST_F(NpcTest, HourChangesShowAndHideWindowedNpcs) {
    const struct {
        int32_t from, to, hour;
        int shownAfter;  // -1: unchanged
    } cases[] = {{10, 11, 0, 0}, {11, 2, 11, 1}, {11, 2, 3, 0}, {11, 2, 1, -1}};
    for (const auto& c : cases) {
        table->Clear();
        Tqo_NPC& n = *table->At(table->AddNpc(1, 13009, "w"));
        n.ShowFrom[3] = static_cast<uint8_t>(c.from);
        n.ShowTo[3] = static_cast<uint8_t>(c.to);
        n.Shown = 7;  // marks "unchanged"
        table->OnHourChanged(c.hour);
        if (c.shownAfter < 0) EXPECT_EQ(n.Shown, 7) << c.from << "-" << c.to << " at " << c.hour;
        else EXPECT_EQ(n.Shown, c.shownAfter) << c.from << "-" << c.to << " at " << c.hour;
    }
}

TEST_F(NpcTest, EventSlotsOfTheContestMaps) {
    scene.mapId = 17220;
    table->LoadMapNpcs({Placement(1, 60777, 1, 1), Placement(2, 60777, 2, 1), Placement(3, 60780, 3, 1)});
    EXPECT_EQ(table->EventSlots[1], 60777);
    EXPECT_EQ(table->EventSlots[2], 60777);
    EXPECT_EQ(table->EventSlots[5], 60780);
    EXPECT_EQ(table->EventSlots[6], 0);
    EXPECT_EQ(table->At(0)->Shown, 0) << "hidden while the slot's switch is off";
}

TEST_F(NpcTest, SkippedPlacementsAndMidnightNpcs) {
    scene.mapId = 8206;
    EXPECT_EQ(table->AddNpc(1, 60441, "x"), -1);
    scene.mapId = 3501;
    scene.calendar.doubleHour = 3;
    EXPECT_EQ(table->AddNpc(1, 58021, "x"), -1);
    scene.calendar.doubleHour = 0;
    EXPECT_EQ(table->AddNpc(1, 58021, "x"), 0);
    // 56483 on map 5000: shown during hour 1 by a refresh, hidden by the change to hour 1.
    scene.mapId = 5000;
    scene.calendar.doubleHour = 1;
    Tqo_NPC& n = *table->At(table->AddNpc(2, 56483, "y"));
    n.RefreshShown();
    EXPECT_EQ(n.Shown, 1);
    table->OnHourChanged(1);
    EXPECT_EQ(n.Shown, 0);
}

}  // namespace
}  // namespace qc::test
