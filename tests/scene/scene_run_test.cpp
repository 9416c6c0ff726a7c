// Event triggers and conditions, the effect queue, entering a scene and the map-event
// part of the scene frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/byte_io.h"
#include "base/diag.h"
#include "net/qo_comm.h"
#include "core/debug_account.h"
#include "core/main_window_link.h"
#include "engine/util/keys.h"
#include "battle/record/jq_fight.h"
#include "scene/scene_firework_link.h"
#include "scene/scene_ground_link.h"
#include "scene/rud_objects.h"
#include "scene/scene_fixture.h"
#include "scene/scene_housing_link.h"
#include "scene/scene_run_rules.h"
#include "scene/scene_work_place.h"
#include "scene/weather.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/transport/mav_cartmanager.h"
#include "support/cart_file_writer.h"
#include "support/cursor_writer.h"
#include "support/fake_battle.h"
#include "support/fake_windows.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_paths.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "scene/scene_cursor_services.h"
#include "world/followers.h"
#include "world/hunters.h"
#include "world/npcs.h"
#include "world/world_module.h"
#include "world/parties.h"
#include "world/qo_playermanager.h"
#include "world/headquarters_owners.h"
#include "world/sect_gang_tables.h"
#include "engine/tables/timed_effect.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "scene/scene_effect_kinds.h"
#include "windows/qo_talkform.h"
#include "support/sender_session.h"

namespace qc::test {
namespace {

struct RunTest : SceneTest {
    ~RunTest() override {
        delete TalkForm();
        TalkForm() = nullptr;
    }

    // A map with a plain area over (100, 100) whose events are `events`.
    void Map(const std::vector<EventSpec>& events, const std::vector<std::string>& conditions,
             const std::vector<std::string>& effects, std::vector<int32_t> objectEvents = {0}) {
        ObjectSpec area{3, 4, 4, 1, 7, "area", 0, 0, 60, 60, 0, 0, 1, {}};
        area.type = areaType;
        area.chance = areaChance;
        area.events = std::move(objectEvents);
        Write("pic\\NpcMrg3.mrg", {{"1001", PackEntry(BuildObjectMap("Scene", {area}))}});
        Write("pic\\EvtMrg3.mrg", {{"1001", PackEntry(BuildEventPackage(events, conditions, effects))}});
        Write("pic\\TextMrg2.mrg", {{"Text2", BuildTextBlock(texts)}});
        MakeScene();
        ASSERT_TRUE(RudObjArray()->LoadMapObjects(1001));
        SceneCtrl()->SceneMode = 1;
        MakeOwn(5000, 1001, 100, 100);
    }
    // The messages the client queued (no code here goes on the priority queue).
    std::vector<ByteString> sent() const { return capture.Normal(); }
    std::vector<uint8_t> Codes() const {
        std::vector<uint8_t> c;
        for (const ByteString& m : sent()) c.push_back(static_cast<uint8_t>(m[0]));
        return c;
    }
    bool Sent(const std::string& bytes) const {
        for (const ByteString& m : sent())
            if (m == bytes) return true;
        return false;
    }
    void Answer(const std::string& payload) {
        ByteReader r(payload);
        RudEventPack()->OnMapEventScript(r);
    }

    // The area's object type and encounter chance (a plain area by default).
    uint8_t areaType = 0, areaChance = 0;
    // The map's event texts.
    std::vector<std::pair<uint32_t, std::string>> texts{{12, "hello"}};
    SentCapture capture;
    SenderSession session;
    ScopedGlobal<Tqo_Commute*> commuteGlobal_{Commute(), &capture.comm};
    ScopedGlobal<Tqo_TalkForm*> talkGlobal_{TalkForm(), nullptr};
};

std::string RunLe32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    return s;
}

TEST_F(RunTest, AnEventWithoutConditionsQueuesItsEffectsAndTheDialogueRunsOnALaterFrame) {
    Map({{"talk", 1, {}, {0, 1}}}, {}, {DialogueEffect({12, -1}), ParamEffect(0, 0)});
    SceneCtrl()->RunFrame();
    EXPECT_EQ(SceneCtrl()->EffectCount, 2);
    EXPECT_EQ(SceneCtrl()->EffectSources[0].objectIndex, 3);
    // The next frame opens the dialogue box and waits for it.
    SceneCtrl()->RunFrame();
    ASSERT_NE(TalkForm(), nullptr);
    EXPECT_TRUE(SceneCtrl()->EffectWaiting);
    EXPECT_TRUE(RudEventPack()->CloseFight);
    EXPECT_EQ(TalkForm()->Pages[0], "hello");
    EXPECT_EQ(TalkForm()->PageCount, 2);
    // While it waits, queued effects stay and no object is touched.
    SceneCtrl()->RunFrame();
    EXPECT_EQ(SceneCtrl()->EffectCount, 2);
    // Closing the box finishes the effect; the next runs on a later frame.
    TalkForm()->NextPage();  // the empty second page is skipped: the box closes
    EXPECT_EQ(SceneCtrl()->EffectCount, 1);
    EXPECT_FALSE(SceneCtrl()->EffectWaiting);
    EXPECT_FALSE(RudEventPack()->CloseFight);
    // The last effect finishes, and the avatar still standing in the area touches it
    // again in the same frame: the event runs at every touch that reaches it.
    SceneCtrl()->RunFrame();
    EXPECT_EQ(SceneCtrl()->EffectCount, 2);
    EXPECT_FALSE(SceneCtrl()->EffectWaiting);
}

TEST_F(RunTest, EffectQueueFinishesInOrderAndNeverStaysBlocked) {
    Map({{"e", 1, {}, {}}}, {}, {});
    TTouchRecord a{TTouchRecord::MapObject, 1, 1, "a"}, b{TTouchRecord::Npc, 2, 2, "b"}, c{TTouchRecord::Hunter, 3, 3, "c"};
    SceneCtrl()->QueueEffect(a).Kind = 1;
    SceneCtrl()->QueueEffect(b).Kind = 50;  // a kind whose runner is not built: logged, finished
    SceneCtrl()->QueueEffect(c).Kind = 14;
    SceneCtrl()->FinishEffect();
    ASSERT_EQ(SceneCtrl()->EffectCount, 2);
    EXPECT_EQ(SceneCtrl()->EffectSources[0].name, "b");
    EXPECT_EQ(SceneCtrl()->EffectSources[1].name, "c");
    SceneCtrl()->RunEffect();
    EXPECT_EQ(SceneCtrl()->EffectCount, 1);
    SceneCtrl()->RunEffect();
    EXPECT_EQ(SceneCtrl()->EffectCount, 0);
    EXPECT_FALSE(SceneCtrl()->EffectWaiting);
    SceneCtrl()->FinishEffect();  // on an empty queue: only the flags
    EXPECT_FALSE(SceneCtrl()->OnTalkChoice(0));
    EXPECT_EQ(SceneCtrl()->EffectCount, 0);
}

TEST_F(RunTest, AnEventWithConditionsAsksTheServer) {
    // Condition 0: attribute 30 at least 0 (holds); effects 0 and 1.
    Map({{"ask", 1, {0}, {0, 1}}}, {TaggedCondition(1, {{30, 0}}, {})}, {DialogueEffect({12}), ParamEffect(14, 7)});
    SceneCtrl()->RunFrame();
    EXPECT_TRUE(RudEventPack()->WaitServer);
    EXPECT_TRUE(Sent(std::string("\x24\x05\x02", 3)));
    ASSERT_EQ(Codes().back(), 107);
    const ByteString m = sent().back();
    const ByteString body = m.substr(1);
    ByteReader r(body);
    const uint32_t sum = r.UInt32();
    uint32_t expected = 0;
    for (std::size_t i = 5; i < m.size(); ++i) expected += static_cast<uint8_t>(m[i]);
    EXPECT_EQ(sum, expected);
    EXPECT_EQ(r.UInt16(), 1001);
    r.UInt32();  // sequence
    EXPECT_EQ(r.UInt16(), 0);  // event
    r.Byte();                  // check byte
    EXPECT_EQ(r.Byte(), 1);    // the check value is not negative
    const int64_t check = 0 + TRud_EventPack::EffectCheckValue(RudEventPack()->Effects[0]) +
                          TRud_EventPack::EffectCheckValue(RudEventPack()->Effects[1]);
    EXPECT_EQ(r.UInt32(), static_cast<uint32_t>(check));
    EXPECT_EQ(r.Byte(), 1);
    EXPECT_EQ(r.UInt16(), 0);
    EXPECT_EQ(r.UInt16(), 0);
    EXPECT_EQ(r.UInt16(), 1);
    EXPECT_TRUE(r.AtEnd());

    // Until the answer nothing is touched, and nothing is logged.
    const std::size_t before = sent().size();
    SceneCtrl()->RunFrame();
    EXPECT_EQ(sent().size(), before);

    // An effect index past the table drops the answer; the next touch asks again.
    Answer(RunLe32(0) + std::string("\x09\x00", 2));
    EXPECT_EQ(SceneCtrl()->EffectCount, 0);
    EXPECT_FALSE(RudEventPack()->WaitServer);
    SceneCtrl()->RunFrame();
    EXPECT_EQ(Codes().back(), 107);
    // The answer's effects are queued with the touched object as source.
    Answer(RunLe32(0) + std::string("\x00\x00\x01\x00", 4));
    EXPECT_EQ(SceneCtrl()->EffectCount, 2);
    EXPECT_EQ(SceneCtrl()->Effects[0].EventIndex, 0);
    EXPECT_EQ(SceneCtrl()->EffectSources[0].objectIndex, 3);
    EXPECT_EQ(sent().back(), ByteString("\x24\x05\x01", 3));
}

// The test peer's own reading of the request (tests/peer/scene_records.py) agrees with
// the client on every field, the byte sum and the check value included.
TEST_F(RunTest, ThePeerChecksEveryFieldOfTheEventRequest) {
    Map({{"ask", 1, {0}, {0, 1}}}, {TaggedCondition(1, {{30, 0}}, {})}, {DialogueEffect({12}), ParamEffect(14, 7)});
    SceneCtrl()->RunFrame();
    ASSERT_EQ(Codes().back(), 107);
    const ByteString body = sent().back().substr(1);
    std::string hex;
    for (char ch : body) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", static_cast<uint8_t>(ch));
        hex += b;
    }
    const std::string command = std::string("python3 '") + qc::test::SourceDir().string() + "/tests/peer/scene_records.py' check " +
                                hex + " --effect 1,0,0 --effect 14,7,0";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[1024];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("\"map\": 1001"), std::string::npos) << out;
    EXPECT_NE(out.find("\"effects\": [0, 1]"), std::string::npos) << out;
}

TEST_F(RunTest, ARefusalTriesTheObjectsNextEventAndABigIndexOnlyEndsTheWait) {
    Map({{"first", 1, {0}, {0}}, {"second", 1, {0}, {0}}}, {TaggedCondition(2, {}, {})}, {DialogueEffect({12})}, {0, 1});
    SceneCtrl()->RunFrame();
    ASSERT_EQ(Codes().back(), 107);
    Answer(RunLe32(0));
    ASSERT_EQ(Codes().back(), 107);  // the second event is asked
    EXPECT_EQ(static_cast<uint8_t>(sent().back()[11]), 1);
    Answer(RunLe32(70000));
    EXPECT_FALSE(RudEventPack()->WaitServer);
    EXPECT_EQ(SceneCtrl()->EffectCount, 0);
}

// A refusal whose following events do not stop (here none follow) ends with the empty step
// list too: the wait-end notice goes twice. An empty answer is event 0 without steps.
class RefusalRunTest : public RunTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RefusalRunTest, ARefusalThatNothingStopsSendsTheNoticeTwice) {
    const ByteString notice("\x24\x05\x01", 3);
    Map({{"only", 1, {0}, {0}}}, {TaggedCondition(2, {}, {})}, {DialogueEffect({12})}, {0});
    SceneCtrl()->RunFrame();
    ASSERT_EQ(Codes().back(), 107);
    ASSERT_TRUE(RudEventPack()->WaitServer);
    capture.Clear();
    Answer(GetParam());
    EXPECT_FALSE(RudEventPack()->WaitServer);
    int n = 0;
    for (const ByteString& m : sent()) n += m == notice;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(SceneCtrl()->EffectCount, 0);
}

INSTANTIATE_TEST_SUITE_P(EventZeroOrEmpty, RefusalRunTest, ::testing::Values(RunLe32(0), std::string()));

TEST_F(RunTest, TouchRefusalsAndTheChangeOnlyEventLog) {
    Map({{"off", 0, {}, {0}}, {"on", 1, {}, {0}}}, {}, {ParamEffect(0, 0)}, {0, 1});
    std::vector<std::string> lines;
    ScopedLogSink sink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    TTouchRecord r{TTouchRecord::MapObject, 3, 7, "area"};
    // The first event is off, the second runs.
    EXPECT_TRUE(RudEventPack()->Happen(*RudObjArray(), 3, r));
    EXPECT_EQ(SceneCtrl()->EffectCount, 1);
    // With effects queued, an area refuses; standing still writes the line once.
    for (int frame = 0; frame < 50; ++frame) {
        RudEventPack()->BeginFrameLog();
        EXPECT_FALSE(RudEventPack()->Happen(*RudObjArray(), 3, r));
    }
    int refusals = 0;
    for (const std::string& l : lines) refusals += l.find("EffCount=1, objtype=0") != std::string::npos;
    EXPECT_EQ(refusals, 1);
    RudEventPack()->CloseFight = true;
    EXPECT_FALSE(RudEventPack()->Happen(*RudObjArray(), 3, r));
    RudEventPack()->CloseFight = false;
    SceneCtrl()->ChangeScenePending = true;
    EXPECT_FALSE(RudEventPack()->Happen(*RudObjArray(), 3, r));
}

TEST_F(RunTest, ConditionTypesAsATable) {
    Map({{"e", 1, {}, {}}}, {}, {});
    role->EquipSlots[1].ItemId = 0;
    role->EquipSlots[6].ItemId = 3001;
    role->StatusSlots[4] = 2;
    SceneCtrl()->Calendar = 2 * 2880 + 5 * 8;  // month 2 (the third), double-hour 5
    struct Case {
        const char* what;
        TRud_Condition c;
        bool holds;
    };
    auto cond = [](uint8_t type) {
        TRud_Condition c;
        c.Type = type;
        return c;
    };
    auto with = [](TRud_Condition c, auto f) {
        f(c);
        return c;
    };
    std::vector<Case> cases = {
        {"type 2 empty passes", cond(2), true},
        {"type 12 empty fails", cond(12), false},
        {"type 3: item count equals 0", with(cond(3), [](auto& c) { c.ItemList = {{40001, 0}}; }), true},
        {"type 4: item count not 0", with(cond(4), [](auto& c) { c.ItemList = {{40001, 0}}; }), false},
        {"type 14: one of two holds", with(cond(14), [](auto& c) { c.ItemList = {{40001, 0}, {40002, 1}}; }), true},
        {"type 5: empty slot 1", with(cond(5), [](auto& c) { c.Equipment[0] = 1; }), true},
        {"type 5: slot 6 item", with(cond(5), [](auto& c) { c.Equipment[1] = 3001; }), true},
        {"type 5: slot 6 other item", with(cond(5), [](auto& c) { c.Equipment[1] = 3002; }), false},
        {"type 6: from the third month",
         with(cond(6), [](auto& c) { c.DateFrom = {255, 3, 255, 255, 255}; }), true},
        {"type 6: from the fourth month",
         with(cond(6), [](auto& c) { c.DateFrom = {255, 4, 255, 255, 255}; }), false},
        {"type 6: double-hours 5 to 6", with(cond(6), [](auto& c) { c.DateFrom = {255, 255, 255, 5, 255}; c.DateTo = {255, 255, 255, 6, 255}; }), true},
        {"type 7 always", cond(7), true},
        {"type 21: Param4 0", with(cond(21), [](auto& c) { c.Param4 = 0; }), false},
        {"type 21: Param4 21", with(cond(21), [](auto& c) { c.Param4 = 21; }), false},
        {"type 21: slot 4 set", with(cond(21), [](auto& c) { c.Param4 = 4; c.Param6 = 1; }), true},
        {"type 21: slot 4 empty", with(cond(21), [](auto& c) { c.Param4 = 4; c.Param6 = 0; }), false},
        {"type 31: 2 needs 50 arts", with(cond(31), [](auto& c) { c.Param2 = 2; }), false},
        {"type 31: other value", with(cond(31), [](auto& c) { c.Param2 = -5; }), true},
        {"type 32: advanced skill below 20,000", with(cond(32), [](auto& c) { c.Param2 = 4; c.Param4 = 100; }), false},
        {"type 32: advanced skill level 0 below 1",
         with(cond(32), [](auto& c) { c.Param2 = 4; c.Param4 = 21003; c.Param5 = 2; c.Param6 = 1; }), true},
        {"type 0 and above 32", cond(40), true},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckCondition(c.c), c.holds) << c.what;
}

// ---- entering a scene and the frame ------------------------------------------------------

TEST(SceneModes, ByMapIdAsATable) {
    struct Case {
        int32_t map;
        bool afterBattle;
        int32_t mode;
    };
    const Case cases[] = {{9360, false, 1}, {9359, false, 0}, {9650, false, 6}, {23015, false, 8}, {109, false, 0},
                          {109, true, 1},   {6457, false, 0}, {6457, true, 1},  {9902, false, 0}, {9902, true, 0},
                          {1000, false, 0}, {1001, false, 1}, {21003, false, 1}};
    for (const Case& c : cases) EXPECT_EQ(Tqo_SceneCtrl::SceneModeOf(c.map, c.afterBattle), c.mode) << c.map;
    const std::pair<int32_t, int32_t> groups[] = {{3, 101}, {47, 111}, {99, 106}, {1235, 107}, {9104, 214},
                                                  {9155, 355}, {9612, 123}, {9855, 455}, {1001, 10}};
    for (const auto& [map, group] : groups) EXPECT_EQ(Tqo_SceneCtrl::MapGroupOf(map), group) << map;
}

TEST_F(RunTest, EnteringASceneMapLoadsItsGroundObjectsAndStart) {
    SceneMapSpec m;
    m.blocked = {{5, 5}};
    Write("dat\\WSG.dat", {{"1001", BuildSceneMap(m)}});
    Map({{"e", 1, {}, {}}}, {}, {});
    delete VySceneHandle();
    VySceneHandle() = new TVy_SceneHandle();
    Tqo_Man& own = *ManManager()->OwnAvatar();
    own.PlaceAt(110, 110, 4);
    SceneCtrl()->QueueEffect({});
    SceneCtrl()->EnterScene(1001);
    EXPECT_EQ(SceneCtrl()->SceneMode, 1);
    EXPECT_EQ(SceneCtrl()->EffectCount, 0);  // a change of scene empties the queue
    EXPECT_TRUE(SceneCtrl()->SceneLoading);
    EXPECT_EQ(VySceneHandle()->LoadedName, "1001");
    EXPECT_EQ(own.GetX(), 90);  // moved off the blocked cell
    ASSERT_GE(sent().size(), 2u);
    EXPECT_EQ(sent()[sent().size() - 2], ByteString("\x12\x03", 2));
    EXPECT_EQ(sent().back().substr(0, 2), ByteString("\x07\x01", 2));
    EXPECT_EQ(sent().back().size(), 8u);  // x, y, facing and the check byte
    EXPECT_EQ(RudObjArray()->Count, 1);
    // A start on a free cell sends nothing.
    capture.Clear();
    own.PlaceAt(30, 30, 4);
    SceneCtrl()->EnterScene(1001);
    EXPECT_TRUE(sent().empty());
}

TEST_F(RunTest, MapsThatQuitTheGameRunNoFurtherStep) {
    Map({{"e", 1, {}, {}}}, {}, {});
    SceneCtrl()->CurrentMapId = 1001;
    SceneCtrl()->SceneMode = 1;
    for (int32_t map : {1800, 1801}) {
        SceneCtrl()->EnterScene(map);
        EXPECT_EQ(SceneCtrl()->CurrentMapId, 1001) << map;
        EXPECT_FALSE(SceneCtrl()->SceneLoading) << map;
        EXPECT_EQ(RudObjArray()->Count, 1) << map;
    }
}

TEST_F(RunTest, TheChangeSceneRequestIsResentOnlyAfterMoreThanTwentySeconds) {
    Map({{"e", 1, {}, {}}}, {}, {});
    SceneCtrl()->ChangeScenePending = true;
    SceneCtrl()->ChangeSceneTick = now;
    SceneCtrl()->ChangeSceneMapId = 1002;
    At(now + 20000);
    SceneCtrl()->RunFrame();
    EXPECT_TRUE(sent().empty());
    At(now + 1);
    SceneCtrl()->RunFrame();
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0], ByteString("\x24\x05\x02", 3));
    EXPECT_EQ(SceneCtrl()->ChangeSceneTick, now);
}

TEST_F(RunTest, TheResentRequestGoesInsideTheMapGroupOrAsAJump) {
    // The avatar stands on map 1001 (group 10).
    struct Case {
        uint16_t target;
        uint8_t code;
    } cases[] = {{1002, 93}, {1099, 93}, {1100, 8}, {9001, 8}};
    Map({{"e", 1, {}, {}}}, {}, {});
    for (const Case& c : cases) {
        capture.Clear();
        SceneCtrl()->ChangeScenePending = true;
        SceneCtrl()->ChangeSceneTick = now;
        SceneCtrl()->ChangeSceneMapId = c.target;
        SceneCtrl()->ChangeSceneX = 300;
        SceneCtrl()->ChangeSceneY = 0x1234;
        SceneCtrl()->ChangeSceneDir = 6;
        At(now + 20001);
        SceneCtrl()->RunFrame();
        ASSERT_EQ(sent().size(), 2u) << c.target;
        EXPECT_EQ(sent()[0], ByteString("\x24\x05\x02", 3));
        const ByteString m = sent()[1];
        ASSERT_EQ(static_cast<uint8_t>(m[0]), c.code) << c.target;
        // Both forms carry map, x, y and facing together.
        ByteString fields = RunLe32(c.target).substr(0, 2) + ByteString("\x2c\x01\x34\x12\x06", 5);
        EXPECT_NE(m.find(fields), ByteString::npos) << c.target;
    }
}

TEST_F(RunTest, TheJumpPromptAsksOnceWithAWellFormedText) {
    Map({{"e", 1, {}, {}}}, {}, {});
    struct Case {
        bool accepted;
        std::string text;
        bool sends;
    } cases[] = {{true, "1000-20-30", true},  {false, "1000-20-30", false}, {true, "1000-20", false},
                 {true, "1000--30", false},   {true, "a-20-30", false},     {true, "70000-1-1", false},
                 {true, "1000-20-30-4", false}};
    for (const Case& c : cases) {
        capture.Clear();
        SceneCtrl()->ChangeScenePending = false;
        SceneCtrl()->OnJumpPrompt(c.accepted, c.text);
        EXPECT_EQ(SceneCtrl()->ChangeScenePending, c.sends) << c.text;
        if (!c.sends) {
            EXPECT_TRUE(sent().empty()) << c.text;
            continue;
        }
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(sent()[0], ByteString("\x9b\x39\xe8\x03\x14\x00\x1e\x00", 8));
        EXPECT_EQ(SceneCtrl()->ChangeSceneMapId, 1000);
        EXPECT_EQ(SceneCtrl()->ChangeSceneDir, 4);
        EXPECT_EQ(SceneCtrl()->ChangeSceneTick, now);
    }
    // A pending request is never doubled.
    capture.Clear();
    SceneCtrl()->ChangeScenePending = true;
    SceneCtrl()->OnJumpPrompt(true, "2000-1-2");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(SceneCtrl()->ChangeSceneMapId, 1000);
}

TEST_F(RunTest, TheMapEventAnswerHandlerTakesHostileInput) {
    Map({{"e", 1, {}, {0}}}, {}, {ParamEffect(0, 0)});
    const std::string payloads[] = {"", std::string("\x01", 1), RunLe32(5) + "\x01", RunLe32(0xFFFFFFFF) + std::string(100, '\xff'),
                                    RunLe32(0) + std::string(4000, '\x00')};
    for (const std::string& p : payloads) {
        ByteReader r(p);
        try {
            RudEventPack()->OnMapEventScript(r);
        } catch (const GameError&) {
        }
    }
    EXPECT_FALSE(RudEventPack()->WaitServer);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// A kind-2 (war) effect: opponent, win and loss events, settings, no member or entry lists.
std::string WarEffect() {
    std::string s(1, '\x02');
    for (int32_t v : {9, -1, -1}) s += RunLe32(static_cast<uint32_t>(v));
    s += std::string(2, '\0') + RunLe32(0) + std::string(1, '\0') + RunLe32(0) + RunLe32(0) + RunLe32(0);
    return s;
}

// Installs a test's service in a slot for the scope, and the null form again afterwards.
template <class Slot, class Service>
struct InstalledFor {
    InstalledFor(Slot& slot, Service& service) : slot_(slot) { slot_.Set(&service); }
    ~InstalledFor() { slot_.Set(nullptr); }
    Slot& slot_;
};

struct ShortOfMemory final : FakeBattle {
    bool MemoryNotEnough(bool) override { return true; }
};

TEST_F(RunTest, WhileAnEventBattleWaitsTheEffectsAreReportedOneByOne) {
    Map({{"e", 1, {}, {0, 1}}}, {}, {ParamEffect(14, 7), DialogueEffect({12, -1})});
    RudEventPack()->FWaitResult = true;
    ASSERT_TRUE(RudEventPack()->Happen1(0, {}));
    EXPECT_EQ(SceneCtrl()->EffectCount, 0);
    ASSERT_EQ(sent().size(), 2u);
    for (uint16_t f : {0, 1}) {
        const ByteString m = sent()[f];
        ASSERT_EQ(static_cast<uint8_t>(m[0]), 111);
        ASSERT_EQ(m.size(), 1u + 4 + 2 + 4 + 2 + 1 + 2);
        uint32_t sum = 0;
        for (std::size_t i = 5; i < m.size(); ++i) sum += static_cast<uint8_t>(m[i]);
        EXPECT_EQ(m.substr(1, 4), RunLe32(sum));
        EXPECT_EQ(m.substr(11, 2), ByteString("\x00\x00", 2));  // event 0
        EXPECT_EQ(m.substr(14, 2), RunLe32(f).substr(0, 2));
    }
}

TEST_F(RunTest, AWarEffectWithoutMemoryRefusesTheEventOnEveryRoad) {
    ShortOfMemory battle;
    InstalledFor installed(client.Context().battle, battle);
    // Condition 0 holds locally; event 0 asks the server, event 1 runs here.
    Map({{"asked", 1, {0}, {0, 1}}, {"local", 1, {}, {0, 1}}}, {TaggedCondition(1, {{30, 0}}, {})},
        {ParamEffect(14, 7), WarEffect()});
    EXPECT_FALSE(RudEventPack()->Happen1(0, {}));
    EXPECT_FALSE(RudEventPack()->WaitServer);
    EXPECT_FALSE(RudEventPack()->InputHold);
    // The wait's start and end notices, and no request.
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{36, 36}));
    EXPECT_EQ(sent().back(), ByteString("\x24\x05\x01", 3));
    capture.Clear();
    EXPECT_FALSE(RudEventPack()->Happen1(1, {}));
    EXPECT_EQ(SceneCtrl()->EffectCount, 1);  // the effect before the war effect stays queued
    RudEventPack()->FWaitResult = true;
    EXPECT_FALSE(RudEventPack()->Happen1(1, {}));
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{111}));  // likewise the report before it
}

TEST_F(RunTest, EncounterAreasDrawByTheWalkedDistance) {
    areaType = 1;
    areaChance = 100;  // step 6 never refuses
    Map({{"fight", 1, {}, {0}}}, {}, {ParamEffect(0, 0)});
    Tqo_Man& own = *ManManager()->OwnAvatar();
    struct Case {
        const char* what;
        uint8_t armed;
        float walked;
        uint8_t mount;
        uint8_t riding;
        bool runs;
        uint8_t armedAfter;
        float walkedAfter;
    } cases[] = {
        {"too little walking", 0, 799.0f, 0, 0, false, 0, 799.0f},
        {"armed: 50 suffice", 1, 50.0f, 0, 0, true, 1, 0.0f},
        {"armed: 49 do not", 1, 49.0f, 0, 0, false, 1, 49.0f},
        {"riding mount kind 1 refuses and arms", 0, 800.0f, 1, 1, false, 1, 0.0f},
        {"mount kind 1 not ridden", 1, 900.0f, 1, 0, true, 1, 0.0f},
    };
    for (const Case& c : cases) {
        // Seeds whose escort draw (the last) does not refuse: 50 or more.
        uint32_t seed = 1;
        for (;; ++seed) {
            RandomSource probe(seed);
            probe.Next(100);
            if (probe.Next(100) >= 50) break;
        }
        ScopedRandom draws(seed);
        role->EncounterArmed = c.armed;
        role->WalkDistance = c.walked;
        role->MountKind = c.mount;
        own.Riding = c.riding;
        SceneCtrl()->ClearEffects();
        EXPECT_EQ(RudEventPack()->Happen(*RudObjArray(), 3, {}), c.runs) << c.what;
        EXPECT_EQ(SceneCtrl()->EffectCount, c.runs ? 1 : 0) << c.what;
        EXPECT_EQ(role->EncounterArmed, c.armedAfter) << c.what;
        EXPECT_EQ(role->WalkDistance, c.walkedAfter) << c.what;
    }
}

TEST_F(RunTest, AnEncounterChanceOfZeroPassesOnlyADrawOfZero) {
    areaType = 1;
    Map({{"fight", 1, {}, {0}}}, {}, {ParamEffect(0, 0)});
    // The first seed whose chance draw is 0 and escort draw 50 or more, and the first
    // whose chance draw is above 0.
    uint32_t zero = 0, above = 0;
    for (uint32_t seed = 1; zero == 0 || above == 0; ++seed) {
        RandomSource probe(seed);
        const int32_t chance = probe.Next(100), escort = probe.Next(100);
        if (chance == 0 && escort >= 50 && zero == 0) zero = seed;
        if (chance > 0 && above == 0) above = seed;
    }
    for (const auto& [seed, runs] : {std::pair{zero, true}, std::pair{above, false}}) {
        ScopedRandom draws(seed);
        role->EncounterArmed = 0;
        role->WalkDistance = 800.0f;
        SceneCtrl()->ClearEffects();
        EXPECT_EQ(RudEventPack()->Happen(*RudObjArray(), 3, {}), runs) << seed;
        EXPECT_EQ(role->EncounterArmed, runs ? 0 : 1) << seed;
    }
}

TEST(EncounterWalk, MapReadyLowersTheWalkedDistance) {
    struct Case {
        uint8_t armed;
        float walked, after;
    } cases[] = {{1, 900.0f, 0.0f}, {0, 900.0f, 750.0f}, {0, 300.0f, 300.0f}, {1, 10.0f, 0.0f}};
    for (const Case& c : cases) {
        Tqo_Role role;
        role.EncounterArmed = c.armed;
        role.WalkDistance = c.walked;
        TRud_EventPack::LowerWalkDistanceOnMapReady(role);
        EXPECT_EQ(role.WalkDistance, c.after) << int(c.armed) << " " << c.walked;
        EXPECT_EQ(role.EncounterArmed, c.armed);
    }
}

TEST_F(RunTest, TheOwnAvatarsWalkAddsItsStraightLength) {
    Map({{"e", 1, {}, {}}}, {}, {});
    Tqo_Man& own = *ManManager()->OwnAvatar();
    own.PlaceAt(100, 100, 4);
    role->WalkDistance = 5.0f;
    own.WalkTo(130, 140);
    for (int i = 0; i < 200 && own.Motion == 1; ++i) {
        At(now + 20);
        own.RunFrame();
    }
    ASSERT_EQ(own.GetX(), 130);
    // Every step counts its own straight length: at least the 50 pixels of the line, a
    // little more where the steps follow whole pixels.
    EXPECT_GE(role->WalkDistance, 55.0f);
    EXPECT_LE(role->WalkDistance, 60.0f);
}

TEST_F(RunTest, TheBoatMapsSwitchTheirSceneMapInPlace) {
    SceneMapSpec m;
    m.blocked = {{5, 5}};
    Write("dat\\WSG.dat", {{"9902", BuildSceneMap(m)}});
    Map({{"e", 1, {}, {}}}, {}, {});
    delete VySceneHandle();
    VySceneHandle() = new TVy_SceneHandle();
    Tqo_Man& own = *ManManager()->OwnAvatar();
    own.PlaceAt(110, 110, 4);
    capture.Clear();
    SceneCtrl()->EnterScene(9902);
    EXPECT_EQ(SceneCtrl()->SceneMode, 0);
    EXPECT_EQ(SceneCtrl()->LastTileMapId, 9902);
    EXPECT_EQ(VySceneHandle()->LoadedName, "9902");
    // The avatar walks to the free cell instead of being placed; nothing is reported and
    // the map objects of the earlier map stay (no objects are loaded for the switch).
    EXPECT_EQ(own.Motion, 1);
    EXPECT_EQ(own.TargetX, 90);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(RudObjArray()->Count, 1);
    EXPECT_EQ(camera->MapWidth, VySceneHandle()->MapWidth);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// A question service that keeps the OK/Cancel question it was asked.
struct KeptQuestion final : QuestionService {
    bool AskOkCancel(int32_t, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked = text;
        answer = std::move(onAnswer);
        return true;
    }
    ByteString asked;
    Answer answer;
};

// EventCheckAnswer (129): with a battle result awaited the answer takes that wait off
// (the win or lose event runs when the map has it); otherwise it ends the wait for the
// server. Answer 1 is "fulfilled", 2 and 3 "not fulfilled"; any other answer leaves both
// waits as they were.
TEST_F(RunTest, TheEventCheckAnswerEndsTheResultWaitOrTheServerWait) {
    Map({{"e", 1, {}, {}}}, {}, {});
    struct Case {
        bool waitResult;
        char byte;
        bool waitResultAfter, waitServerAfter;
    };
    for (const Case& c : {Case{false, 1, false, false}, Case{false, 2, false, false}, Case{true, 1, false, true},
                          Case{true, 2, false, true}, Case{true, 3, false, true}, Case{false, 3, false, false},
                          Case{false, 0, false, true}, Case{true, 0, true, true}, Case{true, 4, true, true},
                          Case{false, 100, false, true}}) {
        TRud_EventPack& pack = *RudEventPack();
        pack.FWaitResult = c.waitResult;
        pack.WaitServer = true;
        pack.BattleWinEvent = pack.BattleLoseEvent = -1;
        client.Context().Messages().Dispatch(client.Context(), 129, ByteString(1, c.byte));
        EXPECT_EQ(pack.FWaitResult, c.waitResultAfter) << c.waitResult << int(c.byte);
        EXPECT_EQ(pack.WaitServer, c.waitServerAfter) << c.waitResult << int(c.byte);
    }
}

TEST_F(RunTest, TheRestOfferHoldsTheMapEventsUntilItsAnswer) {
    KeptQuestion windows;
    InstalledFor installed(client.Context().questions, windows);
    // The panel's pending item lives in the process's single instances: an earlier
    // merchant talk may have left 58204 there, which would pay the rest another way.
    client.Context().Windows().SetTalkTarget(0);
    Map({{"e", 1, {}, {}}}, {}, {});
    for (bool accepted : {false, true}) {
        capture.Clear();
        client.Context().Messages().Dispatch(client.Context(), 139, RunLe32(250));
        EXPECT_EQ(windows.asked, ByteString("休息要花银两 250 ,要休息吗?"));
        EXPECT_TRUE(RudEventPack()->CloseFight);
        ASSERT_TRUE(windows.answer);
        windows.answer(accepted, 0);
        EXPECT_FALSE(RudEventPack()->CloseFight);
        // Cancel sends nothing; OK asks for the rest (87/1).
        EXPECT_EQ(Codes(), accepted ? std::vector<uint8_t>{87} : std::vector<uint8_t>{}) << accepted;
    }
}

TEST_F(RunTest, AServerObjectArrivesThroughItsSubCode) {
    Map({{"e", 1, {}, {}}}, {}, {});
    const int32_t before = RudObjArray()->Count;
    std::string payload("\x29", 1);  // sub-code 41
    payload += std::string("\x00\x00\x4d\x00\x50\x00\x3c\x00\x01\x02\x00", 11);  // id 77 at (80, 60), index 2
    payload += std::string("\x03", 1) + "npc" + std::string("\x01\x00\x00", 3);   // one event: 0
    client.Context().Messages().Dispatch(client.Context(), 185, payload);
    ASSERT_EQ(RudObjArray()->Count, before + 1);
    bool found = false;
    for (int32_t i = 0; i < TRud_objArray::kSlots; ++i) {
        const TRud_Object& o = RudObjArray()->Item(i);
        if (o.Id != 77) continue;
        found = true;
        EXPECT_EQ(o.ObjType, 2);
        EXPECT_EQ(o.X, 80);
        EXPECT_EQ(o.Name, "npc");
        EXPECT_EQ(o.Events, std::vector<int32_t>{0});
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The notes the message log was given.
class KeptNotes final : public NoteRecorder {
public:
    void ClearScreenLines() override {}
};

TEST_F(RunTest, ActionBansByMapAsATable) {
    Map({{"e", 1, {}, {}}}, {}, {});
    KeptNotes log;
    InstalledFor installed(client.Context().messageLog, log);
    struct Case {
        int32_t map;
        uint8_t kind;
        const char* note;  // null: allowed
    } cases[] = {{17372, 3, nullptr},        {17372, 6, "此场景无法抓拿公敌"}, {17372, 0, "此场景无法组队"},
                 {17369, 7, "此场景无法叫战"}, {15940, 5, "此场景无法使用凌波微步"}, {15940, 4, nullptr},
                 {15950, 5, nullptr},        {17380, 1, nullptr},          {17369, 8, nullptr}};
    for (const Case& c : cases) {
        log.notes.clear();
        SceneCtrl()->CurrentMapId = c.map;
        EXPECT_EQ(IsActionBannedOnMap(c.kind), c.note != nullptr) << c.map << " " << int(c.kind);
        EXPECT_EQ(log.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{}) << c.map;
    }
}

TEST(WorkSpotCursor, ToolAndPickDecideAsATable) {
    struct Case {
        int32_t cursor, picked, tool, after;
    } cases[] = {{20, 2, 45001, 21}, {20, 2, 45010, 20}, {21, -1, 45001, 20}, {20, -1, 45001, 20},
                 {21, 0, 0, 21},     {20, 0, 45001, 20}, {20, 4, 45428, 21}, {20, 1, 45423, 21},
                 {20, 3, 45421, 21}, {4, 2, 45001, 4},   {20, 5, 45001, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(NextWorkSpotCursor(c.cursor, c.picked, c.tool), c.after)
            << c.cursor << " " << c.picked << " " << c.tool;
}

TEST_F(RunTest, TheRestRegenerationFillsThePoolsAndEndsAfterFifteenSeconds) {
    Map({{"e", 1, {}, {}}}, {}, {});
    ScopedGlobal<bool> resting(Resting(), true), regen(RestRegenOn(), true);
    role->JingMax = 60000;
    role->Jing = 1000;
    role->QiMax = 300000;
    role->Qi = 0;
    role->ShenMax = 100;
    role->Shen = 100;
    role->NeiliMax = 1500;
    role->Neili = 1600;  // above its maximum after a server update
    SceneCtrl()->RegenTick = now;
    At(now + 1500);
    RunRestRegeneration(now);
    EXPECT_EQ(role->Jing, 1000 + 6000);
    EXPECT_EQ(role->Qi, 30000);
    EXPECT_EQ(role->Shen, 100);
    EXPECT_EQ(role->Neili, 1500);
    EXPECT_TRUE(sent().empty());
    // The full elapsed time every frame: the pools fill well within the rest.
    At(now + 13500);
    RunRestRegeneration(now);
    EXPECT_EQ(role->Jing, 60000);
    EXPECT_EQ(role->Qi, 30000 + 270000);
    EXPECT_TRUE(RestRegenOn());  // 15,000 ms: still on
    At(now + 1);
    RunRestRegeneration(now);
    EXPECT_FALSE(RestRegenOn());
    EXPECT_EQ(Codes(), std::vector<uint8_t>{87});
}

TEST_F(RunTest, AnUnansweredBattleRequestIsForgottenAfterTwentySeconds) {
    Map({{"e", 1, {}, {}}}, {}, {});
    SceneCtrl()->BattlePending = true;
    SceneCtrl()->BattlePendingTick = now;
    At(now + 20000);
    SceneCtrl()->RunFrame();
    EXPECT_TRUE(SceneCtrl()->BattlePending);
    At(now + 1);
    SceneCtrl()->RunFrame();
    EXPECT_FALSE(SceneCtrl()->BattlePending);
}

TEST_F(RunTest, AGroupFollowerTouchesNothing) {
    Map({{"talk", 1, {}, {0}}}, {}, {ParamEffect(0, 0)});
    Tqo_Man& own = *ManManager()->OwnAvatar();
    own.Group = std::make_shared<Tqo_Group>();
    own.IsGroupLeader = 0;
    SceneCtrl()->RunFrame();
    EXPECT_EQ(SceneCtrl()->EffectCount, 0);
    own.IsGroupLeader = 1;
    SceneCtrl()->RunFrame();
    EXPECT_EQ(SceneCtrl()->EffectCount, 1);
    own.Group.reset();
}

// Until the new map is there (or the server answered the change of scene) the walking
// avatar stands, the clock keeps its quarter and the camera stays where it was.
TEST_F(RunTest, NothingMovesWhileAMapLoadsOrASceneChangeWaits) {
    Map({{"e", 1, {}, {}}}, {}, {});
    Tqo_Man& own = *ManManager()->OwnAvatar();
    camera->SetMapSize(4000, 3000);
    camera->MaxLeft = 3200;
    camera->MaxTop = 2400;
    struct Case {
        bool loading, changing, moves;
    } cases[] = {{true, false, false}, {false, true, false}, {true, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        own.PlaceAt(2000, 1500, 4);
        own.WalkTo(2260, 1500);
        camera->CameraLeft = camera->CameraTop = 0;
        // A quarter (75,000 ms) has passed since the server's calendar value.
        SceneCtrl()->Calendar = 0;
        SceneCtrl()->Quarter = 0;
        SceneCtrl()->QuarterTimerStart = now - 80000;
        SceneCtrl()->SceneLoading = c.loading;
        SceneCtrl()->SceneLoadTick = now;
        SceneCtrl()->ChangeScenePending = c.changing;
        SceneCtrl()->ChangeSceneTick = now;
        At(now + 1000);
        SceneCtrl()->RunFrame();
        EXPECT_EQ(own.X != 2000, c.moves) << c.loading << c.changing;
        EXPECT_EQ(SceneCtrl()->Quarter, c.moves ? 1 : 0) << c.loading << c.changing;
        EXPECT_EQ(camera->CameraLeft != 0 && camera->CameraTop != 0, c.moves) << c.loading << c.changing;
    }
}

TEST_F(RunTest, ALoadNeverConfirmedRunsTheMapReadyHandlingAfterTwentySeconds) {
    Map({{"e", 1, {}, {}}}, {}, {});
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> current{GameCursor(), &cursor};
    cursor.SetCursor(11);
    role->WalkDistance = 900;
    SceneCtrl()->SceneLoading = true;
    SceneCtrl()->SceneLoadTick = now;
    At(now + 20000);
    SceneCtrl()->RunFrame();
    EXPECT_TRUE(SceneCtrl()->SceneLoading);
    EXPECT_TRUE(sent().empty());
    At(now + 1);
    SceneCtrl()->RunFrame();
    // Everything the server's confirmation does: the loading state ends, the waiting
    // cursor goes, the walked distance is lowered and the new map's reports go out.
    EXPECT_FALSE(SceneCtrl()->SceneLoading);
    EXPECT_EQ(cursor.CursorNumber, 0);
    EXPECT_EQ(role->WalkDistance, 750.0f);
    EXPECT_TRUE(Sent("\x24\x05\x01"));
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{36, 114}));
}

// What the frame asks of the automation around it: the practice window, the own
// character's automatic work and the work-zone object.
struct AutomationProbe final : SmallGameService, HousingLink {
    void PressPracticeWindow() override { calls.push_back("press"); }
    uint8_t OwnAutoWorkState() override { return workState; }
    uint8_t OwnAutoWorkKind() override { return workKind; }
    void AdvanceWorkZone(int32_t tool, uint16_t variant, uint8_t durability) override {
        calls.push_back("advance " + std::to_string(tool) + "/" + std::to_string(variant) + "/" + std::to_string(durability));
    }
    void PlantWithWorkZone(int32_t tool, uint16_t, uint8_t) override { calls.push_back("plant " + std::to_string(tool)); }
    void UpdateWorkZoneMap() override { calls.push_back("map95"); }
    bool StartWorkAt(int32_t x, int32_t y, uint8_t durability, uint16_t variant, int32_t tool) override {
        calls.push_back("start " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(tool) + "/" +
                        std::to_string(variant) + "/" + std::to_string(durability));
        return startAnswer;
    }
    void ClearHoverFlag() override {}
    bool PracticeQuick() override { return quick; }
    uint8_t workState = 0, workKind = 0;
    bool quick = false, startAnswer = false;
    std::vector<std::string> calls;
};

TEST_F(RunTest, ToolWorkAtAPointIsAskedOfTheWorkZonesWithTheToolAndTheirAnswerKept) {
    AutomationProbe probe;
    HousingLink& before = SceneHousing();
    SetSceneHousing(&probe);
    SceneWorkPlace place;
    for (bool answer : {true, false}) {
        probe.calls.clear();
        probe.startAnswer = answer;
        EXPECT_EQ(place.StartWorkAt(612, 418, 37, 2, 45010), answer);
        EXPECT_EQ(probe.calls, std::vector<std::string>{"start 612,418 45010/2/37"});
    }
    SetSceneHousing(&before);
}

TEST_F(RunTest, TheFrameDrivesTheDrillingAndTheAutomaticWorkAsATable) {
    struct Case {
        int32_t mode;
        uint8_t automation, workState, workKind;
        int32_t map;
        bool loading, follower;
        std::vector<std::string> calls;
    } cases[] = {
        {1, 1, 0, 0, 1001, false, false, {"press"}},
        {3, 1, 0, 0, 1001, false, false, {"press"}},
        {1, 0, 5, 2, 1001, false, false, {"advance 45001/3/50"}},
        {1, 0, 0, 2, 1001, false, false, {}},
        {0, 0, 5, 2, 9501, false, false, {"advance 45001/3/50", "map95"}},
        {0, 0, 0, 0, 9501, false, false, {"map95"}},
        {1, 0, 5, 2, 1001, false, true, {}},
        {1, 1, 5, 2, 1001, true, false, {}},
        {3, 2, 5, 1, 1001, false, false, {"plant 45001"}},
        {3, 2, 5, 3, 9502, false, false, {"advance 45001/3/50", "map95"}},
        {3, 0, 5, 1, 1001, false, false, {}},
        {3, 2, 0, 1, 1001, false, false, {}},
    };
    Map({{"e", 1, {}, {}}}, {}, {});
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> current{GameCursor(), &cursor};
    auto owned = std::make_unique<AutomationProbe>();
    AutomationProbe& probe = *owned;
    client.Context().smallGames.Own(std::move(owned));
    HousingLink& before = SceneHousing();
    SetSceneHousing(&probe);
    role->ToolItemId = 45001;
    role->ToolVariant = 3;
    role->ToolDurability = 50;
    Tqo_Man& own = *ManManager()->OwnAvatar();
    own.PlaceAt(400, 400, 4);  // outside the map's area: nothing is touched
    for (const Case& c : cases) {
        probe.calls.clear();
        probe.workState = c.workState;
        probe.workKind = c.workKind;
        cursor.AutomationKind = c.automation;
        SceneCtrl()->SceneMode = c.mode;
        SceneCtrl()->CurrentMapId = c.map;
        SceneCtrl()->SceneLoading = c.loading;
        SceneCtrl()->SceneLoadTick = now;
        if (c.follower) own.Group = std::make_shared<Tqo_Group>();
        own.IsGroupLeader = 0;
        SceneCtrl()->RunFrame();
        EXPECT_EQ(probe.calls, c.calls) << c.mode << " " << int(c.automation) << " " << int(c.workState) << " " << c.map;
        own.Group.reset();
    }
    SetSceneHousing(&before);
}

TEST_F(RunTest, TimedCursorActionsLastByNumberEditionAndQuickPracticeAsATable) {
    struct Case {
        int32_t cursor;
        bool edition, quick;
        uint32_t duration;
    } cases[] = {
        {47, false, false, 360000}, {47, true, false, 180000},   {65, false, false, 1200000},
        {65, false, true, 120000},  {65, true, true, 600000},    {67, false, false, 900000},
        {67, true, false, 450000},  {48, true, false, 2500},     {49, false, false, 1500},
        {60, true, false, 15000},   {78, false, false, 8000},    {66, true, false, 18000},
        {102, false, false, 10000}, {5, true, false, 5000},
    };
    auto owned = std::make_unique<AutomationProbe>();
    AutomationProbe& probe = *owned;
    client.Context().smallGames.Own(std::move(owned));
    Tqo_Cursor cursor;
    for (const Case& c : cases) {
        MainWindowLink().PointPoolA = c.edition ? 1 : 0;
        probe.quick = c.quick;
        cursor.CursorNumber = c.cursor;
        EXPECT_EQ(CursorActionDuration(cursor), c.duration) << c.cursor << " " << c.edition << " " << c.quick;
    }
    // The work cursor lasts 8,000 ms for work kind 2 only.
    cursor.CursorNumber = 22;
    cursor.WorkKind = 2;
    EXPECT_EQ(CursorActionDuration(cursor), 8000u);
    cursor.WorkKind = 1;
    EXPECT_EQ(CursorActionDuration(cursor), 5000u);
}

TEST_F(RunTest, ATimedPracticeStepsWhileItRunsAndEndsAfterItsDuration) {
    Map({{"e", 1, {}, {}}}, {}, {});
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> current{GameCursor(), &cursor};
    MainWindowLink().PointPoolA = 1;  // 180,000 ms for cursor 47
    cursor.CursorNumber = 47;
    cursor.PracticeFlag = true;
    // The cursor's own practice step counts on the program clock: its last note lies
    // more than 5,000 ms back.
    cursor.LastPracticeMessage = ElapsedMs() - 6000;
    SceneCtrl()->CursorTimerOn = true;
    SceneCtrl()->CursorTimerTick = now;
    At(now + 6000);
    SceneCtrl()->RunFrame();
    EXPECT_EQ(cursor.Counter, 1);  // the progress step ran
    EXPECT_TRUE(SceneCtrl()->CursorTimerOn);
    At(SceneCtrl()->CursorTimerTick + 180000);
    SceneCtrl()->RunFrame();
    EXPECT_TRUE(SceneCtrl()->CursorTimerOn);
    At(now + 1);
    SceneCtrl()->RunFrame();
    EXPECT_FALSE(SceneCtrl()->CursorTimerOn);
    EXPECT_EQ(cursor.Counter, 0);  // the practice ended
    EXPECT_FALSE(cursor.PracticeFlag);
}

TEST_F(RunTest, ThePlayerViewIsAskedOnlyForAnotherKnownCharacter) {
    Map({{"e", 1, {}, {}}}, {}, {});
    men->AddMan(7001);
    EXPECT_FALSE(SceneCtrl()->RequestPlayerViewOf(5000));  // the own avatar
    EXPECT_FALSE(SceneCtrl()->RequestPlayerViewOf(7002));  // not in the character table
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(SceneCtrl()->RequestPlayerViewOf(7001));
    EXPECT_EQ(sent(), std::vector<ByteString>{ByteString("\x31\xb3\x01", 3) + RunLe32(7001)});
}

TEST_F(RunTest, ThePointPromptFillsTheMenuHandlersPointOnlyWithTwoNumbers) {
    struct Case {
        bool accepted;
        const char* text;
        int32_t x, y;
    } cases[] = {
        {true, "12-34", 12, 34},       {false, "12-34", -1, -1},   {true, "12-", -1, -1},
        {true, "-34", -1, -1},         {true, "a-3", -1, -1},      {true, "1-2-3", -1, -1},
        {true, "1234567890-1", -1, -1}, {true, "800-600", 800, 600}, {true, "", -1, -1},
    };
    Map({{"e", 1, {}, {}}}, {}, {});
    Tqo_MenuHandler menus;
    ScopedGlobal<Tqo_MenuHandler*> current{MenuHandler(), &menus};
    for (const Case& c : cases) {
        menus.GmSceneNumber = menus.GmSeconds = -1;
        SceneCtrl()->ParseMenuPoint(c.accepted, c.text);
        EXPECT_EQ(menus.GmSceneNumber, c.x) << c.text;
        EXPECT_EQ(menus.GmSeconds, c.y) << c.text;
    }
    // During a battle the answer changes nothing.
    struct Fighting final : FakeBattle {
        bool InBattle() override { return true; }
        TJq_Fight* FightRecord() override { return &fight; }
        TJq_Fight fight;
    } battle;
    InstalledFor installed(client.Context().battle, battle);
    menus.GmSceneNumber = menus.GmSeconds = -1;
    SceneCtrl()->ParseMenuPoint(true, "12-34");
    EXPECT_EQ(menus.GmSceneNumber, -1);
}

// The command panel as the rest offer reads it: its pending item and option byte.
struct RestPanel final : FakeWindows {
    int32_t TalkTarget() override { return pendingItem; }
    void SetTalkTarget(int32_t id) override { pendingItem = id; }
    uint8_t ServiceByte() override { return option; }
    int32_t pendingItem = 0;
    uint8_t option = 0;
};

TEST_F(RunTest, ARestBoughtThroughTheMerchantPaysWithThePanelsOptionFirst) {
    struct Case {
        bool accepted;
        int32_t pendingItem;
        std::vector<uint8_t> codes;
        int32_t itemAfter;
    } cases[] = {{true, 58204, {163, 87}, 0}, {true, 58203, {87}, 58203}, {false, 58204, {}, 58204}};
    Map({{"e", 1, {}, {}}}, {}, {});
    RestPanel panel;
    InstalledFor installed(client.Context().windows, panel);
    for (const Case& c : cases) {
        capture.Clear();
        panel.pendingItem = c.pendingItem;
        panel.option = 9;
        SceneCtrl()->QueueEffect({});
        SceneCtrl()->AnswerRestOffer(c.accepted);
        EXPECT_EQ(Codes(), c.codes) << c.accepted << " " << c.pendingItem;
        EXPECT_EQ(panel.pendingItem, c.itemAfter);
        EXPECT_EQ(SceneCtrl()->EffectCount, 0);
        if (c.codes.size() == 2) {
            EXPECT_EQ(sent()[0], ByteString("\xa3\x0f\x01\x09", 4));
        }
    }
}

TEST_F(RunTest, TextFireworksTakeTheFirstFreeOfTenSlots) {
    struct Fireworks final : FireworkLink {
        void LaunchFireworks(int32_t x, int32_t y, int32_t count, int32_t size) override {
            launches.push_back({x, y, count, size});
        }
        bool CreateTextFirework(int32_t slot, int32_t, int32_t, const ByteString& text, int32_t colour,
                                int32_t) override {
            made.push_back(slot);
            colours.push_back(colour);
            texts.push_back(text);
            return works;
        }
        std::vector<std::array<int32_t, 4>> launches;
        std::vector<int32_t> made, colours;
        std::vector<ByteString> texts;
        bool works = true;
    } fireworks;
    SetSceneFireworks(&fireworks);
    struct Uninstall {
        ~Uninstall() { SetSceneFireworks(nullptr); }
    } uninstall;
    MakeScene();
    for (int i = 0; i < 11; ++i) AddLetterFirework(*SceneCtrl(), 300, 200, "祝你快乐");
    // The eleventh finds every slot taken and makes nothing.
    EXPECT_EQ(fireworks.made, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(fireworks.launches.size(), 10u);
    EXPECT_EQ(fireworks.launches[0], (std::array<int32_t, 4>{300, 200, 8, 0}));
    for (int32_t colour : fireworks.colours) {
        EXPECT_GE(colour, 1);
        EXPECT_LE(colour, 6);
    }
    EXPECT_EQ(SceneCtrl()->TextFireworks.TextLength[4], 8);
    EXPECT_TRUE(SceneCtrl()->TextFireworks.Active);
    // A burnt-out firework gives its slot to the next.
    SceneCtrl()->TextFireworks.Release(3);
    AddLetterFirework(*SceneCtrl(), 10, 20, "x");
    EXPECT_EQ(fireworks.made.back(), 3);
    // A firework that could not be made keeps no slot.
    for (int32_t slot = 1; slot <= 10; ++slot) SceneCtrl()->TextFireworks.Release(slot);
    EXPECT_FALSE(SceneCtrl()->TextFireworks.Active);
    fireworks.works = false;
    AddLetterFirework(*SceneCtrl(), 10, 20, "x");
    EXPECT_EQ(SceneCtrl()->TextFireworks.FreeSlot(), 1);
    EXPECT_FALSE(SceneCtrl()->TextFireworks.Active);
}

TEST_F(RunTest, AfterABattleAgainstAnNpcItIsFoundAgainByItsIdAndIsTheCursorsKindWhenHovered) {
    Map({{"e", 1, {}, {0}}}, {}, {ParamEffect(0, 0)});
    Tqo_NPCManager& table = client.Context().Module<WorldModule>().CreateNpcManager();
    // An id above 32,767 travels as a negative 16-bit copy.
    table.At(table.AddNpc(7, 60777, "Lee"))->Name = "Lee";
    TRud_EventPack& pack = *RudEventPack();
    pack.TouchedId = static_cast<int16_t>(60777);
    pack.TouchedRecord = {};
    SceneCtrl()->NpcBattle = true;
    SceneCtrl()->ReenterSceneAfterFight();
    EXPECT_EQ(pack.TouchedRecord.kind, TTouchRecord::Npc);
    EXPECT_EQ(pack.TouchedRecord.objectIndex, 7);
    EXPECT_EQ(pack.TouchedRecord.name, ByteString("Lee"));
    // An NPC that has left the table leaves the record as it was.
    pack.TouchedRecord = {};
    pack.TouchedId = 1234;
    pack.RefreshFoughtNpc();
    EXPECT_FALSE(pack.TouchedRecord.Valid());

    Tqo_MenuHandler menu;
    ScopedGlobal<Tqo_MenuHandler*> menuGlobal{MenuHandler(), &menu};
    EXPECT_EQ(GameCursorServices().HoveredNpcKind(), 0);
    menu.Hovered = table.FindById(60777);
    EXPECT_EQ(GameCursorServices().HoveredNpcKind(), 60777);
    menu.Hovered = nullptr;
}

TEST_F(RunTest, TheDebugEventRunsOnlyForADeveloperInADeveloperBuildWithTheSwitchOn) {
    // Event 0 has a condition that does not hold: the debug event skips the test.
    Map({{"e", 1, {0}, {0}}}, {TaggedCondition(1, {{30, 99}}, {})}, {ParamEffect(0, 0)});
    role->CharacterId = 5000;
    const KeySettings before = Keys();
    KeySettings keys = before;
    keys.Set("developer_character_ids", "17, 5000");
    SetKeys(keys);
    ScopedGlobal<uint8_t> debugSwitch(DebugDisplayFlag(), 1);
    struct Case {
        bool developerBuild;
        uint8_t debugSwitch;
        int32_t characterId;
        const char* text;
        bool runs;
    } cases[] = {
        {true, 1, 5000, "0", true},  {false, 1, 5000, "0", false}, {true, 0, 5000, "0", false},
        {true, 1, 5001, "0", false}, {true, 1, 5000, "-1", false}, {true, 1, 5000, "7", false},
        {true, 1, 5000, "x", false},
    };
    for (const Case& c : cases) {
        SceneCtrl()->ClearEffects();
        DebugDisplayFlag() = c.debugSwitch;
        role->CharacterId = c.characterId;
        RudEventPack()->RunDebugEvent(c.text, c.developerBuild);
        EXPECT_EQ(SceneCtrl()->EffectCount, c.runs ? 1 : 0) << c.developerBuild << int(c.debugSwitch) << c.characterId << c.text;
    }
    // This build is made without the developer option.
    EXPECT_FALSE(TRud_EventPack::kDeveloperBuild);
    SetKeys(before);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// A log whose notice line still holds every note it was given.
class QueuedNotes final : public NoteRecorder {
public:
    bool NoteQueued(const ByteString& text) override {
        return std::find(notes.begin(), notes.end(), text) != notes.end();
    }
};

TEST(EffectGameKindTest, GameCodesByEffectKindSectAndArtLevel) {
    struct Case {
        uint8_t effect;
        int32_t code, sect;
        int16_t art;
        int32_t level;  // of `art`; -1 not learned
        int32_t kind;
        const char* note;  // with the art named "art"
    } cases[] = {
        {18, 7, 32, 3202, 45, 6, ""},          {18, 7, 32, 3202, 60, -1, "art等级不符"},
        {18, 7, 32, 3202, 20, -1, "art等级不足"}, {18, 7, 32, 3202, 0, 6, ""},
        {18, 7, 32, 3202, 85, 6, ""},          {18, 7, 32, 3202, 91, -1, "art等级不符"},
        {18, 7, 32, 3202, -1, -1, "你没有art武功"}, {18, 7, 11, 0, 0, -1, "你不是血刀门弟子"},
        {26, 5, 40, 0, 0, 4, ""},              {18, 5, 40, 0, 0, -1,
                                                "你不是恒山派或华山派或血刀门或峨嵋派或武当派或星宿派或灵鹫宫弟子"},
        {18, 5, 26, 0, 0, 4, ""},              {18, 4, 25, 0, 0, 2, ""},
        {18, 4, 11, 0, 0, -1, "你不是恒山派或灵鹫宫或古墓派弟子"},
        {18, 0, 0, 0, 0, 1, ""},               {18, 9, 0, 0, 0, 8, ""},
        {18, 36, 0, 0, 0, -1, ""},             {18, 61, 0, 0, 0, -1, ""},
        {18, 65536 + 2, 0, 0, 0, 3, ""},
    };
    TestClient client;
    for (const Case& c : cases) {
        struct Player : EffectGamePlayer {
            explicit Player(const Case& c) : c(c) {}
            int32_t ArtLevel(int16_t art) const override { return art == c.art ? c.level : -1; }
            const Case& c;
        } p(c);
        p.sect = c.sect;
        ByteString note;
        EXPECT_EQ(EffectGameKind(c.effect, c.code, p, &note), c.kind) << c.code << " " << c.sect << " " << c.level;
        // The art's name comes from the martial-art table, which this test has not.
        const std::string expected = std::string(c.note);
        const std::string shown = note;
        const std::string named = std::string(c.note).find("art") != std::string::npos
                                      ? std::string(c.note).replace(std::string(c.note).find("art"), 3, "3202")
                                      : expected;
        EXPECT_EQ(shown, named) << c.code << " " << c.sect << " " << c.level;
    }
    EffectGamePlayer ticket;
    ticket.holdsOneTicket = true;
    EXPECT_EQ(EffectGameKind(18, 18, ticket, nullptr), -1);
    ticket.holdsOneTicket = false;
    EXPECT_EQ(EffectGameKind(18, 18, ticket, nullptr), 18);
}

TEST_F(RunTest, EffectKindsEndAtOnceOrWait) {
    Map({{"e", 1, {}, {}}}, {}, {});
    QueuedNotes log;
    InstalledFor installed(client.Context().messageLog, log);
    TTouchRecord npc{TTouchRecord::Npc, 2, 2, "npc"};
    // The notice of text 12 twice: the second finds it still waiting on the line.
    SceneCtrl()->QueueEffect(npc).Kind = 14;
    SceneCtrl()->Effects.back().Param = 12;
    SceneCtrl()->QueueEffect(npc).Kind = 14;
    SceneCtrl()->Effects.back().Param = 12;
    SceneCtrl()->QueueEffect(npc).Kind = 36;      // stored but silent
    SceneCtrl()->QueueEffect(npc).Kind = 16;      // an empty list draws nothing
    SceneCtrl()->QueueEffect(npc).Kind = 22;      // the server's effect
    SceneCtrl()->Effects.back().EventIndex = 3;
    SceneCtrl()->Effects.back().EffectIndex = 9;
    SceneCtrl()->QueueEffect(npc).Kind = 20;      // timed training waits
    for (int i = 0; i < 5; ++i) {
        SceneCtrl()->RunEffect();
        EXPECT_FALSE(SceneCtrl()->EffectWaiting) << i;
    }
    EXPECT_EQ(log.notes, std::vector<ByteString>{"hello"});
    ASSERT_EQ(Codes(), std::vector<uint8_t>{111});
    SceneCtrl()->RunEffect();
    EXPECT_TRUE(SceneCtrl()->EffectWaiting);
    EXPECT_TRUE(SceneCtrl()->CursorTimerOn);
    EXPECT_EQ(log.notes.back(), ByteString("修练中........"));
    EXPECT_EQ(SceneCtrl()->EffectCount, 1);
}

TEST_F(RunTest, TimedTrainingShowsTheCursorOfItsKindOfWork) {
    // Only the picture of work kind 1 is on disk (kind 0 has another file): the effect's
    // parameter picks the file that screen cursor 15 shows.
    std::filesystem::create_directories(dir.path() / "cursor");
    {
        std::ofstream out(dir.path() / "cursor" / "cur28_02.ani", std::ios::binary);
        out << AniFile({CurFile24(1, 1, 0, 0, {0xFF0000}, {})}, 10, {}, {});
    }
    Map({{"train", 1, {}, {0}}}, {}, {ParamEffect(20, 1)});
    Tqo_Cursor cursor(dir.path());
    ScopedGlobal<Tqo_Cursor*> current{GameCursor(), &cursor};
    ASSERT_FALSE(cursor.HasPicture(15));
    SceneCtrl()->RunFrame();  // the avatar in the area touches it: the effect is queued
    SceneCtrl()->RunFrame();  // and runs
    EXPECT_TRUE(SceneCtrl()->EffectWaiting);
    EXPECT_EQ(cursor.CursorNumber, 15);
    EXPECT_TRUE(cursor.ActionMode);
    EXPECT_TRUE(cursor.HasPicture(15));
}

TEST_F(RunTest, ADialogueSkipsItsEmptyLineAndAQuestionOf54186KeepsTheBoxsText) {
    texts = {{5, "five"}, {7, "seven"}, {12, "hello"}};
    Map({{"e", 1, {}, {}}}, {}, {});
    TTouchRecord npc{TTouchRecord::Npc, 2, 2, "npc"};
    SceneCtrl()->QueueEffect(npc).Kind = 1;
    SceneCtrl()->Effects.back().TextIds = {5, -1, 7};
    TRud_Effect& question = SceneCtrl()->QueueEffect(npc);
    question.Kind = 9;
    question.Param = 54186;
    question.Answers = {{7, -1}, {12, -1}};
    SceneCtrl()->RunEffect();
    ASSERT_NE(TalkForm(), nullptr);
    ASSERT_EQ(TalkForm()->PageCount, 3);
    EXPECT_EQ(TalkForm()->Pages[0], "five");
    EXPECT_EQ(TalkForm()->Pages[2], "seven");
    TalkForm()->NextPage();
    EXPECT_EQ(TalkForm()->CurrentPage, 2) << "the empty line is skipped";
    EXPECT_TRUE(SceneCtrl()->EffectWaiting);
    TalkForm()->NextPage();
    EXPECT_FALSE(SceneCtrl()->EffectWaiting) << "the last page closes the box";
    ASSERT_EQ(SceneCtrl()->EffectCount, 1);
    // The question of text 54186 asks below what the box showed before.
    SceneCtrl()->RunEffect();
    EXPECT_TRUE(SceneCtrl()->EffectWaiting);
    EXPECT_EQ(TalkForm()->Pages[0], "five");
    EXPECT_EQ(TalkForm()->AnswerCount, 2);
    EXPECT_EQ(TalkForm()->Answers[0], "seven");
    EXPECT_EQ(TalkForm()->Answers[1], "hello");
}

// The collected question's answers come from the package: choosing one runs its event
// (here the notice of event 0), and the box's close finishes the kind-32 effect.
TEST_F(RunTest, AChoiceOfTheCollectedQuestionRunsTheCollectedAnswersEvent) {
    Map({{"answer", 0, {}, {0}}}, {}, {ParamEffect(14, 12)});
    QueuedNotes log;
    InstalledFor installed(client.Context().messageLog, log);
    TTouchRecord npc{TTouchRecord::Npc, 2, 2, "npc"};
    SceneCtrl()->QueueEffect(npc).Kind = 32;
    SceneCtrl()->Effects.back().Param = 12;
    SceneCtrl()->RunEffect();
    EXPECT_TRUE(SceneCtrl()->EffectWaiting);
    RudEventPack()->CollectedQuestion.AddAnswer(12, 0);
    SceneCtrl()->RunNpcTalk();
    ASSERT_NE(TalkForm(), nullptr);
    ASSERT_EQ(TalkForm()->AnswerCount, 1);
    const platform::Rect& first = TalkForm()->AnswerRects[0];
    TalkForm()->MouseDown(0, first.Left + 1, first.Top + 1);
    EXPECT_FALSE(SceneCtrl()->EffectWaiting);
    ASSERT_EQ(SceneCtrl()->EffectCount, 1) << "the answer's notice is queued, the question finished";
    SceneCtrl()->RunEffect();
    EXPECT_EQ(log.notes, std::vector<ByteString>{"hello"});
}

TEST_F(RunTest, BattleEffectInAPartyByLeadership) {
    Map({{"e", 1, {}, {}}}, {}, {});
    QueuedNotes log;
    InstalledFor installed(client.Context().messageLog, log);
    Tqo_PartyManager parties;
    ScopedGlobal<Tqo_PartyManager*> partyGlobal(PartyManager(), &parties);
    parties.AddParty(7);
    OwnRole()->CharacterId = 5000;
    Tqo_Player* own = ManManager()->OwnAvatar()->Player();
    ASSERT_NE(own, nullptr);
    own->PartyId = 7;
    TTouchRecord npc{TTouchRecord::Npc, 2, 2, "npc"};
    for (const int32_t leader : {5000, 4000}) {
        parties.Find(7)->LeaderId = leader;
        SceneCtrl()->QueueEffect(npc).Kind = 2;
        SceneCtrl()->Effects.back().War.OpponentId = 46099;
        SceneCtrl()->RunEffect();
        EXPECT_FALSE(SceneCtrl()->EffectWaiting) << leader;
        EXPECT_EQ(SceneCtrl()->EffectCount, 0);
        EXPECT_FALSE(SceneCtrl()->BattlePending);
    }
    EXPECT_EQ(log.notes, std::vector<ByteString>{"请解散队伍"});
    EXPECT_TRUE(sent().empty());
}

// A battle that a hunter's events start names the hunter whose events started last in
// the request (its 16-bit hunter value); a battle another source starts names none.
TEST_F(RunTest, AHuntersBattleNamesTheHunterInTheRequest) {
    Map({{"e", 1, {}, {}}}, {}, {});
    struct HunterTableScope {
        ~HunterTableScope() {
            HunterManager().Clear();
            HunterManager().ActiveHunter = 0;
        }
    } hunterScope;
    HunterManager().LoadMapHunters({HunterPlacement{}, HunterPlacement{}, HunterPlacement{}});
    ASSERT_EQ(HunterManager().Top(), 3);
    // The attack cursor on the third actor starts its events.
    ASSERT_TRUE(HunterManager().GetHunter(2)->OnAttack(TickNow()));
    ASSERT_EQ(HunterManager().ActiveHunter, 2);
    struct Case {
        TTouchRecord source;
        uint16_t hunterValue;
    };
    for (const Case& c : {Case{TTouchRecord{TTouchRecord::Hunter, 0, 3, "hunter"}, 2},
                          Case{TTouchRecord{TTouchRecord::Npc, 2, 2, "npc"}, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.source.kind));
        capture.Drain();
        SceneCtrl()->BattlePending = false;
        SceneCtrl()->QueueEffect(c.source).Kind = 2;
        SceneCtrl()->Effects.back().War.OpponentId = 2001;
        SceneCtrl()->RunEffect();
        ASSERT_FALSE(Codes().empty());
        ASSERT_EQ(Codes().back(), 48);
        const ByteString body = sent().back().substr(1);
        ByteReader r(body);
        r.UInt32();
        for (int i = 0; i < 6; ++i) r.Byte();
        r.UInt32();
        r.UInt32();
        EXPECT_EQ(r.UInt16(), c.hunterValue);
        // The battle effect waits for the battle; its end lets the next effect run.
        SceneCtrl()->FinishEffect();
    }
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

class ShipAtSea final : public SeaService {
public:
    bool HasShipAtSea() override { return atSea; }
    bool atSea = false;
};

TEST_F(RunTest, TheHarbourBoatLenderAsksOnlyAPlayerWithAShipAtSea) {
    Map({{"e", 1, {}, {}}}, {}, {});
    QueuedNotes log;
    InstalledFor installed(client.Context().messageLog, log);
    ShipAtSea sea;
    InstalledFor seaInstalled(client.Context().sea, sea);
    const TTouchRecord lender{TTouchRecord::Npc, 2, static_cast<int16_t>(39025), "lender"};
    const TTouchRecord other{TTouchRecord::Npc, 2, 2, "npc"};
    struct Case {
        int32_t map;
        bool lenderAsks, atSea;
        bool refused;
    } cases[] = {{9804, true, false, true}, {9804, true, true, false}, {9804, false, false, false},
                 {9805, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.map) + (c.lenderAsks ? " lender" : " other") + (c.atSea ? " at sea" : ""));
        log.notes.clear();
        sea.atSea = c.atSea;
        SceneCtrl()->CurrentMapId = c.map;
        SceneCtrl()->QueueEffect(c.lenderAsks ? lender : other).Kind = 9;
        SceneCtrl()->Effects.back().Param = 12;
        SceneCtrl()->RunEffect();
        EXPECT_EQ(log.notes.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(log.notes[0], ByteString("要先领船出海喔!"));
            EXPECT_EQ(SceneCtrl()->EffectCount, 0) << "refused, it finishes";
            EXPECT_FALSE(SceneCtrl()->EffectWaiting);
        }
        SceneCtrl()->ClearEffects();
    }
}

// The conditions on the avatar's deck, the sect table, the sect's ranked disciples and the
// opened maze areas read what the server's records left there. The area's events are
// tried in order; the first whose conditions hold on the client is asked of the server,
// so the asked event shows which conditions held.
TEST_F(RunTest, ShipSectAndAreaConditionsFollowTheServersRecords) {
    auto i32 = [](int32_t v) { return Le32(static_cast<uint32_t>(v)); };
    auto cond = [&](uint8_t type, std::initializer_list<int32_t> params) {
        std::string s(1, static_cast<char>(type));
        for (int32_t v : params) s += i32(v);
        return s;
    };
    // 0: aboard; 1: not aboard; 2: head of the own sect; 3: all 18 maze areas opened;
    // 4: sect 25 and leader of its ranked disciples; 5: sect 25 and not their leader.
    const std::vector<std::string> conditions{
        cond(29, {}), cond(30, {}), cond(31, {14, 0, 0}), cond(31, {15, 0, 0}),
        cond(32, {1, 3, 25, 3, 1}), cond(32, {1, 3, 25, 4, 1})};
    Map({{"off deck, unlisted", 1, {1, 5}, {0}}, {"aboard", 1, {0}, {0}}, {"head", 1, {2}, {0}},
         {"maze", 1, {3}, {0}}, {"leader", 1, {4}, {0}}},
        conditions, {ParamEffect(14, 7)}, {0, 1, 2, 3, 4});
    Tqo_FactionManager sects;
    ScopedGlobal<Tqo_FactionManager*> sectsGlobal{FactionManager(), &sects};
    constexpr int32_t kOwn = 5000, kOther = 77;
    role->SetFactionId(25);  // the own record's sect
    auto dispatch = [&](uint8_t code, const std::string& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    };
    auto deck = [&](uint8_t flag) { dispatch(186, std::string(1, '\x52') + i32(kOwn) + std::string(1, static_cast<char>(flag))); };
    auto disciples = [&](int32_t first, int32_t second) {
        dispatch(47, std::string("\x05\x01\x19\x02", 4) + i32(first) + i32(second));
    };
    auto head = [&](int32_t id) {
        std::string record = i32(id) + std::string("\x19\x00\x00", 3) + std::string(8 + 32, '\0');
        dispatch(67, std::string("\x01\x00", 2) + record);
    };
    auto areas = [&](int last) {
        std::string payload(1, static_cast<char>(98));
        for (int a = 1; a <= last; ++a) payload.push_back(static_cast<char>(a));
        dispatch(169, payload);
    };
    // Touches the area once; gives the event asked of the server (-1: none) and lets the
    // server drop the wait.
    auto asked = [&]() -> int {
        const std::size_t before = sent().size();
        SceneCtrl()->RunFrame();
        int event = -1;
        for (std::size_t i = before; i < sent().size(); ++i)
            if (static_cast<uint8_t>(sent()[i][0]) == 107)
                event = static_cast<uint8_t>(sent()[i][11]) | static_cast<uint8_t>(sent()[i][12]) << 8;
        dispatch(125, i32(70000));
        SceneCtrl()->ClearEffects();
        return event;
    };
    EXPECT_EQ(asked(), 0);
    deck(1);
    EXPECT_EQ(asked(), 1);
    deck(0);
    disciples(kOwn, kOther);
    EXPECT_EQ(asked(), 4);
    head(kOwn);
    EXPECT_EQ(asked(), 2);
    head(kOther);
    areas(17);
    EXPECT_EQ(asked(), 4);
    areas(18);
    EXPECT_EQ(asked(), 3);
    areas(0);
    disciples(kOther, kOwn);  // the second place does not lead
    EXPECT_EQ(asked(), 0);
    // Another sect's leader is not the own sect's.
    role->SetFactionId(26);
    dispatch(47, std::string("\x05\x01\x1a\x01", 4) + i32(kOwn));
    EXPECT_EQ(asked(), -1);
}

// A timed item effect that the server starts counts down while the scene is drawn, a
// second at a time, and ends when its time has run out.
TEST_F(RunTest, TimedItemEffectsFromTheServerCountDownAsTheSceneIsDrawn) {
    Map({{"e", 1, {}, {}}}, {}, {});
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    TEffectManager effects;
    ScopedGlobal<TEffectManager*> effectsGlobal(EffectManager(), &effects);
    // Code 93, sub-code 2 with selector 2: mode 1, one effect of 1.5 s with its note off.
    std::string m("\x02\x02\x01\x01", 4);
    auto le = [&m](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) m.push_back(static_cast<char>(v >> (8 * i)));
    };
    le(555, 4);
    m.push_back(2);
    le(1500, 8);
    le(0, 12);
    client.Context().Messages().Dispatch(client.Context(), 93, m);
    ASSERT_NE(effects.GetSlot(1), nullptr);
    ASSERT_EQ(effects.GetSlot(1)->GetEffectId(), 555);
    platform::Surface surface(800, 600);
    SceneCtrl()->DrawScene(surface);
    EXPECT_EQ(effects.GetSlot(1)->State().RemainingMs, 500);
    clock.AdvanceMs(1000);
    SceneCtrl()->DrawScene(surface);
    EXPECT_EQ(effects.GetSlot(1)->GetEffectId(), 0);
}

// The server's errand start (code 183, sub-code 33) starts the own pet follower's errand
// timer at the present tick.
TEST_F(RunTest, ThePetErrandStartsTheFollowersErrandTimerNow) {
    Map({{"e", 1, {}, {}}}, {}, {});
    Tqo_Man& own = *men->Find(5000);
    own.Pet = std::make_unique<Tzv_Pet>(&own);
    At(now + 777);
    client.Context().Messages().Dispatch(client.Context(), 183, std::string("\x21\x05\x00\x00\x00\x01", 6));
    EXPECT_EQ(own.Pet->ErrandStart, now);
}

// The quiz of a map event (game 17) stays on the map: the client asks for the questions
// and the effect waits until the server's quiz result ends the game.
TEST_F(RunTest, TheQuizOfAMapEventAsksForItsQuestionsAndEndsWithTheServersResult) {
    Map({{"quiz", 1, {}, {0}}}, {}, {ParamEffect(18, 17)});
    SceneCtrl()->RunFrame();  // touched: the effect is queued
    SceneCtrl()->RunFrame();  // and runs
    EXPECT_EQ(SceneCtrl()->SceneMode, 1);
    EXPECT_EQ(SceneCtrl()->SmallGameKind, 17);
    EXPECT_TRUE(SceneCtrl()->EffectWaiting);
    EXPECT_TRUE(Sent(std::string("\x94\x0d", 2)));
    // A second touch starts nothing while the quiz runs.
    SceneCtrl()->RunFrame();
    EXPECT_EQ(SceneCtrl()->EffectCount, 1);
    client.Context().Messages().Dispatch(client.Context(), 181, std::string("\x10\x01", 2));
    EXPECT_EQ(SmallGameResult(), 1);  // passed: the result the game's end reports
    EXPECT_EQ(SceneCtrl()->SceneMode, 1);
    EXPECT_EQ(SceneCtrl()->EffectCount, 0);
    EXPECT_FALSE(SceneCtrl()->EffectWaiting);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// A door into headquarters 1 (map 9606) lets in only the gang that the server's ranking
// record (157/6) names as its holder, and no party at all.
TEST_F(RunTest, AHeadquartersDoorAdmitsOnlyTheGangTheServerNamesItsHolder) {
    Map({{"door", 1, {}, {0}}}, {}, {MoveEffect(9606, 3, 4, 2)});
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    OwnRole()->SetOrgId(40);
    Tqo_Man& own = *ManManager()->OwnAvatar();
    auto holder = [&](uint16_t gang) {
        const std::string ranking{'\x06', '\x01', static_cast<char>(gang & 0xFF), static_cast<char>(gang >> 8)};
        client.Context().Messages().Dispatch(client.Context(), 157, ranking);
        ASSERT_EQ(HeadquartersOwner(1), gang);
    };
    auto touchAndRun = [&] {
        SceneCtrl()->RunFrame();  // the door is touched
        SceneCtrl()->RunFrame();  // and its move runs
    };
    holder(41);
    touchAndRun();
    EXPECT_FALSE(SceneCtrl()->ChangeScenePending);
    EXPECT_TRUE(notes.notes.empty());

    holder(40);
    own.Group = std::make_shared<Tqo_Group>();
    own.IsGroupLeader = 1;
    touchAndRun();
    EXPECT_FALSE(SceneCtrl()->ChangeScenePending);
    ASSERT_FALSE(notes.notes.empty());
    EXPECT_EQ(notes.notes[0], ByteString("组队不能进入"));

    own.Group.reset();
    own.IsGroupLeader = 0;
    touchAndRun();
    EXPECT_TRUE(SceneCtrl()->ChangeScenePending);
    EXPECT_EQ(SceneCtrl()->ChangeSceneMapId, 9606);
    client.Context().messageLog.Set(nullptr);
}


// A tile ground whose land lies left of x 200 and is blocked everywhere for walking.
struct LandLeftBlockedEverywhere final : TileGroundLink {
    bool IsCellBlocked(int32_t, int32_t) override { return true; }
    bool IsSeaCell(int32_t x, int32_t) override { return x >= 200; }
};

// On the 98xx sea maps a player aboard a boat points at land objects that a walker could
// not reach; elsewhere, or not aboard, a blocked sub-cell under the mouse points at none.
TEST_F(RunTest, ABoatOnTheSeaMapsPointsAtLandObjectsBeyondBlockedCells) {
    MakeScene();
    Tqo_Man& own = MakeOwn(5000, 9801, 1000, 1000);
    LandLeftBlockedEverywhere ground;
    SetSceneTileGround(&ground);
    TRud_EventPack pack(false);
    TRud_objArray objects(false);
    TRud_Object& area = objects.Item(0);
    area.Id = 1;
    area.X = 2;  // cells of 48 pixels: the area holds (96..239, 96..239)
    area.Y = 2;
    area.Width = area.Height = 144;
    struct Case {
        int32_t map, ship, mouseX;
        int32_t result;
    };
    const Case cases[] = {
        {9801, 7, 120, 1},    // aboard, pointing at land
        {9801, 0, 120, 255},  // not aboard: the blocked cell counts
        {9101, 7, 120, 255},  // aboard, but not a sea map
        {9801, 7, 220, 255},  // aboard, pointing at sea inside the area
    };
    for (const Case& c : cases) {
        SceneCtrl()->CurrentMapId = c.map;
        own.ShipId = c.ship;
        std::vector<int32_t> touched;
        EXPECT_EQ(pack.ObjectsAt(objects, 1000, 1000, touched, 120, c.mouseX), c.result)
            << c.map << " " << c.ship << " " << c.mouseX;
    }
    SetSceneTileGround(nullptr);
}

// Seated in a carriage by the server (185/4), the own character touches no map object;
// once the server lets it off (185/5) the avatar touches them again.
TEST_F(RunTest, ACarriageRideTouchesNothingUntilTheServerLetsTheRiderOff) {
    Map({{"talk", 1, {}, {0}}}, {}, {ParamEffect(0, 0)});
    CartRouteSpec line1;
    line1.stops = {{1, 0, 10}, {10, 100, 110}};
    TMav_CartManager carts(BuildCartStations({{1, 100, 200, 110, 210, 120, 220, 130, 230},
                                              {10, 1000, 2000, 1010, 2010, 1020, 2020, 1030, 2030}}),
                           BuildCartRoutes({line1}), BuildCartPaths({{1, 1, {{100, 200}, {400, 200}}}}));
    ScopedGlobal<TMav_CartManager*> cartsGlobal{CartManager(), &carts};
    role->CharacterId = 5000;
    auto dispatch = [&](uint8_t code, const std::string& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    };
    dispatch(185, std::string("\x01\x65\x00\x01\x00", 5));  // coach 101 stands at stop 1
    ASSERT_GE(carts.FindCartById(101), 0);
    dispatch(185, std::string("\x04\x65\x00\x00", 4) + RunLe32(5000) + std::string(1, '\x01'));
    ASSERT_EQ(role->RideId, 101);
    SceneCtrl()->RunFrame();
    EXPECT_EQ(SceneCtrl()->EffectCount, 0);
    dispatch(185, std::string("\x05\x65\x00", 3) + RunLe32(5000));
    ASSERT_EQ(role->RideId, 0);
    SceneCtrl()->RunFrame();
    EXPECT_EQ(SceneCtrl()->EffectCount, 1);
}

// The quiz challenge the server starts (50/45) on one of its maps lasts while the player
// enters its four maps (code 8) and ends on entering any other.
TEST_F(RunTest, TheQuizChallengeEndsOnEnteringAMapOutsideItsFour) {
    Map({{"e", 1, {}, {}}}, {}, {});
    role->CharacterId = 5000;
    auto dispatch = [&](uint8_t code, const std::string& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    };
    auto enter = [&](uint16_t map) {
        std::string p;
        for (uint16_t v : {map, uint16_t{100}, uint16_t{100}}) p += std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
        dispatch(8, p + std::string(1, '\x04'));
    };
    ManManager()->OwnAvatar()->SetMapId(1300);
    dispatch(50, std::string("\x2d\x01", 2));
    ASSERT_EQ(role->QuizEventMark, 1);
    for (uint16_t map : {2800, 3300, 8100, 1300}) {
        enter(map);
        EXPECT_EQ(role->QuizEventMark, 1) << map;
    }
    enter(1001);
    EXPECT_EQ(role->QuizEventMark, 0);
}

// The rain the server sets (188/64) stays on entering a map (code 8) that allows it, even
// one without weather of its own; a map that does not allow it ends it.
TEST_F(RunTest, TheServersWeatherFollowsTheMapsEnteredThatAllowIt) {
    ScopedGlobal<WeatherSetting> setting{ServerWeather(), WeatherSetting{}};
    ScopedGlobal<std::unique_ptr<TB_WeatherManager>> weather{SceneWeather(), nullptr};
    Map({{"e", 1, {}, {}}}, {}, {});
    role->CharacterId = 5000;
    SceneCtrl()->WeatherOn = true;
    auto dispatch = [&](uint8_t code, const std::string& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    };
    auto enter = [&](uint16_t map) {
        std::string p;
        for (uint16_t v : {map, uint16_t{100}, uint16_t{100}}) p += std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
        dispatch(8, p + std::string(1, '\x04'));
    };
    enter(1700);
    dispatch(188, std::string("\x40\x02\x01", 3));  // rain, the thickest
    ASSERT_NE(SceneWeather(), nullptr);
    ASSERT_EQ(SceneWeather()->WeatherKind, 3);
    struct Case {
        uint16_t map;
        uint8_t kind;
    };
    for (const Case& c : std::vector<Case>{{1600, 3}, {1100, 3}, {9999, 0}})  {
        enter(c.map);
        ASSERT_NE(SceneWeather(), nullptr) << c.map;
        EXPECT_EQ(SceneWeather()->WeatherKind, c.kind) << c.map;
    }
}

// While an advanced-skill task is under way (its progress value not 0), the per-frame
// touch of an encounter area runs its events at once on a draw of 99, however little the
// avatar walked; another draw, or no task, goes on to the walking threshold.
TEST_F(RunTest, AnAdvancedSkillTaskLetsAnEncounterRunAtOnceOnADrawOf99) {
    areaType = 1;
    areaChance = 100;
    Map({{"fight", 1, {}, {0}}}, {}, {ParamEffect(0, 0)});
    uint32_t hit = 0, miss = 0;
    for (uint32_t seed = 1; hit == 0 || miss == 0; ++seed) {
        RandomSource probe(seed);
        uint32_t& found = probe.Next(100) == 99 ? hit : miss;
        if (found == 0) found = seed;
    }
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    struct Case {
        const char* what;
        int32_t progress;
        uint32_t seed;
        uint8_t armed;
        bool runs;
    } cases[] = {
        {"task and a draw of 99", 3, hit, 0, true},
        {"task, another draw", 3, miss, 0, false},
        {"no task", 0, hit, 0, false},
        {"armed: the task is not asked", 3, hit, 1, false},
    };
    for (const Case& c : cases) {
        ScopedRandom draws(c.seed);
        skill.WorkProgress = c.progress;
        role->EncounterArmed = c.armed;
        role->WalkDistance = 10.0f;  // below both thresholds
        SceneCtrl()->ClearEffects();
        SceneCtrl()->RunFrame();
        EXPECT_EQ(SceneCtrl()->EffectCount, c.runs ? 1 : 0) << c.what;
        EXPECT_EQ(role->EncounterArmed, c.armed) << c.what;  // neither road arms the next draw
        EXPECT_EQ(role->WalkDistance, 10.0f) << c.what;       // nor uses up the walked distance
    }
}

// An NPC touched while the bags are full refuses with one notice, which is not queued
// again while it still waits on the notice line.
TEST_F(RunTest, FullBagsRefuseAnNpcWithOneWaitingNotice) {
    areaType = 2;
    Map({{"talk", 1, {}, {0}}}, {}, {ParamEffect(0, 0)});
    QueuedNotes log;
    InstalledFor installed(client.Context().messageLog, log);
    role->Bags[0].Count = 300;
    role->Bags[1].Count = 86;  // 386 in all, all outside bag 5
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(RudEventPack()->Happen(*RudObjArray(), 3, {}));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"身上物品已满"});
    EXPECT_EQ(SceneCtrl()->EffectCount, 0);
    role->Bags[1].Count = 85;  // 385: the NPC's events run
    EXPECT_TRUE(RudEventPack()->Happen(*RudObjArray(), 3, {}));
    EXPECT_EQ(SceneCtrl()->EffectCount, 1);
}

// An event with more conditions than the request holds (255) asks nothing and leaves no
// wait behind: the next event of the area is tried and runs.
TEST_F(RunTest, AnEventWithMoreConditionsThanTheRequestHoldsAsksNothing) {
    std::vector<int32_t> many(256);
    for (int32_t i = 0; i < 256; ++i) many[static_cast<std::size_t>(i)] = i;
    Map({{"too many", 1, many, {0}}, {"plain", 1, {}, {0}}},
        std::vector<std::string>(256, std::string(1, '\0')), {ParamEffect(0, 0)}, {0, 1});
    SceneCtrl()->RunFrame();
    EXPECT_FALSE(RudEventPack()->WaitServer);
    EXPECT_FALSE(RudEventPack()->InputHold);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(SceneCtrl()->EffectCount, 1);  // the plain event ran
}

}  // namespace
}  // namespace qc::test
