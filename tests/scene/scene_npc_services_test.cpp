// The NPC services of effect kinds 19 and 27 run from the scene's effect queue: who may
// use which service, what each row checks and sends, which rows wait for their window,
// and the tables the rows read.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "core/server_stored_values.h"
#include "core/shark_link.h"
#include "core/siege_entry_link.h"
#include "core/stage_session.h"
#include "core/stage_weapon_records.h"
#include "engine/texts/game_texts.h"
#include "games/lottery_handlers.h"
#include "net/qo_comm.h"
#include "scene/scene_fixture.h"
#include "scene/scene_cursor_services.h"
#include "scene/scene_npc_battle.h"
#include "scene/scene_npc_services.h"
#include "world/headquarters_owners.h"
#include "world/sect_gang_tables.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/mav_billboard.h"
#include "support/item_table_scope.h"
#include "support/sent_capture.h"
#include "text/game_setting.h"
#include "features/housing/zil_gameboardform.h"
#include "features/sea/mav_boat.h"
#include "features/sea/mav_boatmanager.h"
#include "features/housing/zil_homehandle.h"
#include "features/events/prize_hunter.h"
#include "features/sects/mav_casino.h"
#include "features/skills/zil_highlevelskill.h"
#include "windows/qo_textinputform.h"
#include "world/followers.h"
#include "world/battle_experience.h"
#include "world/own_marriage.h"
#include "world/own_status.h"
#include "world/own_points.h"
#include "world/qo_playermanager.h"
#include "world/role_companions.h"
#include "support/sender_session.h"

namespace qc::test {
namespace {

struct KindedNotes : MessageLogService {
    void AddNote(const ByteString& text, uint8_t kind) override {
        notes.push_back(text);
        kinds.push_back(kind);
    }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<ByteString> notes;
    std::vector<uint8_t> kinds;
};

struct AskedQuestions : QuestionService {
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        tags.push_back(tag);
        texts.push_back(text);
        last = std::move(onAnswer);
        return true;
    }
    std::vector<int32_t> tags;
    std::vector<ByteString> texts;
    Answer last;
};

// A service window that records its calls and can exist already.
struct FakeWindow {
    FakeWindow(std::string n, bool exists = false) : name(std::move(n)), present(exists) {
        NpcWindows().Register(name, {[this] { return present; },
                                     [this](const NpcWindowCall& c) {
                                         calls.push_back(c);
                                         present = true;
                                     }});
    }
    ~FakeWindow() { NpcWindows().Unregister(name); }
    std::string name;
    bool present;
    std::vector<NpcWindowCall> calls;
};

ByteString Bytes(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}
ByteString LE16Of(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
ByteString LE32Of(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF}); }

struct NpcServiceTest : SceneTest {
    NpcServiceTest() {
        MakeScene();
        SceneCtrl()->CurrentMapId = 1001;
        own = &MakeOwn(5000, 1001, 100, 100);
        role->CharacterId = 5000;
        own->SetBaseFigure(1);
        session.ServerClockValue = 1200;
        client.Context().messageLog.Set(&log);
        client.Context().questions.Set(&questions);
        // Bag 5 marks (kind 40), bag 3 items (kind 18), pills (kind 18) with names.
        for (uint16_t id : {51869, 51870, 64011, 64012, 64637, 64609, 64644, 64645, 50805, 53047, 51858, 53071}) items.Add(id, 40);
        for (uint16_t id : {40322, 40544, 40718, 40719, 50606, 58216, 33250, 44015}) items.Add(id, 18);
        const char* names[] = {"金丹", "木丹", "水丹", "火丹", "土丹"};
        for (uint16_t k = 0; k < 5; ++k) items.Add(static_cast<uint16_t>(37309 + k), 18, names[k]);
    }
    ~NpcServiceTest() override {
        client.Context().messageLog.Set(nullptr);
        client.Context().questions.Set(nullptr);
    }
    // Runs one effect of `kind` with its parameters; whether it still waits afterwards.
    bool Run(uint8_t kind, int32_t param, int32_t param2 = 0, TTouchRecord source = {TTouchRecord::MapObject, 1, 1, "npc"}) {
        SceneCtrl()->ClearEffects();
        TRud_Effect& e = SceneCtrl()->QueueEffect(source);
        e.Kind = kind;
        e.Param = param;
        e.Param2 = param2;
        SceneCtrl()->RunEffect();
        return SceneCtrl()->EffectCount == 1 && SceneCtrl()->EffectWaiting;
    }
    static TTouchRecord Npc(uint16_t kind) { return {TTouchRecord::Npc, 1, static_cast<int16_t>(kind), "npc"}; }
    void Give(uint16_t id, int32_t count = 1, uint8_t itemByte = 0) {
        for (int32_t i = 0; i < count; ++i) ASSERT_TRUE(role->AddItem(id, 0, itemByte, 0)) << id;
    }
    void Party(bool leader, int members = 1) {
        own->Group = std::make_shared<Tqo_Group>();
        own->Group->LeaderId = leader ? 5000 : 6000;
        own->IsGroupLeader = leader ? 1 : 0;
        for (int m = 0; m < members; ++m) own->Group->MemberIds.push_back(7000 + m);
    }
    std::vector<ByteString> Sent() { return capture.Drain(); }
    // The shown figure (11-18 and 138-145 are merchants).
    void Figure(uint8_t figure) {
        PlayerManager()->IndexOrAdd(5000);
        PlayerManager()->Find(5000)->ShownFigure = figure;
    }
    void Reset() {
        capture.Clear();
        log.notes.clear();
        log.kinds.clear();
    }

    Tqo_Man* own = nullptr;
    SenderSession session;
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commuteGlobal_{Commute(), &capture.comm};
    ScopedGlobal<StageSession*> sessionGlobal_{CurrentSession(), &session};
    ScopedGlobal<int32_t> chineseType_{ChineseType(), ChineseType()};
    KindedNotes log;
    AskedQuestions questions;
    ItemTableScope items{29400};
};

TEST(NpcServiceTables, JailMapsFeesOpponentsAndReservedServices) {
    struct Jail {
        int32_t sect, map;
    };
    for (const Jail& c : std::vector<Jail>{{10, 2446}, {21, 10333}, {36, 5102}, {17, -1}, {30, -1}, {52, -1},
                                           {55, -1}, {37, -1}, {38, 0}, {9, 0}, {56, 0}})
        EXPECT_EQ(JailMapOfSect(c.sect), c.map) << c.sect;
    struct Fee {
        int32_t level, fee;
    };
    // Level 0 pays the first fee, 1-9 the second, level n the entry n / 10 + 1; 110 and
    // above, past the table, pay its last one.
    for (const Fee& c : std::vector<Fee>{{0, 50000}, {1, 40000}, {9, 40000}, {25, 25000}, {100, 5000},
                                         {109, 5000}, {110, 5000}, {250, 5000}})
        EXPECT_EQ(ArtRecordFee(c.level), c.fee) << c.level;
    EXPECT_EQ(NpcBattleOpponent(59000), 57001);
    EXPECT_EQ(NpcBattleOpponent(59024), 57021);
    EXPECT_EQ(NpcBattleOpponent(59005), 0);
    EXPECT_EQ(NpcBattleOpponent(59009), 0);
    for (int s : {13, 14, 18, 19, 37, 39, 48, 51, 52, 58, 84, 86, 87, 88, 89}) EXPECT_TRUE(ServiceOpenToReserved(s)) << s;
    for (int s : {0, 1, 20, 38, 99, 100, 124}) EXPECT_FALSE(ServiceOpenToReserved(s)) << s;
}

TEST_F(NpcServiceTest, TheDispatchRefusesReservedCharactersMerchantsAndRowlessNumbers) {
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t param, param2;
        int32_t ownId;
        uint8_t figure;
        ByteString sent;  // empty: nothing
    };
    const std::vector<Case> cases = {
        {"a reserved character's 13 sends the billboard request", 19, 13, 0, 100, 1, Bytes({86, 9})},
        {"a reserved character's 20 does nothing", 19, 20, 0, 100, 1, {}},
        {"a reserved character's 1 does nothing", 19, 1, 0, 400, 1, {}},
        {"an ordinary character's 1 sends 86/1", 19, 1, 0, 5000, 1, Bytes({86, 1})},
        {"a merchant's 28 does nothing", 19, 28, 0, 5000, 12, {}},
        {"a merchant's 13 is served", 19, 13, 0, 5000, 140, Bytes({86, 9})},
        {"rowless 2", 19, 2, 0, 5000, 1, {}},
        {"rowless 231", 19, 231, 0, 5000, 1, {}},
        {"a number above 236", 19, 300, 0, 5000, 1, {}},
        {"kind 27: a reserved character's 2 sends the gang request", 27, 2, 7, 100, 1, Bytes({146, 1, 7})},
        {"kind 27: a reserved character's 1 does nothing", 27, 1, 0, 100, 1, {}},
        {"kind 27: a merchant's 39 does nothing", 27, 39, 2, 5000, 11, {}},
        {"kind 27: an unknown number", 27, 7, 1, 5000, 1, {}},
        {"kind 27: 48 with 3", 27, 48, 3, 5000, 1, Bytes({158, 85, 3})},
        {"kind 27: 48 with 8 does nothing", 27, 48, 8, 5000, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        role->CharacterId = c.ownId;
        Figure(c.figure);
        EXPECT_FALSE(Run(c.kind, c.param, c.param2)) << "finishes in the run";
        EXPECT_EQ(SceneCtrl()->EffectCount, 0);
        const std::vector<ByteString> sent = Sent();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], c.sent);
        }
    }
}

TEST_F(NpcServiceTest, OnlyTheServicesWhoseWindowClosesThemWait) {
    // 0 waits for the scene change; 37 for its shop; 99 and 100 for the lottery (not
    // installed here: they finish); kind 27's 12 for its cursor action.
    EXPECT_TRUE(Run(19, 0));
    ASSERT_EQ(Sent().size(), 1u) << "OrgBaseEnter";
    EXPECT_TRUE(RudEventPack()->WaitServer);
    {
        FakeWindow shop("TRud_ZoneStoreResForm");
        EXPECT_TRUE(Run(19, 37));
        ASSERT_EQ(shop.calls.size(), 1u);
        EXPECT_EQ(shop.calls[0].operation, "ShowModal");
    }
    EXPECT_FALSE(Run(19, 37)) << "no shop: nothing to wait for";
    // The test client's lottery opens its purchase window and its prize-claim window.
    EXPECT_TRUE(Run(19, 99));
    EXPECT_TRUE(Run(19, 100));
    // Both wait for an effect no later test runs: the prize-claim window would finish
    // the next test's effect when a draw closes it.
    FreeNumberLotteryWindows();
    Tqo_Cursor cursor;
    cursor.Services = &GameCursorServices();
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    EXPECT_TRUE(Run(27, 12, 30));
    EXPECT_EQ(GameCursor()->Counter, 30000) << "30 s of cursor action";
    EXPECT_EQ(GameCursor()->CursorNumber, 53);
    EXPECT_TRUE(SceneCtrl()->CursorTimerOn);
    At(now + 30000);
    SceneCtrl()->RunCursorTimer();
    EXPECT_EQ(SceneCtrl()->EffectCount, 1) << "still acting at 30,000 ms";
    At(now + 1);
    SceneCtrl()->RunCursorTimer();
    EXPECT_EQ(SceneCtrl()->EffectCount, 0) << "the end of the action finishes the effect";
    // Every other service finishes within its run (the campaign guide's talk, 47, opens
    // here as a recorded window).
    FakeWindow talk("TMav_NpcTalk");
    for (int32_t s : {1, 13, 14, 20, 41, 47, 57, 124, 128, 208, 216, 232}) EXPECT_FALSE(Run(19, s)) << s;
    EXPECT_EQ(talk.calls.size(), 1u);
    // Service 14 opened the ranking menu: a later opening would find it and stop.
    delete Mav_Billboard();
}

TEST_F(NpcServiceTest, AnExistingWindowIsReusedOrStopsTheService) {
    FakeWindow board("TMav_billboard");
    EXPECT_FALSE(Run(19, 18));
    ASSERT_EQ(board.calls.size(), 1u);
    EXPECT_EQ(board.calls[0].values, std::vector<int32_t>{2});
    EXPECT_FALSE(Run(19, 14)) << "the board exists: the service stops";
    EXPECT_EQ(board.calls.size(), 1u);

    FakeWindow machine("TMav_Laba");
    Give(58216);
    Run(19, 101);
    Run(19, 101);
    ASSERT_EQ(machine.calls.size(), 1u) << "an open slot machine is left as it is";
    EXPECT_EQ(machine.calls[0].values, std::vector<int32_t>{1});
}

TEST_F(NpcServiceTest, EdgeCasesOfTheRows) {
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t param, param2;
        std::function<void(NpcServiceTest&)> setUp;
        ByteString sent;        // empty: nothing
        ByteString note;        // empty: none
        uint8_t noteKind = 0;
        TTouchRecord source = {TTouchRecord::MapObject, 1, 1, "npc"};
    };
    const std::vector<Case> cases = {
        {"124 with mark 51869 at 3 notes the wait in kind 2", 19, 124, 0, [](NpcServiceTest& t) { t.Give(51869, 1, 3); },
         {}, "已开启过此战役,尚需等待 15分,方可在启动", 2},
        {"153 with 64012 is silent even with 64011", 19, 153, 0,
         [](NpcServiceTest& t) { t.Give(64011, 1, 2), t.Give(64012, 1, 1); }, {}, {}},
        {"126 on NPC 59005 sends 12a", 19, 126, 0, nullptr, Bytes({49, 12, 1}), {}, 0, Npc(59005)},
        {"126 on NPC 59013 sends 12d", 19, 126, 0, nullptr, Bytes({49, 12, 4}), {}, 0, Npc(59013)},
        {"128 on NPC 59005 sends nothing", 19, 128, 0, nullptr, {}, {}, 0, Npc(59005)},
        {"222 with mark 64637 sends at once, even in a party", 19, 222, 0,
         [](NpcServiceTest& t) { t.Give(64637, 1, 1), t.Party(false); }, Bytes({49, 182, 1}), {}},
        {"222 in a party without the mark", 19, 222, 0, [](NpcServiceTest& t) { t.Party(true); }, {}, "不可组队"},
        {"232 without a gang", 19, 232, 0, [](NpcServiceTest& t) { OwnRole()->Attr43 = 50000000; }, {}, "没有组织不能使用"},
        {"232 short of experience", 19, 232, 0, nullptr, {}, "实战经验不足"},
        {"25 with 40322 in bag 3", 19, 25, 0, [](NpcServiceTest& t) { t.Give(40322); }, Bytes({133}), {}},
        {"25 without it", 19, 25, 0, nullptr, {}, "您的身上没有字花"},
        {"130 with 210 skill points and the point cap", 19, 130, 0,
         [](NpcServiceTest&) { OwnRole()->SpecialSkillPoints = {0, 50, 50, 50, 50, 10}, OwnPoints().PointCap = 1; }, {},
         {}},
        {"130 with 210 skill points and no point cap (the cap left off again)", 19, 130, 0,
         [](NpcServiceTest&) { OwnRole()->SpecialSkillPoints = {0, 50, 50, 50, 50, 10}, OwnPoints().PointCap = 0; }, {},
         "无剩余绝技点数"},
        {"23 without an active mercenary", 19, 23, 0, [](NpcServiceTest&) { OwnCompanions() = RoleCompanions{}; }, {},
         "目前无佣兵跟随,无法使用此指令"},
        {"23 with an active mercenary asks for it", 19, 23, 0,
         [](NpcServiceTest&) {
             OwnCompanions() = RoleCompanions{};
             OwnCompanions().ActiveMercenary = 2;
             OwnCompanions().Mercenaries[2].Id = 7;
             OwnCompanions().Mercenaries[2].InUse = 1;
         },
         Bytes({151, 2}), {}},
        {"kind 27: 1 with all four mercenary places in use", 27, 1, 0,
         [](NpcServiceTest&) {
             OwnCompanions() = RoleCompanions{};
             for (int p = 1; p <= 4; ++p) OwnCompanions().Mercenaries[static_cast<size_t>(p)].InUse = 1;
         },
         {}, "你目前拥有的佣兵人数已达最大数量,无法再雇用佣兵!"},
        {"212 with money and the mark", 19, 212, 0, [](NpcServiceTest& t) { OwnRole()->Money = 5000, t.Give(64609, 1, 1); },
         {}, "您已经报名过了。"},
        {"212 with money", 19, 212, 0, [](NpcServiceTest& t) { OwnRole()->Money = 5000; }, Bytes({49, 173}), {}},
        {"217 with a full party of seven and no event item", 19, 217, 0,
         [](NpcServiceTest& t) { t.Party(true, 6); }, {}, "你身上没有此活动物品"},
        {"217 with six", 19, 217, 0, [](NpcServiceTest& t) { t.Party(true, 5); }, {}, "组队人数未满七人"},
        {"217 not online", 19, 217, 0, [](NpcServiceTest& t) { t.session.ServerClockValue = 575; }, {}, "上线时数不足"},
        {"226 as a player with a cooldown mark", 19, 226, 0, [](NpcServiceTest& t) { t.Give(64645, 1, 1); }, {},
         "玩家条件不符。"},
        {"127 not online", 19, 127, 0, [](NpcServiceTest& t) { t.session.ServerClockValue = 1199; }, {},
         "上线时数,需大于25小时才能开启此战役"},
        {"86 as a member who does not lead", 19, 86, 0, [](NpcServiceTest& t) { t.Party(false); }, {}, "你不是队长"},
        {"86 as the leader", 19, 86, 0, [](NpcServiceTest& t) { t.Party(true); }, Bytes({155, 11}), {}},
        {"86 on the simplified display does nothing", 19, 86, 0,
         [](NpcServiceTest& t) { t.Party(true), ChineseType() = 0; }, {}, {}},
        {"87 alone", 19, 87, 0, nullptr, {}, "你尚未组队无法取消报名"},
        {"57 without the manual", 19, 57, 0, nullptr, {}, "身上无武功手札"},
        {"156 off map 17011 opens nothing", 19, 156, 0, nullptr, {}, {}},
        {"kind 27: 39 with 1 finishes without a word", 27, 39, 1, nullptr, {}, {}},
        {"kind 27: 52 with 2 and 300,000", 27, 52, 2, [](NpcServiceTest& t) { t.Give(33250), OwnRole()->Money = 300000; }, {},
         "金钱不足"},
        {"kind 27: 52 with 1 and 300,000", 27, 52, 1, [](NpcServiceTest& t) { t.Give(33250), OwnRole()->Money = 300000; },
         Bytes({49, 193, 1}), {}},
        {"kind 27: 52 without the box", 27, 52, 1, nullptr, {}, "身上无聚宝盒"},
        {"kind 27: 33 with 1 sends the tool request", 27, 33, 1, nullptr, Bytes({163, 18, 0x7F, 0xE3, 0, 0, 200, 1}), {}},
        {"kind 27: 33 with 6", 27, 33, 6, nullptr, Bytes({163, 18, 0x7F, 0xE3, 0, 0, 200, 32}), {}},
        {"kind 27: 33 with 9 sends it empty", 27, 33, 9, nullptr, Bytes({163, 18}), {}},
        {"kind 27: 49 with 1", 27, 49, 1, nullptr,
         Bytes({49, 174, 3, 0x88, 0x13, 0, 0, 0x58, 0x02, 0, 0, 1, 0}), {}},
        {"kind 27: 10 with 2", 27, 10, 2, nullptr, Bytes({155, 8, 2, 0, 0, 0}), {}},
        {"kind 27: 4 without a gang", 27, 4, 5, nullptr, {}, "你不是组织成员"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role->ClearBags();
        role->Money = 0;
        role->Attr43 = 0;
        own->Group.reset();
        own->IsGroupLeader = 0;
        session.ServerClockValue = 1200;
        ChineseType() = 1;
        Reset();
        if (c.setUp) c.setUp(*this);
        EXPECT_FALSE(Run(c.kind, c.param, c.param2, c.source));
        const std::vector<ByteString> sent = Sent();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], c.sent);
        }
        if (c.note.empty()) {
            EXPECT_TRUE(log.notes.empty());
        } else {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
            EXPECT_EQ(log.kinds, std::vector<uint8_t>{c.noteKind});
        }
    }
}

TEST_F(NpcServiceTest, CampaignAndNpcBattlesSendTheActionRequest) {
    role->Money = 0;
    Run(19, 134);
    std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    const ByteString& m = sent[0];
    ASSERT_GE(m.size(), 22u);
    EXPECT_EQ(m.substr(0, 11), Bytes({48, 0, 0, 0, 0, 1, 1, 0, 14, 0, 0})) << "target 0, flags, battle kind 14";
    EXPECT_EQ(m.substr(11, 4), Bytes({0x28, 0xCD, 0x05, 0x00})) << "opponent 380,200";
    EXPECT_EQ(m.substr(19, 4), Bytes({0, 0, 0, 0}));

    Run(19, 128, 0, Npc(59024));
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][8], 3) << "battle kind 3";
    EXPECT_EQ(sent[0].substr(11, 4), Bytes({0xBD, 0xDE, 0, 0})) << "opponent 57,021";
}

// The campaign guide follows the battle's campaign state: a running campaign asks to join
// (talk 3); without one the pass 53071 enters the campaign map, else talk 4 tells of the
// battlefield; any other state does nothing.
TEST_F(NpcServiceTest, TheCampaignGuideFollowsTheCampaignState) {
    struct Campaign : SiegeEntryLinks {
        int32_t state = 0;
        std::vector<bool> entered;
        void EnterCampaign(bool watch) override { entered.push_back(watch); }
        int32_t CampaignState() override { return state; }
    } battle;
    ScopedLinks<SiegeEntryLinks> scope(SiegeEntrySlot(), battle);
    FakeWindow talk("TMav_NpcTalk");
    for (const int32_t state : {1, 0, 2}) {
        battle.state = state;
        talk.present = false;
        EXPECT_FALSE(Run(19, 47));
    }
    ASSERT_EQ(talk.calls.size(), 2u);
    EXPECT_EQ(talk.calls[0].values, std::vector<int32_t>{3});
    EXPECT_EQ(talk.calls[1].values, std::vector<int32_t>{4});
    Give(53071);
    battle.state = 0;
    Run(19, 47);
    EXPECT_EQ(battle.entered, std::vector<bool>{false});
    EXPECT_EQ(talk.calls.size(), 2u);
    talk.present = true;  // an open talk window ends the service at once
    battle.state = 1;
    Run(19, 47);
    EXPECT_EQ(talk.calls.size(), 2u);
}

TEST_F(NpcServiceTest, MarriageAsksTheBetrayalQuestionOnlyWithoutExactlyOneToken) {
    role->SetFactionId(23);
    struct Case {
        int32_t tokens;
        bool asked;
    };
    for (const Case& c : std::vector<Case>{{0, true}, {1, false}, {2, true}}) {
        SCOPED_TRACE(c.tokens);
        role->ClearBags();
        questions.texts.clear();
        Reset();
        Give(50606, c.tokens);
        Run(19, 20);
        ASSERT_EQ(questions.texts.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(questions.texts[0], ByteString("贵门派结婚会触发叛派，确定要结婚吗？"));
            EXPECT_TRUE(log.notes.empty()) << "the pick starts only on OK";
            questions.last(true, 1);
        }
        EXPECT_EQ(log.notes, std::vector<ByteString>{"请慎重点选你的结婚对象"});
    }
    role->Attr67 = 77;
    Reset();
    Run(19, 20);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"你已婚"});
}

TEST_F(NpcServiceTest, QuestItemsAreRemovedFromBagThreeAndEveryUsedPlaceOfBagFive) {
    Give(40544);
    Give(40719);
    Give(40718);
    Give(50805);
    Give(53047);
    // A hole in bag 5 before its last item: the count alone would stop short of it.
    role->DeleteEntryAt(5, 0);
    Give(51858, 1, 1);
    ASSERT_EQ(role->Bags[4].Count, 2);
    Run(19, 41);
    EXPECT_EQ(role->CountItem(40544) + role->CountItem(40718) + role->CountItem(53047), 0);
    EXPECT_EQ(role->CountItem(40719), 1) << "outside the ranges";
    EXPECT_EQ(role->CountItem(51858), 1);
}

TEST_F(NpcServiceTest, ThePillPopupListsThePillsNotCarriedAndKeepsTheLastCarried) {
    struct Popups : NpcListPopupLinks {
        std::vector<NpcListPopup> shown;
        void Show(const NpcListPopup& p) override { shown.push_back(p); }
    } popups;
    NpcWindows().RegisterListPopup(&popups);
    std::vector<NpcListPopup>& shown = popups.shown;
    FakeWindow form("TMav_Form");
    Give(37309);
    Give(37311);
    Run(19, 216);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, ByteString("选择要转换的五行内丹"));
    EXPECT_EQ(shown[0].lines, (std::vector<ByteString>{"木丹", "火丹", "土丹"}));
    EXPECT_EQ(shown[0].choice, "OnPillConvertChoice");
    EXPECT_EQ(shown[0].mode, 1);
    ASSERT_EQ(form.calls.size(), 1u);
    EXPECT_EQ(form.calls[0].values, std::vector<int32_t>{3});

    // Kind 27's 33 with 3 shows the 27 tool groups and sends nothing.
    shown.clear();
    Run(27, 33, 3);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lines.size(), 27u);
    EXPECT_EQ(shown[0].lines.front(), ByteString("进阶渔夫工具组"));
    EXPECT_EQ(shown[0].lines.back(), ByteString("进阶星系伐木工具组"));
    EXPECT_TRUE(Sent().empty());
    NpcWindows().RegisterListPopup(nullptr);
}

TEST_F(NpcServiceTest, AWarEffectAgainstANamedOpponentAsksForAnNpcBattleWithItsPortraitSides) {
    std::string limits(52, '\0');
    limits[16] = 1;
    limits[26] = 7;
    Write("rol\\Lim.mrg", {{"2001", limits}});
    SceneCtrl()->SceneMode = 1;
    SceneCtrl()->ClearEffects();
    TRud_Effect& e = SceneCtrl()->QueueEffect(Npc(2001));
    e.Kind = 2;
    e.EventIndex = 4;
    e.EffectIndex = 9;
    e.War.OpponentId = 2001;
    SceneCtrl()->RunEffect();
    EXPECT_TRUE(SceneCtrl()->EffectWaiting) << "the battle's start ends the effect";
    EXPECT_TRUE(SceneCtrl()->BattlePending);
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 111) << "the effect reported first";
    const ByteString& m = sent[1];
    ASSERT_EQ(static_cast<uint8_t>(m[0]), 48);
    // Request kind 1, option A 1, option B 0, place kind 3, the portrait's sides 1 and 3,
    // the opponent as the place value; the effect index in the last word.
    EXPECT_EQ(m.substr(5, 6), Bytes({1, 1, 0, 3, 1, 3}));
    EXPECT_EQ(m.substr(11, 4), Bytes({0xD1, 0x07, 0, 0}));
    EXPECT_EQ(m.substr(19, 4), Bytes({0, 0, 9, 0}));
    EXPECT_TRUE(LastNpcBattleRequest().NpcBattle);
    EXPECT_TRUE(LastNpcBattleRequest().PortraitsRead);
    EXPECT_EQ(LastNpcBattleRequest().Portraits[1][0], 7);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// Service 202 lists the lodged spirits (list kind 35) only when a slot holds one; a spirit
// with the player or an empty slot leaves the note.
TEST_F(NpcServiceTest, RecallingASpiritNeedsALodgedOne) {
    FakeWindow form("TMav_Form");
    auto& spirits = client.Context().WeaponRecords().Foster;
    spirits = {};
    spirits[1].Kind = 3;
    Run(19, 202);
    EXPECT_TRUE(form.calls.empty());
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0], ByteString("没有寄祀的守护神"));
    Reset();
    spirits[1].EndTime = 45000.5;
    Run(19, 202);
    EXPECT_TRUE(log.notes.empty());
    ASSERT_EQ(form.calls.size(), 1u);
    EXPECT_EQ(form.calls[0].operation, "BuildListPopup");
    EXPECT_EQ(form.calls[0].values, std::vector<int32_t>{35});
    spirits = {};
}

// The sea headquarters' guard (kind 27, 44 with 1) and its service (132) serve only the
// gang that the holder list names for place 9; no holder is no gang's, a gangless
// character's neither.
TEST_F(NpcServiceTest, TheSeaHeadquartersServesOnlyItsHoldersGang) {
    ScopedGlobal<bool> noSiege{StoredValues().SiegeRunning, false};
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    struct Row {
        int16_t holder;
        uint16_t own;
        bool served;
    };
    const Row rows[] = {{0, 0, false}, {7, 8, false}, {7, 0, false}, {7, 7, true}};
    for (const Row& row : rows) {
        orgs.OrgRanking[9] = row.holder;
        role->SetOrgId(row.own);
        Reset();
        Run(27, 44, 1);
        EXPECT_EQ(Sent(), row.served ? std::vector<ByteString>{Bytes({158, 70})} : std::vector<ByteString>{})
            << row.holder << " / " << row.own;
        Run(19, 132);
        const std::vector<ByteString> refused(row.served ? 0 : 2, ByteString("你不是海上总坛组织人员"));
        EXPECT_EQ(log.notes, refused) << row.holder << " / " << row.own;
    }
    orgs.OrgRanking[9] = 7;
    EXPECT_EQ(HeadquartersOwner(9), 7);
    EXPECT_EQ(HeadquartersOwner(10), 0);
    EXPECT_EQ(HeadquartersOwner(0), 0);
}


// What the services read arrives through the client's own server records: the literacy
// level of the study record (104, skill 55555) prices the martial-art record, and the
// pet's away records (183/40, 183/41) keep the pet services from a pet that is out.
TEST_F(NpcServiceTest, TheServersRecordsFeedTheLiteracyFeeAndThePetsAbsence) {
    auto send = [&](uint8_t code, const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    };
    const auto u16 = [](int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); };
    const auto i32 = [](int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF}); };
    items.Add(40787, 18);
    Give(40787);
    role->Money = 100000;
    struct Fee {
        int level;
        const char* question;
    };
    for (const Fee& f : std::vector<Fee>{{0, "记录武功要花银两50000，要记录吗？"},
                                         {9, "记录武功要花银两40000，要记录吗？"},
                                         {25, "记录武功要花银两25000，要记录吗？"}}) {
        send(104, u16(55555) + u16(f.level) + i32(0) + u16(0) + u16(0));
        questions.texts.clear();
        Run(19, 57);
        EXPECT_EQ(questions.texts, std::vector<ByteString>{f.question}) << f.level;
    }

    own->Pet = std::make_unique<Tzv_Pet>(own);
    role->ActivePet = 1;
    role->PetPlaces[1].InUse = 1;
    struct PetCase {
        uint8_t sub;  // 40 away, 41 back
        int32_t service;
        const char* note;
    };
    const std::vector<PetCase> cases = {
        {40, 45, "目前Q宝外出,无法治疗"},
        {40, 46, "目前Q宝外出,无法休息"},
        {40, 79, "Q宝外出或修行去,无法使用此指令"},
        {41, 45, nullptr},  // back: the cure goes out
    };
    for (const PetCase& c : cases) {
        SCOPED_TRACE(c.service);
        send(183, Bytes({c.sub}) + i32(5000) + u16(1));
        Reset();
        Run(19, c.service);
        if (c.note != nullptr) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
            EXPECT_TRUE(Sent().empty());
        } else {
            EXPECT_TRUE(log.notes.empty());
            EXPECT_EQ(Sent().size(), 1u);
        }
    }
    EXPECT_EQ(own->Pet->Returning, 1);
}

// The windows the services ask for by name are the client's own: the game-table lobby
// that the server opens (184/32) refuses the shipyard, the house game board opens, the
// express service sets the logistics mode, and the headquarters bid asks its price only
// of a gang's leader (the founding record 79).
TEST_F(NpcServiceTest, TheServicesReachTheLobbyTheGameBoardTheExpressModeAndTheGangBid) {
    auto send = [&](uint8_t code, const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    };
    const auto i32 = [](int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF}); };

    EXPECT_FALSE(NpcWindows().Exists("TMav_Casino"));
    send(184, Bytes({32, 0}));
    ASSERT_TRUE(NpcWindows().Exists("TMav_Casino"));
    Reset();
    Run(19, 63);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"请先离开娱乐场"});
    delete Casino();

    Run(19, 209);
    ASSERT_TRUE(NpcWindows().Exists("Tzil_Game_BoardForm"));
    EXPECT_TRUE(GameBoardForm()->Visible);
    delete GameBoardForm();

    // The express service asks for the authorised names and sets the logistics mode.
    Reset();
    Run(27, 36, 3);
    EXPECT_EQ(Sent(), std::vector<ByteString>{Bytes({158, 47})});
    ASSERT_NE(HighLevelSkill(), nullptr);
    EXPECT_EQ(HighLevelSkill()->ExpressAuthMode, 2);

    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    Reset();
    Run(27, 3, 4);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"非帮主"});
    EXPECT_FALSE(prompt.Visible);
    // The own character founds gang 40 and leads it.
    send(79, i32(5000) + Bytes({40, 0}) + "gang");
    ASSERT_EQ(role->GetOrgId(), 40);
    Reset();
    Run(27, 3, 4);
    EXPECT_TRUE(log.notes.empty());
    ASSERT_TRUE(prompt.Visible);
    EXPECT_EQ(prompt.Caption, "请输入要竞标的价钱");
    prompt.TextEditor->Text = "1000";
    prompt.Ok();
    EXPECT_EQ(Sent(), std::vector<ByteString>{Bytes({146, 2, 4}) + i32(1000) + i32(0)});
    // The member's bid request (service 4) names its headquarters for the later price.
    Run(27, 4, 6);
    EXPECT_EQ(orgs.OrgRanking[0], 6);
}


// The ship services ask the ship the own character set sail in (186/30): its work area, the
// rain box, is laid around it and the rain begins there, once while it rains; a ship in
// state 7 takes none of them.
TEST_F(NpcServiceTest, TheShipServicesFollowTheShipTheServerSetSail) {
    const auto i32 = [](int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF}); };
    own->PlaceAt(3000, 2000, 4);
    client.Context().Messages().Dispatch(client.Context(), 186, Bytes({30}) + i32(5000) + Bytes({1, 1, 'S'}));
    ASSERT_NE(BoatManager(), nullptr);
    ASSERT_NE(BoatManager()->OwnShip, nullptr);
    Reset();
    Run(19, 59);
    EXPECT_EQ(Sent().size(), 1u);
    Run(19, 61);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(BoatManager()->Raining);
    EXPECT_EQ(BoatManager()->RainBox.Left, 2000);
    EXPECT_EQ(BoatManager()->RainBox.Bottom, 3000);
    EXPECT_EQ(BoatManager()->Rain().Count(), 15);
    Run(19, 61);
    EXPECT_TRUE(Sent().empty()) << "the work area is laid once while it rains";
    // The ship sails out of the box: the rain stops, and the event lays the area anew there.
    TMav_Boat& ship = *BoatManager()->OwnShip;
    ship.X = ship.PreciseX = ship.DestX = 4000;
    ship.VelocityX = 100;
    ship.State = TMav_Boat::kMoving;
    ship.LastMoveTime = 0;
    ship.Run(700000);
    ASSERT_FALSE(BoatManager()->Raining);
    Run(19, 61);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(BoatManager()->Raining);
    EXPECT_EQ(BoatManager()->RainBox.Left, ship.X - 1000);
    // No record of the client's sets state 7; the ship's own byte holds it.
    BoatManager()->OwnShip->State = 7;
    for (int32_t service : {59, 60}) {
        Run(19, service);
        EXPECT_TRUE(Sent().empty()) << service;
    }
}


// The ancient-weapon service matches the worn weapon against the attribute weapons the
// server gave the own character (50/105) and names the matching one.
TEST_F(NpcServiceTest, TheAncientWeaponServiceNamesTheWornWeaponTheServerRecorded) {
    ByteString record = Bytes({0x34, 0x12}) + Bytes({0x88, 0x13, 0, 0}) + Bytes({0xC9, 0x32});
    record.resize(25, '\0');
    client.Context().Messages().Dispatch(client.Context(), 50, Bytes({105}) + record);
    struct Case {
        int16_t item, variant;
        bool named;
    };
    for (const Case& c : std::vector<Case>{{13001, 0x1234, true}, {13001, 0x1235, false}, {13002, 0x1234, false}}) {
        role->EquipSlots[6].ItemId = c.item;
        role->EquipSlots[6].Variant = c.variant;
        Reset();
        Run(19, 183);
        EXPECT_EQ(Sent(), c.named ? std::vector<ByteString>{Bytes({49, 117, 0x34, 0x12})} : std::vector<ByteString>{})
            << c.item << " " << c.variant;
        EXPECT_EQ(log.notes, c.named ? std::vector<ByteString>{} : std::vector<ByteString>{"请先装备上古武器"});
    }
}


// Leaving a house (service 58) jumps to the door of its plot on the village map, from the
// plots the server listed (188/16); a party member stays.
TEST_F(NpcServiceTest, LeavingAHouseJumpsToTheDoorOfItsPlot) {
    Tzil_homeHandle handle;
    ScopedGlobal<Tzil_homeHandle*> handleGlobal{HomeHandle(), &handle};
    ByteString plot = Bytes({0xF4, 0x01, 0, 0, 0, 0, 0, 0, 2, 3});  // owner 500, plot 2, kind 3
    plot.append(20, '\0');
    client.Context().Messages().Dispatch(client.Context(), 188, Bytes({16, 0x08, 0x52}) + plot);
    SceneCtrl()->CurrentMapId = 23003;
    own->SetMapId(23003);
    Party(true);
    Reset();
    Run(19, 58);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(SceneCtrl()->ChangeScenePending);
    own->Group.reset();
    own->IsGroupLeader = 0;
    Run(19, 58);
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Bytes({36, 5, 2}));
    ASSERT_EQ(sent[1][0], '\x08');
    // Map 21000, the door of plot 2 at (960, 311).
    EXPECT_NE(sent[1].find(Bytes({0x08, 0x52, 0xC0, 0x03, 0x37, 0x01})), ByteString::npos);
    EXPECT_TRUE(SceneCtrl()->ChangeScenePending);
}

// The owl, the treatment, the prestige reward and the fifth slot machine read the values
// the server's records set: the commerce level (189/33), the channel opening (188/63),
// the internal art placed (110), attribute 61 (123) and the slot-machine flag (189/62).
TEST_F(NpcServiceTest, TheOwlTreatmentPrestigeAndSlotServicesReadTheServersValues) {
    // The values the records set outlive the test's client: they come back afterwards.
    ScopedGlobal<uint16_t> commerce{OwnPoints().CommerceLevel, uint16_t{0}};
    ScopedGlobal<uint8_t> channels{OwnStatus().ChannelOpened, uint8_t{0}};
    ScopedGlobal<uint8_t> slotFlag{StoredValues().SlotMachineFlag, uint8_t{0}};
    ScopedGlobal<uint8_t> blocks{BattleExperienceBlocks(), uint8_t{0}};
    auto send = [&](uint8_t code, const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), code, payload); };
    auto attribute = [&](uint8_t number, uint32_t value) { send(123, Bytes({number, 1}) + LE32Of(static_cast<int32_t>(value))); };
    struct Step {
        const char* what;
        std::function<void()> before;
        int32_t service;
        const char* note;  // nullptr: the request goes out
        ByteString request;
    };
    Figure(11);
    const std::vector<Step> owl = {
        {"level 0", [] {}, 114, "等级过低 无法购买枭", {}},
        {"level 75", [&] { send(189, Bytes({33}) + LE16Of(75) + LE32Of(0)); }, 114, "等级过低 无法购买枭", {}},
        {"level 76", [&] { send(189, Bytes({33}) + LE16Of(76) + LE32Of(0)); }, 114, nullptr, Bytes({158, 50})},
        {"300 carried", [&] { for (int k = 0; k < 300; ++k) Give(40322); }, 114, "空间或负重不足", {}},
    };
    for (const Step& c : owl) {
        SCOPED_TRACE(c.what);
        c.before();
        Reset();
        Run(19, c.service);
        EXPECT_EQ(log.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        EXPECT_EQ(Sent(), c.note ? std::vector<ByteString>{} : std::vector<ByteString>{c.request});
    }

    Figure(1);
    attribute(43, 20000000);
    attribute(61, 500);
    attribute(68, 500);
    for (uint16_t skill : {8006, 8008, 8013, 8014}) role->Skills[skill - 8001].Level = 120;
    const std::vector<Step> treatment = {
        {"internal art 3004 placed", [&] { send(110, Bytes({5}) + LE16Of(3004)); }, 118, "勾选影响精气神的内功,无法舒精活脉", {}},
        {"art 4032 in another place", [&] { send(110, Bytes({5}) + LE16Of(0)), send(110, Bytes({4}) + LE16Of(4032)); }, 118, nullptr, Bytes({158, 56})},
        {"channels opened", [&] { send(188, Bytes({63}) + LE32Of(5000)); }, 118, "你已经是舒精活脉状态 还来找我做什么", {}},
        {"prestige 1", [&] { attribute(61, 1); }, 203, "声望值太低..", {}},
        {"prestige 2", [&] { attribute(61, 2); }, 203, nullptr, Bytes({49, 150})},
    };
    for (const Step& c : treatment) {
        SCOPED_TRACE(c.what);
        c.before();
        Reset();
        Run(19, c.service);
        EXPECT_EQ(log.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        EXPECT_EQ(Sent(), c.note ? std::vector<ByteString>{} : std::vector<ByteString>{c.request});
    }

    // The contest of service 222 counts the whole combat experience, with the blocks of
    // 2,000,000,000 the server's event record 50/121 gives.
    attribute(43, 0);
    role->Money = 50000;
    session.ServerClockValue = 1200;
    Reset();
    Run(19, 222);
    EXPECT_EQ(log.notes, std::vector<ByteString>{ByteString(EntryConditionNotes[1])});
    send(50, Bytes({121, 1}));
    Reset();
    Run(19, 222);
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(Sent(), std::vector<ByteString>{Bytes({49, 182, 1})});

    // The flag the server set would close the machine at its lever: the service clears it.
    FakeWindow laba("TMav_Laba");
    send(189, Bytes({62, 1}));
    ASSERT_EQ(StoredValues().SlotMachineFlag, 1);
    Reset();
    Run(19, 207);
    EXPECT_EQ(StoredValues().SlotMachineFlag, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{Bytes({49, 169})});
    ASSERT_EQ(laba.calls.size(), 1u);
}

// Married by the spouse's name alone (174/14), the divorce service asks, and on OK asks
// the server about the spouse (138/11) only while that name is among the listed players.
TEST_F(NpcServiceTest, TheDivorceServiceFollowsTheSpousesNameTheServerGave) {
    ScopedGlobal<ByteString> spouseName{OwnMarriage().SpouseName, ByteString()};
    Reset();
    Run(19, 21);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"你不是已婚者"});
    client.Context().Messages().Dispatch(client.Context(), 174, Bytes({14}) + "Lin");
    Reset();
    Run(19, 20);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"你已婚"});
    Reset();
    Run(19, 21);
    ASSERT_EQ(questions.texts, std::vector<ByteString>{"你确定要离婚吗？"});
    questions.last(true, 0);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"此人目前不在线上"});
    EXPECT_TRUE(Sent().empty());
    PlayerManager()->GetPlayer(PlayerManager()->IndexOrAdd(6100))->Name = "LIN";
    Reset();
    questions.last(true, 0);
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(Sent(), std::vector<ByteString>{Bytes({138, 11}) + LE32Of(6100)});
    Reset();
    questions.last(false, 0);
    EXPECT_TRUE(Sent().empty());
}

// The shark race takes only a fed shark: the satiety of the server's shark record (172/14,
// byte 25) and of its satiety update (172/16) must be above 10.
TEST_F(NpcServiceTest, TheSharkRaceTakesOnlyASharkFedAboveTen) {
    std::array<uint8_t, 74>* kept = SharkRecord().Get().PetShark();
    ASSERT_NE(kept, nullptr);
    ScopedGlobal<std::array<uint8_t, 74>> record{*kept, std::array<uint8_t, 74>{}};
    FakeWindow menu("TLix_SharkRaceMenu");
    ByteString shark(74, '\0');
    shark[17] = 7;   // the shark's id
    shark[25] = 10;  // its satiety
    client.Context().Messages().Dispatch(client.Context(), 172, Bytes({14}) + shark);
    Reset();
    Run(19, 148);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"饱食度不足，无法参与比赛..."});
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(menu.calls.empty());
    client.Context().Messages().Dispatch(client.Context(), 172, Bytes({16, 11}));
    Reset();
    Run(19, 148);
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(Sent(), std::vector<ByteString>{Bytes({159, 19})});
    EXPECT_EQ(menu.calls.size(), 1u);
}

// The marriage and player-view services leave a pick on the cursor; the player's click
// takes the character under the mouse: another listed character gets the proposal (20),
// the wedding invitation (36) or the server's view of it (219); a click on nothing or on
// the own avatar does nothing.
TEST_F(NpcServiceTest, ThePicksOfTheMarriageAndViewServicesTakeTheCharacterUnderTheMouse) {
    Tqo_Cursor cursor;
    cursor.Services = &GameCursorServices();
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    Tqo_MenuHandler menus;
    ScopedGlobal<Tqo_MenuHandler*> menuGlobal{MenuHandler(), &menus};
    MapCtrl()->CameraLeft = 0;
    MapCtrl()->CameraTop = 0;
    ManManager()->GetMan(ManManager()->AddMan(6100))->PlaceAt(300, 300, 4);
    PlayerManager()->IndexOrAdd(6100);
    role->Money = 20000;
    struct Case {
        int32_t service;
        int32_t mouseX;  // the mouse stands 20 pixels above the foot point
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const std::vector<Case> cases = {
        {20, 300, {Bytes({138, 6}) + LE32Of(6100)}, {"讯息已送出等待回应"}},
        {20, 500, {}, {}},
        {20, 100, {}, {}},  // the own avatar
        {36, 300, {Bytes({138, 14}) + LE32Of(6100)}, {}},
        {219, 300, {Bytes({49, 179, 1}) + LE32Of(6100)}, {}},
        {219, 100, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.service) + " at " + std::to_string(c.mouseX));
        Run(19, c.service);
        ASSERT_TRUE(cursor.PickArmed);
        EXPECT_EQ(cursor.CursorNumber, 6);
        Reset();
        menus.MouseX = c.mouseX;
        menus.MouseY = c.mouseX == 100 ? 80 : 280;
        cursor.PickArmed = false;
        cursor.PickClick(menus.MouseX, menus.MouseY);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(log.notes, c.notes);
    }
}

// The bounty services (15 post a bounty, 16 take a licence) make the hunter and finish at
// once: the target's name in the shared prompt, the amount in the hunter's own, the money
// deciding; the licence checks the PK value before the bag, and its answer frees the hunter.
TEST_F(NpcServiceTest, TheBountyServicesAskTheTargetAndAmountAndCheckTheLicence) {
    items.Add(40147, 18, "licence");
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    const auto type = [](Tqo_TextInputForm& form, const ByteString& text) {
        form.TextEditor->SetText(text);
        form.Ok();
    };
    role->Money = 500;
    Reset();
    EXPECT_FALSE(Run(19, 15));
    ASSERT_NE(PrizeHunterHandle(), nullptr);
    EXPECT_EQ(prompt.Caption, "请输入悬赏对象姓名");
    prompt.Cancel();  // nothing more is asked
    EXPECT_FALSE(PrizeHunterHandle()->AmountPrompt->Visible);
    struct Case {
        const char* amount;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {"500", {Bytes({100, 3}) + "Foe" + LE32Of(500)}, {}},
        {"501", {}, {"您的钱不够喔"}},
        {"0", {Bytes({100, 3}) + "Foe" + LE32Of(0)}, {}},
        // No number typed answers -1, which would post a bounty of FF FF FF FF.
        {"", {}, {"请输入正确数字"}},
    };
    for (const Case& c : cases) {
        Reset();
        EXPECT_FALSE(Run(19, 15));
        type(prompt, "Foe");
        Tqo_TextInputForm& amount = *PrizeHunterHandle()->AmountPrompt;
        EXPECT_EQ(amount.Caption, "请输入悬赏金额") << c.amount;
        type(amount, c.amount);
        EXPECT_EQ(Sent(), c.sent) << c.amount;
        EXPECT_EQ(log.notes, c.notes) << c.amount;
    }
    Reset();
    Run(19, 16);
    EXPECT_EQ(Sent(), std::vector<ByteString>{Bytes({101})});
    client.Context().Messages().Dispatch(client.Context(), 116, Bytes({1}));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"您已成功领取赏金猎人执照"});
    EXPECT_EQ(PrizeHunterHandle(), nullptr);
    EXPECT_EQ(role->CountItem(40147), 1);
    // With the licence in the bag: a PK value of 1 is named first, then the licence.
    role->Attr56 = 1;
    Reset();
    Run(19, 16);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"您的PK值需为零"});
    role->Attr56 = 0;
    Reset();
    Run(19, 16);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"您身上已经有赏金猎人执照了"});
    EXPECT_TRUE(Sent().empty());
    DestroyPrizeHunter();
}

}  // namespace
}  // namespace qc::test
