// The map work in the built client: the spots of a map's range, beginning work with a tool
// (zone, tool, energy and level), the repeat of the work step, tending and the growth of
// the field plots.
#include <gtest/gtest.h>

#include "core/client_context.h"
#include "core/game_set.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "features/housing/housing_module.h"
#include "features/skills/zil_highlevelskill.h"
#include "scene/qo_scenectrl.h"
#include "world/role_work.h"
#include "scene/rud_draw.h"
#include "scene/scene_housing_link.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/qo_cursor.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr uint32_t kStart = 500000;

class MapWorkTest : public ::testing::Test {
protected:
    MapWorkTest() {
        client_.Context().messageLog.Set(&notes_);
        role_.SetCharacterId(4321);
        role_.Jing = 100;
        men_.AddMan(7);
        men_.OwnAvatarId = 7;
        MapIs(1001);
        cursor_.SetCursor(22);
        SetTickNow(kStart);
    }
    ~MapWorkTest() override {
        OwnStatus() = {};
        ClearTickNow();
    }
    TRud_Work& Work() { return client_.Context().Module<HousingModule>().Work(); }
    void MapIs(uint16_t map) { men_.Find(7)->SetMapId(map); }
    // The messages sent since the last call, the code first.
    std::vector<ByteString> Sent() { return sent_.Drain(); }

    ItemTableScope items_{29500};
    NoteRecorder notes_;
    TestClient client_;
    SentCapture sent_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    Tqo_Cursor cursor_;
    ScopedGlobal<Tqo_Cursor*> cursorScope_{GameCursor(), &cursor_};
    TRud_Draw ground_;
    ScopedGlobal<TRud_Draw*> groundScope_{RudDraw(), &ground_};
};

TEST_F(MapWorkTest, ASpotCountsOnlyInsideTheMapsRangeOfItsTable) {
    const struct {
        uint16_t map;
        int32_t type, x, y, spot;
    } cases[] = {
        {1001, 1, 7600, 2800, 1},  {1001, 1, 7499, 2800, -1}, {1001, 1, 8120, 3248, 1},  // edges belong to it
        {9122, 1, 7600, 2800, -1}, {9122, 1, 600, 600, 57},   {9123, 3, 200, 200, 60},
        {9122, 3, 200, 200, -1},   {1001, 2, 6400, 4200, 1},  {1001, 3, 7300, 1200, 1},
        {9000, 1, 7600, 2800, -1},  // map 9000 starts at spot 42
    };
    for (const auto& c : cases) {
        MapIs(c.map);
        EXPECT_EQ(Work().FindWorkSpotAt(c.x, c.y, c.type), c.spot) << c.map << " " << c.type << " " << c.x;
    }
    // Field plots: the plot under the mouse, or the remembered one while working automatically.
    ground_.PickedGroundIndex = 7;
    EXPECT_EQ(Work().FindWorkSpotAt(0, 0, 4), 7);
    OwnStatus().AutoWorkKind = 1;
    OwnStatus().AutoWorkZoneValue = 3;
    EXPECT_EQ(Work().FindWorkSpotAt(0, 0, 4), 3);
}

TEST_F(MapWorkTest, BeginningWorkChecksZoneToolEnergyAndLevel) {
    Work().SetSpotRect(3, 59, {100, 100, 200, 200});
    Work().Plots[6].Seed = 44201;
    const struct {
        const char* name;
        uint16_t map;
        int32_t zone, tool, x, y, plot;
        uint16_t jing;
        bool exempt, result;
        const char* note;
        ByteString sent;  // code and fields after the sequence (none for 91)
    } cases[] = {
        {"no zone", 1001, -1, 45010, 7600, 2800, 0, 100, false, false, "", ""},
        {"axe on water", 1001, 2, 45010, 7600, 2800, 0, 100, false, false, "", ""},
        {"no tool", 1001, 1, 12001, 7600, 2800, 0, 100, false, false, "", ""},
        {"tired", 1001, 1, 45010, 7600, 2800, 0, 20, false, false, "(精力不足)好..累..喔....", ""},
        {"chop", 1001, 1, 45010, 7600, 2800, 0, 100, false, true, "砍树...", B({90, 1, 1, 1}) + U16(45010)},
        {"no spot", 1001, 1, 45010, 10, 10, 0, 100, false, false, "", ""},
        {"mine 59 low", 9141, 3, 45007, 150, 150, 0, 100, false, false, "等级不足 无法在此工作区工作", ""},
        {"mine 59 resumed", 9141, 3, 45007, 150, 150, 0, 100, true, true, "挖矿...", B({90, 1, 3, 59}) + U16(45007)},
        {"sow", 9501, 4, 44201, 0, 0, 5, 100, false, true, "播种...", B({91, 5}) + U16(44201)},
        {"sow off the plots", 9501, 4, 44201, 0, 0, 21, 100, false, false, "", ""},
        {"hoe on an empty plot", 9501, 4, 45014, 0, 0, 5, 100, false, false, "", ""},
        {"hoe", 9501, 4, 45014, 0, 0, 6, 100, false, true, "耕种...", B({92, 6, 1}) + U16(45014)},
        {"seed on a tree", 1001, 1, 44201, 0, 0, 6, 100, false, false, "", ""},
    };
    for (const auto& c : cases) {
        notes_.notes.clear();
        MapIs(c.map);
        ground_.PickedKind = c.zone;
        ground_.PickedGroundIndex = c.plot;
        role_.Jing = c.jing;
        Work().MiningExempt = c.exempt;
        EXPECT_EQ(SceneHousing().StartWorkAt(c.x, c.y, 9, 3, c.tool), c.result) << c.name;
        EXPECT_EQ(notes_.notes, c.note[0] ? std::vector<ByteString>{c.note} : std::vector<ByteString>{}) << c.name;
        const std::vector<ByteString> sent = Sent();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.name;
        const ByteString& m = sent[0];
        if (c.sent[0] == 91) {
            EXPECT_EQ(m.substr(0, c.sent.size()), c.sent) << c.name;
        } else {
            // The sequence follows the code; the tool's variant and item byte follow the tool.
            EXPECT_EQ(B(static_cast<uint8_t>(m[0])) + m.substr(5, c.sent.size() - 1), c.sent) << c.name;
            EXPECT_EQ(m.substr(5 + c.sent.size() - 1, 3), U16(3) + B(9)) << c.name;
        }
    }
    EXPECT_EQ(Work().CurrentSpot, 6);  // the tended plot is the work's
}

TEST_F(MapWorkTest, TheWorkStepRepeatsAfterEightSecondsAndCarriesAtMostTwo) {
    const struct {
        uint32_t elapsed;
        bool sent;
        uint32_t carried;
    } cases[] = {{8000, false, 0}, {8001, true, 1}, {15000, true, 2000}};
    Work().ZoneWorkType = 1;
    Work().CurrentSpot = 57;
    for (const auto& c : cases) {
        Work().WorkBase = Work().WorkCarried = 0;
        SetTickNow(kStart);
        SceneHousing().AdvanceWorkZone(45010, 3, 9);
        SetTickNow(kStart + c.elapsed);
        SceneHousing().AdvanceWorkZone(45010, 3, 9);
        const std::vector<ByteString> sent = Sent();
        EXPECT_EQ(Work().WorkCarried, c.carried) << c.elapsed;
        EXPECT_EQ(Work().WorkKind, 1);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.elapsed;
        if (c.sent) {
            EXPECT_EQ(sent[0].substr(5, 3), B({2, 1, 57})) << c.elapsed;
        }
    }
    // Tired: the work stops and the server is told.
    role_.Jing = 0;
    OwnStatus().WorkState = 5;
    SceneHousing().AdvanceWorkZone(45010, 3, 9);
    EXPECT_EQ(notes_.notes.back(), "(精力不足)好..累..喔....");
    std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(5, 8), B({3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(OwnStatus().WorkState, 0);
    EXPECT_EQ(cursor_.CursorNumber, 0);
    EXPECT_EQ(Work().WorkKind, 0);
    // A cursor other than the work cursor stops the work as well.
    role_.Jing = 100;
    ground_.PickWorkMode = true;
    SceneHousing().AdvanceWorkZone(45010, 3, 9);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][5], 3);
    EXPECT_FALSE(ground_.PickWorkMode);
}

TEST_F(MapWorkTest, PlotsRipenInFourStepsAndWitherOnceASecondOfTheNextHasPassed) {
    for (int32_t plot : {3, 4, 20}) {
        Work().Plots[static_cast<size_t>(plot)].Seed = 44201;
        Work().Plots[static_cast<size_t>(plot)].Stage = 1;
        if (plot != 4) SceneHousing().SetPlotGrowing(1, plot);  // plot 4 is freshly sown
    }
    const struct {
        uint32_t after;
        uint8_t stage;
    } steps[] = {{0, 1}, {4000, 2}, {4000, 3}, {4000, 4}, {4000, 5}, {1000, 5}, {1, 0}};
    uint32_t now = kStart;
    for (const auto& s : steps) {
        now += s.after;
        SetTickNow(now);
        SceneHousing().UpdateWorkZoneMap();
        EXPECT_EQ(SceneHousing().PlotGrowthStage(3), s.stage) << now - kStart;
    }
    EXPECT_EQ(SceneHousing().PlotGrowthStage(4), 1);   // never flagged: it waits
    EXPECT_EQ(SceneHousing().PlotGrowthStage(20), 1);  // grown by the server only
}

TEST_F(MapWorkTest, TendingGrowsTheWorkedPlotAndHarvestsItWhenRipe) {
    TRud_Work::Plot& plot = Work().Plots[6];
    plot.Seed = 44201;
    plot.Stage = 1;
    Work().ZoneWorkType = 4;
    Work().CurrentSpot = 6;
    SceneHousing().PlantWithWorkZone(45010, 3, 9);  // not a farming tool: nothing happens
    SetTickNow(kStart + 9000);
    SceneHousing().PlantWithWorkZone(45010, 3, 9);
    EXPECT_EQ(plot.Stage, 1);
    Work().WorkBase = Work().WorkCarried = 0;
    SetTickNow(kStart);
    SceneHousing().PlantWithWorkZone(45014, 3, 9);
    SetTickNow(kStart + 9000);
    SceneHousing().PlantWithWorkZone(45014, 3, 9);
    EXPECT_EQ(plot.Stage, 3);
    EXPECT_EQ(Work().WorkCarried, 0u);  // more than a step and a half behind
    EXPECT_TRUE(Sent().empty());
    SetTickNow(kStart + 9000 + 3 * 4000);
    SceneHousing().PlantWithWorkZone(45014, 3, 9);
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(B(static_cast<uint8_t>(sent[0][0])) + sent[0].substr(5, 2), B({92, 6, 2}));
    EXPECT_EQ(plot.Seed, 0);
    EXPECT_EQ(plot.Stage, 0);
    EXPECT_EQ(Work().CurrentSpot, 0);
    EXPECT_EQ(cursor_.CursorNumber, 0);
}

TEST_F(MapWorkTest, OwnSowingTakesTheSeedAndTheServersPlotsKeepSharedOnes) {
    items_.Add(44201, 34, "白菜种子");
    role_.AddItem(44201, 0, 1, 0);
    role_.AddItem(44201, 0, 1, 0);
    ASSERT_EQ(role_.CountItem(44201), 2);
    ground_.PickWorkMode = true;
    client_.Context().Messages().Dispatch(client_.Context(), 102, I32(4321) + B(8) + U16(44201) + B(1));
    EXPECT_EQ(Work().CurrentSpot, 8);
    EXPECT_FALSE(ground_.PickWorkMode);
    EXPECT_EQ(role_.CountItem(44201), 1);
    EXPECT_EQ(Work().Plots[8].Stage, 1);
    // A seeded plot of a shared owner keeps its values; the others take the server's.
    Work().Plots[1] = {30000001, 44201, 2, 0};
    Work().Plots[2] = {30000001, 0, 0, 0};
    client_.Context().Messages().Dispatch(client_.Context(), 108, B(4) + U16(55001) + B(3) + B(4) + U16(55001) + B(3));
    EXPECT_EQ(Work().Plots[1].Stage, 2);
    EXPECT_EQ(Work().Plots[2].Stage, 4);
    EXPECT_EQ(Work().Plots[2].GrowthTime, 3000u);
}

// A hoe on a planted plot follows the life skills' work state: in the third state only the
// hoes 45408 and 45428 fit, and one of them sets the skills idle again (1); in the second
// only 45214, 45269 and 45321. A hoe that does not fit is refused with "锄头工具不符"; one
// that fits goes on to the work (here: no scene mode 0, so the tool is let go).
TEST_F(MapWorkTest, APlantedPlotTakesOnlyTheHoeOfTheLifeSkillsWorkState) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope(SceneCtrl(), &scene);
    scene.SceneMode = 1;
    Work().Plots[6].Seed = 44201;
    Work().Plots[6].Stage = 2;
    ground_.PickedGroundIndex = 6;
    struct Case {
        uint8_t state;
        int32_t hoe;
        bool refused;
        uint8_t after;
    };
    const Case cases[] = {
        {3, 45214, true, 3}, {3, 45408, true, 1}, {3, 45428, true, 1},
        {2, 45408, true, 2}, {2, 45269, false, 2}, {1, 45408, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int{c.state} << " hoe " << c.hoe);
        EnsureHighLevelSkill().SetWorkState(c.state);
        notes_.notes.clear();
        BeginToolUse(c.hoe, 0, 9);
        ASSERT_EQ(cursor_.CursorNumber, 20);
        cursor_.PickClick(0, 0);
        EXPECT_EQ(notes_.notes, c.refused ? std::vector<ByteString>{"锄头工具不符"} : std::vector<ByteString>{});
        EXPECT_EQ(HighLevelSkill()->WorkState, c.after);
        cursor_.SetCursor(0);
    }
}

// A work gain (code 100) while the own character works automatically and the material
// filter (option 86) is on goes to the system's recycling (153/35: item, variant 0, the
// item's full-state byte, count) when the keep switches do not keep it; otherwise, or when
// the filter is off or the work is not automatic, the gain joins the bags.
TEST_F(MapWorkTest, AutomaticWorkRecyclesTheGainsTheMaterialFilterDoesNotKeep) {
    items_.Add(44151, 35, "松木").MaxUses = 7;
    items_.Add(44152, 35, "杉木").MaxUses = 7;
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope(GameSet(), &settings);
    settings.KeepSwitches[1] = 1;  // array A, entry 2: 44152 is kept
    settings.BuildUsableItemList();
    const struct {
        const char* what;
        uint8_t filter, autoKind;
        uint16_t item;
        bool recycled;
    } cases[] = {
        {"filter off", 0, 4, 44151, false},
        {"not automatic", 1, 0, 44151, false},
        {"kept by its switch", 1, 4, 44152, false},
        {"dropped", 1, 4, 44151, true},
    };
    for (const auto& c : cases) {
        role_.ClearBags();
        Sent();
        settings.Options[86] = c.filter;
        OwnStatus().AutoWorkKind = c.autoKind;
        client_.Context().Messages().Dispatch(client_.Context(), 100, U16(c.item) + B({3, 0, 12}) + I32(345));
        const std::vector<ByteString> sent = Sent();
        if (c.recycled) {
            EXPECT_EQ(role_.CountItem(c.item), 0) << c.what;
            ASSERT_FALSE(sent.empty()) << c.what;
            EXPECT_EQ(sent.front(), B({153, 35}) + U16(c.item) + U16(0) + B(7) + U16(3)) << c.what;
        } else {
            EXPECT_EQ(role_.CountItem(c.item), 3) << c.what;
            for (const ByteString& m : sent) EXPECT_NE(static_cast<uint8_t>(m[0]), 153) << c.what;
        }
        // The basic skill of index 0 takes the level either way.
        EXPECT_EQ(role_.TrainedSkills[0].Level, 12) << c.what;
    }
    OwnStatus() = {};
}

}  // namespace
}  // namespace qc::test
