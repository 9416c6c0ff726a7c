#include <gtest/gtest.h>

#include <algorithm>

#include "base/payload_reader.h"
#include "net/out_message.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "scene/scene_cursor_services.h"
#include "skills_fixture.h"
#include "support/bytes.h"
#include "ui/qo_cursor.h"
#include "features/housing/housing_module.h"
#include "features/skills/skills_handlers.h"
#include "windows/mav_form.h"
#include "world/followers.h"
#include "world/parties.h"

namespace qc {
namespace {

using test::SkFixture;
using test::SkRecipe;

TEST(HighLevelSkillRules, ToolReachLimits) {
    // (tool, dx, dy, in reach)
    const struct {
        int32_t tool;
        int64_t dx, dy;
        bool in;
    } cases[] = {
        {45204, 80, 80, true},    {45204, 80, 81, false},   // a pick: 12,800
        {45251, -80, 80, true},   {45354, 113, 0, true},    {45354, 114, 0, false},
        {45211, 180, 0, true},    {45211, 180, 1, false},   // a fishing rod: 32,400
        {45266, 0, -180, true},   {45318, 0, 181, false},
        {45201, 181, 6, true},    {45201, 181, 7, false},  // any other tool: 32,800
        {0, 5000, 5000, true},                              // no tool: every point
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tzil_HighLevelSkill::InToolReach(c.tool, c.dx, c.dy), c.in) << c.tool << " " << c.dx << "," << c.dy;
    EXPECT_EQ(Tzil_HighLevelSkill::ToolReachLimit(45204), 12800);
    EXPECT_EQ(Tzil_HighLevelSkill::ToolReachLimit(45318), 32400);
    EXPECT_EQ(Tzil_HighLevelSkill::ToolReachLimit(45999), 32800);
}

TEST(HighLevelSkillRules, EnergyAndExplorationCounts) {
    EXPECT_TRUE(Tzil_HighLevelSkill::EnergyRule(30, 0, 0));
    EXPECT_FALSE(Tzil_HighLevelSkill::EnergyRule(29, 0, 0));
    EXPECT_TRUE(Tzil_HighLevelSkill::EnergyRule(28, 8, 8));   // 30 - 16 / 8
    EXPECT_FALSE(Tzil_HighLevelSkill::EnergyRule(27, 8, 7));  // 30 - 15 / 8 = 29
    EXPECT_TRUE(Tzil_HighLevelSkill::EnergyRule(0, 255, 255));
    const std::pair<int32_t, int32_t> counts[] = {{0, 0},  {1, 1},   {4, 1},   {5, 2},   {29, 6},  {30, 7},
                                                  {33, 8}, {95, 28}, {96, 29}, {99, 29}, {100, 30}};
    for (const auto& [level, n] : counts) EXPECT_EQ(Tzil_HighLevelSkill::ExploreCount(level), n) << level;
}

TEST(HighLevelSkillRules, ToolsFitResourcesByType) {
    EXPECT_TRUE(Tzil_HighLevelSkill::ToolFitsResource(45251, 1));
    EXPECT_TRUE(Tzil_HighLevelSkill::ToolFitsResource(45318, 2));
    EXPECT_TRUE(Tzil_HighLevelSkill::ToolFitsResource(45311, 3));
    EXPECT_FALSE(Tzil_HighLevelSkill::ToolFitsResource(45311, 1));
    EXPECT_FALSE(Tzil_HighLevelSkill::ToolFitsResource(45251, 4));
}

TEST_F(SkFixture, SixteenSlotsDecideSkillLevelsAndTools) {
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    role.AdvancedSkills[3] = {7, 1, 40, 0};    // smithing (sun) 40
    role.AdvancedSkills[15] = {10, 0, 20, 0};  // fishing 20
    EXPECT_TRUE(s.HasSkillAtLevel(21, 7, 40));
    EXPECT_FALSE(s.HasSkillAtLevel(21, 7, 41));
    EXPECT_FALSE(s.HasSkillAtLevel(22, 7, 1));  // moon
    EXPECT_TRUE(s.HasSkillAtLevel(20, 7, 1));   // any series
    EXPECT_TRUE(s.HasSkillAtLevel(24, 7, 1));
    EXPECT_TRUE(s.HasSkillAtLevel(0, 10, 20));  // other codes equal the series byte
    EXPECT_FALSE(s.HasSkillAtLevel(1, 10, 20));
    EXPECT_TRUE(s.HasSkillForTool(45224));   // smithing sun
    EXPECT_FALSE(s.HasSkillForTool(45225));  // smithing moon
    EXPECT_TRUE(s.HasSkillForTool(45210));   // fishing (series 0)
    EXPECT_TRUE(s.HasSkillForTool(45228));   // a restore tool: any smithing or weaving
    EXPECT_FALSE(s.HasSkillForTool(45233));  // a repair tool: tailoring, sword casting, artisan
    // Other tools compare as category 0 with series 0: an empty slot passes.
    EXPECT_TRUE(s.HasSkillForTool(45417));
    for (auto& slot : role.AdvancedSkills)
        if (slot.Category == 0) slot = {1, 1, 1, 0};
    EXPECT_FALSE(s.HasSkillForTool(45417));
    EXPECT_FALSE(s.HasSkillForTool(45248));
}

TEST_F(SkFixture, PlantingAndGearNeedTheirSkills) {
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    role.AdvancedSkills[0] = {9, 2, 30, 0};  // farming (moon) 30: 7 seeds
    EXPECT_TRUE(s.CanPlantSeed(7, 9, 2));
    EXPECT_FALSE(s.CanPlantSeed(8, 9, 2));
    EXPECT_FALSE(s.CanPlantSeed(1, 9, 1));  // no sun farming
    EXPECT_FALSE(s.HasLifeSkillForGear(45401));
    role.TrainedSkills[5].Level = 1;  // mining
    EXPECT_TRUE(s.HasLifeSkillForGear(45401));
    EXPECT_TRUE(s.HasLifeSkillForGear(45422));  // the second series, position 2
    EXPECT_FALSE(s.HasLifeSkillForGear(45441));
    role.TrainedSkills[1].Level = 1;  // artisan
    EXPECT_TRUE(s.HasLifeSkillForGear(45416));  // tailoring, sword casting or artisan
}

TEST_F(SkFixture, WorkSendsAdvancedWorkWithSequenceAndCheckByte) {
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    role.Attr52 = 80;  // food: the work state is a value of its own
    s.StartWork(2, 0x1234, 45211, 0x0506, 9);
    ASSERT_EQ(Sent().size(), 1u);
    const ByteString m = Sent()[0];
    ASSERT_EQ(m.size(), 16u);
    EXPECT_EQ(static_cast<uint8_t>(m[0]), 160);
    EXPECT_EQ(static_cast<uint8_t>(m[1]), 4);
    const int32_t seq = LoadLEInt32(m.data() + 2);
    EXPECT_EQ(seq, capture.sender.SequenceValue);
    EXPECT_EQ(m.substr(6, 9), test::B({1, 2, 0x34, 0x12, 0x9b, 0xb0, 0x06, 0x05, 9}));
    EXPECT_EQ(static_cast<uint8_t>(m[15]), MessageCheckByte(capture.sender, "AdvancedWork", 1 + 2 + seq));
    EXPECT_EQ(role.WorkState, 2);
    EXPECT_TRUE(log.Has("工作中... 自动做进阶技能启动"));
    // Kind 4 starts without the working flag and the note.
    role.WorkState = 0;
    log.notes.clear();
    s.StartWork(4, 7, 0, 0, 0);
    EXPECT_EQ(role.WorkState, 0);
    EXPECT_TRUE(log.notes.empty());
    s.EndWork(2, 0x1234, 45211, 0x0506, 9);
    EXPECT_EQ(static_cast<uint8_t>(Sent().back()[6]), 3);
    EXPECT_EQ(s.WorkState, 1);
    EXPECT_TRUE(log.Has("工作结束"));
    EXPECT_EQ(s.PracticeSlot, 0);
    EXPECT_EQ(role.WorkState, 0);
    EXPECT_EQ(role.Attr52, 80);
}

TEST_F(SkFixture, WorkCycleStepsWhileEnergyLastsThenEnds) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    s.WorkKind = 1;
    s.WorkAreaId = 5;
    s.WorkState = 0;
    s.WorkCycleStep();
    EXPECT_EQ(static_cast<uint8_t>(Sent().back()[6]), 2);  // a step
    EXPECT_TRUE(scene.CursorTimerOn);
    EXPECT_EQ(scene.CursorTimerTick, TickNow());
    role.Jing = 29;
    s.WorkCycleStep();
    EXPECT_EQ(static_cast<uint8_t>(Sent().back()[6]), 3);  // the end
    EXPECT_EQ(s.WorkState, 1);
    EXPECT_FALSE(scene.CursorTimerOn);
    EXPECT_TRUE(log.Has("(精力不足)好..累..喔...."));
}

TEST_F(SkFixture, WorkResultAddsItemsAndUpdatesTheSlot) {
    items.Add(59301, "日杨木", 34);
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    role.AdvancedSkills[4] = {1, 1, 10, 100};
    s.WorkKind = 1;
    client.Context().Messages().Dispatch(client.Context(), 189,
                                         test::B({6, 0xA5, 0xE7, 2, 1, 1, 11, 0x2C, 0x01, 0, 0}));
    EXPECT_TRUE(log.Has("得到 日杨木"));
    EXPECT_EQ(role.CountItem(59301), 2);
    EXPECT_EQ(role.AdvancedSkills[4].Level, 11);
    EXPECT_EQ(role.AdvancedSkills[4].Value, 300);
    EXPECT_EQ(s.LastUpdatedSlot, 5);
    EXPECT_EQ(s.LastUpdatedTick, TickNow());
    // A failed step speaks by the work kind; a slot that no category matches stays.
    client.Context().Messages().Dispatch(client.Context(), 189, test::B({6, 0xA5, 0xE7, 0, 2, 1, 50, 0, 0, 0, 0}));
    EXPECT_TRUE(log.Has("好硬的木头,手都长水泡了..."));
    EXPECT_EQ(role.AdvancedSkills[4].Level, 11);
}

TEST_F(SkFixture, CraftResultShortLongAndPractice) {
    items.Add(34101, "青锋刀", 5, 40);
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    auto result = [&](const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), 189, test::B({19}) + payload);
    };
    // Short form: the item only.
    result(test::B({0x35, 0x85, 0x03, 0x00, 1}));
    EXPECT_TRUE(log.Has("得到 青锋刀"));
    ASSERT_EQ(role.CountItem(34101), 1);
    EXPECT_EQ(role.Bag(1).Places[0].Variant, 3);
    EXPECT_EQ(role.Bag(1).Places[0].Durability, 40);
    // Short form with nothing made, no practice pending: the short form ends after its
    // item, so nothing is said; the long form says the failure.
    log.notes.clear();
    result(test::B({0x35, 0x85, 0, 0, 0}));
    EXPECT_TRUE(log.notes.empty());
    result(test::B({0x35, 0x85, 0, 0, 0, 1, 8, 20, 50, 0, 0, 0}));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"合成失败"});
    log.notes.clear();
    // Long form with an item: the slot takes the new values.
    role.AdvancedSkills[2] = {8, 1, 20, 50};
    result(test::B({0x35, 0x85, 0, 0, 1, 1, 8, 21, 60, 0, 0, 0}));
    EXPECT_EQ(role.AdvancedSkills[2].Level, 21);
    EXPECT_EQ(s.LastUpdatedSlot, 3);
    // Long form, nothing made, practice pending: level and experience rose.
    PracticeCraftPending() = 1;
    log.notes.clear();
    result(test::B({0x4E, 0xEF, 0, 0, 0, 1, 8, 23, 70, 0, 0, 0}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"等级上升2", "经验值上升10"}));
    EXPECT_EQ(PracticeCraftPending(), 0);
    EXPECT_EQ(role.AdvancedSkills[2].Level, 23);
    PracticeCraftPending() = 1;
    log.notes.clear();
    result(test::B({0x4E, 0xEF, 0, 0, 0, 1, 8, 23, 70, 0, 0, 0}));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"练习技能"});
    PracticeCraftPending() = 1;
    log.notes.clear();
    result(test::B({0x4E, 0xEF, 0, 0, 0, 1, 8, 100, 70, 0, 0, 0}));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"技能等级已是最高级，无需再练习"});
    EXPECT_EQ(PracticeCraftPending(), 0);
    // No slot of that skill: nothing changes and the flag stays.
    PracticeCraftPending() = 1;
    log.notes.clear();
    result(test::B({0x4E, 0xEF, 0, 0, 0, 3, 3, 23, 70, 0, 0, 0}));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(PracticeCraftPending(), 1);
}

TEST_F(SkFixture, ResultsShorterThanTheirFieldsAreDropped) {
    EnsureHighLevelSkill();
    const uint64_t before = client.Context().Messages().DroppedRecords();
    client.Context().Messages().Dispatch(client.Context(), 189, test::B({19, 0x35, 0x85, 0}));
    client.Context().Messages().Dispatch(client.Context(), 189, test::B({6, 0x35, 0x85, 1, 1, 1, 1, 0}));
    client.Context().Messages().Dispatch(client.Context(), 189, test::B({19, 0x35, 0x85, 0, 0, 1, 1, 8}));
    EXPECT_EQ(client.Context().Messages().DroppedRecords(), before + 3);
    EXPECT_EQ(role.GetItemCount(), 0);
}

TEST_F(SkFixture, CarriedItemCounts) {
    items.Add(56001, "碎片", 20);
    items.Add(57001, "残页", 20);
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    Give(56001, 14);
    EXPECT_FALSE(s.HasEnoughFragments(1));
    Give(56001, 1);
    EXPECT_TRUE(s.HasEnoughFragments(1));
    EXPECT_FALSE(s.HasEnoughFragments(2));
    EXPECT_FALSE(s.HasEnoughFragments(3));
    EXPECT_EQ(s.CountCarriedItem(56001), 15);
    Give(57001, 20);
    EXPECT_TRUE(s.HasEnoughTomePages());
    uint16_t variant = 0;
    uint8_t itemByte = 0;
    EXPECT_TRUE(s.TakeBagItemInfo(57001, variant, itemByte));
    EXPECT_FALSE(s.TakeBagItemInfo(57002, variant, itemByte));
    EXPECT_EQ(Tzil_HighLevelSkill::ReadWord(test::B({0x34, 0x12})), 0x1234);
    EXPECT_EQ(Tzil_HighLevelSkill::ReadInt32(test::B({1, 0, 0, 0x80})), INT32_MIN + 1);
    EXPECT_EQ(Tzil_HighLevelSkill::ReadWord(test::B({1})), 0);
}

// The porter takes 50 pieces of each carried kind every 5 seconds, to the bank (with the
// builder's sequence and check) or to the safe box; fewer than 50 free pieces wait.
TEST_F(SkFixture, ThePorterDepositsFiftyPiecesEveryFiveSeconds) {
    items.Add(44051, "Ore", 20);
    items.Add(44052, "Herb", 20);
    Give(44051, 120, 3, 7);
    Give(44052, 49);
    Tzil_HighLevelSkill& p = EnsureHighLevelSkill();
    p.PorterItems[0] = {44051, 3, 7};
    p.PorterItems[2] = {44052, 0, 0};
    for (const uint8_t target : {1, 2}) {
        SCOPED_TRACE(int(target));
        capture.comm.NormalQueue.clear();
        log.notes.clear();
        p.PorterTarget = target;
        p.PorterStartTime = 100000;
        SetTickNow(105000);
        p.Tick();  // not more than 5,000 ms yet
        EXPECT_TRUE(Sent().empty());
        SetTickNow(105001);
        p.Tick();
        ASSERT_EQ(Sent().size(), 1u);
        const ByteString m = Sent()[0];
        if (target == 1) {
            // The payload, then the builder's sequence value and check byte.
            EXPECT_EQ(m.substr(0, 9), test::B({34, 0, 0x13, 0xAC, 3, 0, 7, 50, 0}));
            EXPECT_EQ(m.size(), 14u);
        } else {
            EXPECT_EQ(m, test::B({153, 37, 0x13, 0xAC, 3, 0, 7, 50, 0}));
        }
        EXPECT_TRUE(log.Has("脚夫正在帮你存放东西"));
        EXPECT_EQ(p.PorterStartTime, 105001u);
        p.Tick();  // the next round waits its 5 seconds again
        EXPECT_EQ(Sent().size(), 1u);
    }
}

// Through the composition root's crafting world: in the mini-game mode the scene frame runs
// the advanced-skill object (here its porter) only while the cursor works a skill
// (automation kind 3).
TEST(HighLevelSkillFrame, TheMiniGameModeRunsTheSkillObjectOnlyWhileTheCursorWorksASkill) {
    test::TestClient client;
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    test::SkItems items;
    items.Add(44051, "Ore", 20);
    for (int k = 0; k < 50; ++k) role.AppendItem(44051, 0, 0);
    Tzil_HighLevelSkill& porter = EnsureHighLevelSkill();
    porter.PorterItems[0] = {44051, 0, 0};
    porter.PorterTarget = 2;
    scene.SceneMode = 3;
    for (const uint8_t kind : {0, 3}) {
        SCOPED_TRACE(int(kind));
        capture.comm.NormalQueue.clear();
        cursor.AutomationKind = kind;
        porter.PorterStartTime = 100000;
        SetTickNow(105001);
        scene.RunFrame();
        if (kind == 3) {
            EXPECT_EQ(capture.Normal(), std::vector<ByteString>{test::B({153, 37, 0x13, 0xAC, 0, 0, 0, 50, 0})});
            EXPECT_EQ(porter.PorterStartTime, 105001u);
        } else {
            EXPECT_TRUE(capture.Normal().empty());
            EXPECT_EQ(porter.PorterStartTime, 100000u);
        }
    }
    delete HighLevelSkill();
    HighLevelSkill() = nullptr;
    ClearTickNow();
}

// The world's creation makes the advanced-skill object, so that a timed effect the server
// starts before anything else asked for the object still runs out: slot 6 ends after
// 180,000 ms on the map frame, with its end request (158/80) and its end text. Freeing
// the world sets the object back to its first values.
TEST(HighLevelSkillFrame, TheWorldMakesTheSkillObjectThatRunsTheTimedEffects) {
    test::TestClient client;
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    test::SkNotes log;
    client.Context().messageLog.Set(&log);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    ASSERT_EQ(HighLevelSkill(), nullptr);
    scene.CreateWorld();
    ASSERT_NE(HighLevelSkill(), nullptr);
    SetTickNow(200000);
    client.Context().Messages().Dispatch(client.Context(), 188, test::B({95, 6, 1}));
    EXPECT_TRUE(log.Has("正露丸药效开始"));
    scene.SceneMode = 0;
    SetTickNow(200000 + 179999);
    scene.RunFrame();
    EXPECT_TRUE(capture.Normal().empty());
    SetTickNow(200000 + 180000);
    scene.RunFrame();
    EXPECT_EQ(capture.Normal(), std::vector<ByteString>{test::B({158, 80, 6, 2, 0, 0, 0, 0, 0})});
    EXPECT_TRUE(log.Has("正露丸药效结束"));
    HighLevelSkill()->PorterTarget = 2;
    scene.FreeWorld();
    ASSERT_NE(HighLevelSkill(), nullptr);
    EXPECT_EQ(HighLevelSkill()->PorterTarget, 0);
    ClearTickNow();
}

// The work cursor's next step (its timed action ending with the work going on) checks the
// work energy: 30 less an eighth of the two attributes; without it the work stops.
TEST(HighLevelSkillFrame, TheWorkCursorsNextStepChecksTheWorkEnergy) {
    test::TestClient client;
    test::NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_Cursor cursor;
    cursor.Services = &GameCursorServices();
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    const struct {
        uint16_t energy;
        uint8_t a, b;
        bool goesOn;
    } cases[] = {{30, 0, 0, true}, {29, 0, 0, false}, {28, 8, 8, true}, {27, 8, 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.energy);
        notes.notes.clear();
        role.Jing = c.energy;
        role.Attr32 = c.a;
        role.Attr33 = c.b;
        role.WorkState = 1;
        cursor.WorkState = 2;
        scene.CursorTimerOn = true;
        scene.CursorTimerTick = 1000;
        SetTickNow(1000 + 60000);
        scene.RunCursorTimer();
        if (c.goesOn) {
            EXPECT_EQ(role.WorkState, 2);
            EXPECT_EQ(cursor.WorkState, 2);
            EXPECT_TRUE(notes.notes.empty());
        } else {
            EXPECT_EQ(role.WorkState, 3);
            EXPECT_EQ(cursor.WorkState, 0);
            EXPECT_EQ(notes.notes, std::vector<ByteString>{"(精力不足)无法工作"});
        }
    }
    ClearTickNow();
}

// The working cursor's timed action (cursor 63) steps the advanced work while the energy
// lasts and ends it otherwise, whatever the work state (a kind-4 area works in state 1).
TEST(HighLevelSkillFrame, TheWorkingCursorsActionStepsOrEndsTheWork) {
    test::TestClient client;
    test::NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    RegisterSkillsCursorActions(*cursor.Actions);  // as the running client does at start-up
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    for (const uint8_t state : {0, 1}) {
        for (const uint16_t energy : {100, 0}) {
            SCOPED_TRACE(testing::Message() << int(state) << " " << energy);
            notes.notes.clear();
            capture.comm.NormalQueue.clear();
            skill.SetWorkState(state);
            skill.WorkKind = 4;
            skill.WorkAreaId = 11;
            role.Jing = energy;
            cursor.SetCursor(63);
            scene.CursorTimerOn = true;
            scene.CursorTimerTick = 1000;
            SetTickNow(1000 + 60000);
            scene.RunCursorTimer();
            const std::vector<ByteString> sent = capture.Normal();
            ASSERT_EQ(sent.size(), 1u);
            ASSERT_GE(sent[0].size(), 7u);
            EXPECT_EQ(sent[0].substr(0, 2), test::B({160, 4}));
            EXPECT_EQ(static_cast<uint8_t>(sent[0][6]), energy != 0 ? 2 : 3);  // after the sequence
            if (energy == 0) {
                EXPECT_EQ(skill.WorkState, 1);
                EXPECT_EQ(cursor.CursorNumber, 0);
                EXPECT_TRUE(std::find(notes.notes.begin(), notes.notes.end(), ByteString("(精力不足)好..累..喔....")) !=
                            notes.notes.end());
            } else {
                EXPECT_TRUE(notes.notes.empty());
            }
        }
    }
    delete HighLevelSkill();
    HighLevelSkill() = nullptr;
    ClearTickNow();
}

// A broken tool (105 with a new wear of 0) and the tools that take over.
class ToolWearTest : public SkFixture {
protected:
    void Wear(uint16_t id, uint16_t variant, uint8_t itemByte, uint8_t wear) {
        client.Context().Messages().Dispatch(
            client.Context(), 105, test::B({id & 0xFF, id >> 8, variant & 0xFF, variant >> 8, itemByte, wear}));
    }
    std::vector<int> States(uint16_t id) const {
        std::vector<int> out;
        const TRoleBag& bag = role.Bag(Tqo_Role::BagOfItem(id));
        for (int32_t i = 0; i < bag.Length; ++i) {
            const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (e.ItemId != 0 && e.Id() == id) out.push_back(e.EntryState());
        }
        return out;
    }
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    // The ground whose drawn working pose a tool's end stops.
    TRud_Draw ground;
    ScopedGlobal<TRud_Draw*> groundGlobal{RudDraw(), &ground};
};

TEST_F(ToolWearTest, ABrokenToolLeavesTheBagHeldFirstThenFreeThenOnAQuickSlot) {
    struct Case {
        std::vector<uint8_t> states;
        std::vector<int> left;
    };
    const Case cases[] = {{{20, 0, 4}, {20, 0}}, {{20, 0}, {20}}, {{20}, {}}, {{2}, {2}}};
    items.Add(45417, "锻造锤", 35);
    for (const Case& c : cases) {
        role.ClearBags();
        for (uint8_t state : c.states) role.AddItem(45417, 0, 3, state);
        role.AddItem(45417, 0, 9, 0);  // the same tool with other wear stays
        log.notes.clear();
        cursor.QuickSlot = 2;
        Wear(45417, 0, 3, 0);
        std::vector<int> left = c.left;
        left.push_back(0);
        std::vector<int> got = States(45417);
        std::sort(left.begin(), left.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, left);
        EXPECT_EQ(log.notes, std::vector<ByteString>{"锻造锤 坏掉了!"});
        // A tool of kind 35 leaves the cursor.
        EXPECT_EQ(cursor.QuickSlot, 255);
        EXPECT_EQ(cursor.CursorNumber, 0);
    }
}

TEST_F(ToolWearTest, AWornButWholeToolAndItem48036) {
    items.Add(45417, "锻造锤", 35);
    items.Add(48036, "捕兽夹", 35);
    role.AddItem(45417, 0, 3, 0);
    Wear(45417, 0, 3, 2);  // still whole: the wear belongs to the own character's rules
    EXPECT_EQ(role.CountItem(45417), 1);
    EXPECT_TRUE(log.notes.empty());
    // Item 48036 goes quietly, from the quick slot when the cursor holds one.
    for (uint8_t slot : {uint8_t{255}, uint8_t{1}}) {
        role.ClearBags();
        role.AddItem(48036, 0, 1, 0);
        role.AddItem(48036, 0, 1, 20);
        cursor.QuickSlot = slot;
        Wear(48036, 0, 1, 0);
        EXPECT_EQ(States(48036), std::vector<int>{slot == 255 ? 20 : 0});
        EXPECT_EQ(cursor.QuickSlot, 255);
    }
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(ToolWearTest, AnAdvancedToolGoesOnWithTheNextOneOrEndsTheWork) {
    items.Add(45211, "钓竿", 35);
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    s.WorkKind = 2;
    s.WorkAreaId = 0x1234;
    s.WorkState = 0;
    s.LastUpdatedSlot = 4;
    TRud_Work& mapWork = client.Context().Module<HousingModule>().Work();
    mapWork.ZoneWorkType = 2;
    role.AddItem(45211, 0, 0, 4);   // the held one, broken
    role.AddItem(45211, 6, 40, 0);  // a spare
    Wear(45211, 0, 0, 0);
    ASSERT_EQ(Sent().size(), 1u);
    const ByteString m = Sent()[0];
    EXPECT_EQ(m.substr(6, 9), test::B({1, 2, 0x34, 0x12, 0x9b, 0xb0, 6, 0, 40}));  // start with the spare
    EXPECT_EQ(cursor.CursorNumber, 63);
    EXPECT_TRUE(scene.CursorTimerOn);
    EXPECT_EQ(scene.CursorTimerTick, TickNow());
    EXPECT_TRUE(log.Has("钓竿 坏掉了!"));
    EXPECT_TRUE(log.Has("工作中... 自动做进阶技能启动"));
    // The spare breaks too: nothing is left, the work ends.
    ground.PickWorkMode = true;
    Wear(45211, 6, 40, 0);
    EXPECT_FALSE(ground.PickWorkMode);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(role.CountItem(45211), 0);
    EXPECT_EQ(cursor.CursorNumber, 0);
    EXPECT_FALSE(scene.CursorTimerOn);
    EXPECT_EQ(s.WorkState, 1);
    EXPECT_EQ(s.LastUpdatedSlot, 0);
    EXPECT_EQ(mapWork.ZoneWorkType, -1);  // the map work is reset
}

TEST_F(ToolWearTest, AnyOtherBrokenToolClearsTheWorkTarget) {
    items.Add(45002, "斧头", 34);
    role.AddItem(45002, 0, 1, 0);
    cursor.SetCursor(22);
    TRud_Work& mapWork = client.Context().Module<HousingModule>().Work();
    mapWork.ZoneWorkType = 1;
    mapWork.WorkBase = 5;
    ground.PickWorkMode = true;
    Wear(45002, 0, 1, 0);
    EXPECT_EQ(role.CountItem(45002), 0);
    EXPECT_EQ(cursor.CursorNumber, 0);
    EXPECT_FALSE(ground.PickWorkMode);
    EXPECT_EQ(mapWork.ZoneWorkType, -1);
    EXPECT_EQ(mapWork.WorkBase, 0u);
}


// The use after the crafting tools (the id families and kinds of the inventory).
class SkRecordingUse final : public ItemUseService {
public:
    bool UseByIdFamily(int, int) override {
        ++calls;
        return false;
    }
    int calls = 0;
};

TEST_F(SkFixture, AnAdvancedToolIsRefusedInAPartyFirstThenWithoutItsSkill) {
    struct Case {
        const char* what;
        uint16_t tool;
        bool party, skill;
        const char* note;  // nullptr: no refusal
    };
    // 45230 tailoring sun (opens crafting); 45006 a basic crafting tool (neither rule);
    // 45415 advanced gear (compares as an empty slot, which the full slots here do not give).
    const std::vector<Case> cases = {
        {"in a party", 45230, true, true, "组队中 不能工作"},
        {"in a party without the skill: the party speaks first", 45230, true, false, "组队中 不能工作"},
        {"without the skill", 45230, false, false, "无此进阶技能 无法使用此工具"},
        {"advanced gear in a party", 45415, true, false, "组队中 不能工作"},
        {"a basic tool outside the advanced ranges: in a party, without a skill", 45006, true, false, nullptr},
        {"with the skill, alone", 45230, false, true, nullptr},
    };
    for (const Case& c : cases) {
        items.Add(c.tool, "工具", 35);
        Tqo_Role own;
        ScopedGlobal<Tqo_Role*> ownGlobal{OwnRole(), &own};
        own.Shen = own.Jing = 100;
        for (auto& slot : own.AdvancedSkills) slot = {1, 1, 1, 0};
        if (c.skill) own.AdvancedSkills[0] = {4, 1, 10, 0};
        own.AppendItem(c.tool, 0, 0);
        int bag = 0;
        for (int b = 1; b <= Tqo_Role::kBagCount && bag == 0; ++b)
            if (own.Bag(b).Places[0].Id() == c.tool) bag = b;
        ASSERT_NE(bag, 0) << c.what;
        Tqo_GroupManager groups;
        ScopedGlobal<Tqo_GroupManager*> groupsGlobal{GroupManager(), &groups};
        if (c.party) groups.OwnGroup = std::make_shared<Tqo_Group>();
        auto inner = std::make_unique<SkRecordingUse>();
        SkRecordingUse& rest = *inner;
        SkillsItemUse use(std::move(inner));
        log.notes.clear();
        const bool claimed = use.UseByIdFamily(bag, 0);
        if (c.note) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note}) << c.what;
            EXPECT_TRUE(claimed) << c.what;
            EXPECT_EQ(rest.calls, 0) << c.what;
        } else {
            EXPECT_FALSE(log.Has("组队中 不能工作") || log.Has("无此进阶技能 无法使用此工具")) << c.what;
        }
        if (ComChooseForm1() != nullptr) CloseAndFreeLater(ComChooseForm1());
        handler.ProcessQueues();
    }
}


// Gear crafting tools of some categories also need a life-skill level in the category; the
// others (and the advanced tools of the first kind) have no such test.
TEST_F(SkFixture, AGearCraftingToolWithoutItsCategorysLifeSkillIsRefused) {
    struct Case {
        const char* what;
        uint16_t tool;
        int category, level;  // the life-skill level given (category 0: none)
        bool refused;
    };
    const std::vector<Case> cases = {
        {"mining gear at level 0", 45402, 0, 0, true},
        {"mining gear of the second series at level 0", 45422, 0, 0, true},
        {"mining gear with a level in another category", 45402, 1, 5, true},
        {"mining gear at level 1", 45402, 6, 1, false},
        {"cooking gear at level 0", 45438, 0, 0, true},
        {"gear without the test", 45415, 0, 0, false},
        {"an advanced tool of the first kind", 45205, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        items.Add(c.tool, "工具", 35);
        Tqo_Role own;
        ScopedGlobal<Tqo_Role*> ownGlobal{OwnRole(), &own};
        own.Shen = own.Jing = 100;
        own.AdvancedSkills[0] = {6, 1, 10, 0};  // mining, series 1; the other slots are empty
        if (c.category != 0) own.TrainedSkills[static_cast<size_t>(c.category - 1)].Level = c.level;
        own.AppendItem(c.tool, 0, 0);
        int bag = 0;
        for (int b = 1; b <= Tqo_Role::kBagCount && bag == 0; ++b)
            if (own.Bag(b).Places[0].Id() == c.tool) bag = b;
        ASSERT_NE(bag, 0);
        auto inner = std::make_unique<SkRecordingUse>();
        SkRecordingUse& rest = *inner;
        SkillsItemUse use(std::move(inner));
        log.notes.clear();
        capture.Clear();
        const bool claimed = use.UseByIdFamily(bag, 0);
        if (c.refused) {
            EXPECT_TRUE(claimed);
            EXPECT_EQ(log.notes, std::vector<ByteString>{"技能等级不足.."});
            EXPECT_EQ(rest.calls, 0);
            EXPECT_TRUE(Sent().empty());
            EXPECT_EQ(own.ToolItemId, 0);
        } else {
            EXPECT_FALSE(log.Has("技能等级不足.."));
        }
        if (ComChooseForm1() != nullptr) CloseAndFreeLater(ComChooseForm1());
        if (ComChooseForm2() != nullptr) CloseAndFreeLater(ComChooseForm2());
        handler.ProcessQueues();
    }
}

TEST_F(SkFixture, ARestoreToolListsTheGearItsSeriesAndTheSkillLevelsAllow) {
    // Recipes: a sun sword (smithing, level 40), a moon sword (level 5) and a moon robe
    // (weaving, level 10); a sun sword without a recipe is never listed.
    Table({SkRecipe{11505, {{44008, 1}}, 1, {{217001, 40}}}, SkRecipe{11605, {{44008, 1}}, 1, {{227001, 5}}},
           SkRecipe{20605, {{44008, 1}}, 1, {{223001, 10}}}});
    items.Add(11505, "日剑", 1);
    items.Add(11605, "月剑", 1);
    items.Add(11510, "无谱日剑", 1);
    items.Add(20605, "月衣", 12);
    role.AppendItem(11510, 0, 9);
    role.AppendItem(11605, 3, 44);
    role.AppendItem(11505, 2, 33);
    role.AppendItem(20605, 4, 55);
    struct Case {
        const char* what;
        uint16_t tool;
        std::vector<TAdvancedSkill> slots;
        std::vector<ByteString> lines;  // empty: the refusal
    };
    const std::vector<Case> cases = {
        {"sun tool, smithing sun at the level", 45227, {{7, 1, 40, 0}}, {"日剑"}},
        {"sun tool, smithing sun below the level", 45282, {{7, 1, 39, 0}}, {}},
        {"sun tool, smithing of another series", 45334, {{7, 2, 99, 0}}, {}},
        {"moon tool, smithing and weaving: bag 1 first", 45283, {{3, 2, 10, 0}, {7, 2, 5, 0}}, {"月剑", "月衣"}},
        {"moon tool, weaving only", 45228, {{3, 2, 10, 0}}, {"月衣"}},
        {"star tool", 45229, {{7, 3, 99, 0}, {3, 3, 99, 0}}, {}},
    };
    for (const Case& c : cases) {
        TMav_Form popup;
        ScopedGlobal<TMav_Form*> popupGlobal{Mav_Form(), &popup};
        role.AdvancedSkills = {};
        for (size_t i = 0; i < c.slots.size(); ++i) role.AdvancedSkills[i] = c.slots[i];
        log.notes.clear();
        Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
        s.OpenRestoreList(c.tool, 0, 0);
        if (c.lines.empty()) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{"根据你的等级目前无适合物品可还原"}) << c.what;
            EXPECT_FALSE(popup.ListShown()) << c.what;
            continue;
        }
        EXPECT_TRUE(log.notes.empty()) << c.what;
        EXPECT_EQ(popup.Lines, c.lines) << c.what;
        EXPECT_TRUE(popup.ListShown()) << c.what;
        EXPECT_EQ(popup.Title, ByteString("请选择要还原的物品")) << c.what;
        popup.ClosePopup();
    }
    // Choosing a line remembers it and sends the entry with its recipe number.
    TMav_Form popup;
    ScopedGlobal<TMav_Form*> popupGlobal{Mav_Form(), &popup};
    role.AdvancedSkills = {};
    role.AdvancedSkills[0] = {3, 2, 10, 0};
    role.AdvancedSkills[1] = {7, 2, 5, 0};
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    s.OpenRestoreList(45283, 0, 0);
    popup.ChooseLine(2);
    EXPECT_EQ(s.RestoreChoice, 1);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], test::B({160, 8, 0x7d, 0x50, 4, 0, 55, 3, 0}));  // 20605, variant 4, byte 55, recipe 3
}

TEST_F(SkFixture, TheRestoreListStopsAt501Lines) {
    Table({SkRecipe{11505, {{44008, 1}}, 1, {{217001, 1}}}});
    items.Add(11505, "日剑", 1);
    for (int i = 0; i < 260; ++i) role.AppendItem(11505, 0, 1);
    role.AdvancedSkills[0] = {7, 1, 50, 0};
    role.AdvancedSkills[1] = {7, 1, 60, 0};  // two fitting slots: two lines per sword
    TMav_Form popup;
    ScopedGlobal<TMav_Form*> popupGlobal{Mav_Form(), &popup};
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    s.OpenRestoreList(45227, 0, 0);
    EXPECT_EQ(s.RestoreList.size(), 501u);
    EXPECT_EQ(popup.Lines.size(), 501u);
    popup.ClosePopup();
}

}  // namespace
}  // namespace qc
