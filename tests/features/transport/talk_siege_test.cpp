#include <gtest/gtest.h>

#include <cstring>

#include "core/client_context.h"
#include "core/siege_entry_link.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/sprite/composer_fixture.h"
#include "engine/tables/npc_table.h"
#include "platform/surface.h"
#include "features/economy/rud_store.h"
#include "features/transport/mav_npctalk.h"
#include "features/transport/mav_orgfightday.h"
#include "net/qo_comm.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_objects.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "support/note_recorder.h"
#include "world/followers.h"
#include "world/hunters.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

using test::B;
using test::U16;

using TalkTestLog = test::NoteRecorder;

struct TalkFixture : ::testing::Test {
    TalkFixture() {
        client.Context().messageLog.Set(&log);
        SetTickNow(50000);
    }
    ~TalkFixture() override {
        if (NpcTalk()) NpcTalk()->CloseTalk();
        if (SetOrgFightDay()) SetOrgFightDay()->CloseForm();
        if (ViewOrgFightDay()) ViewOrgFightDay()->CloseForm();
        handler.ProcessQueues();
        HeadquartersInfo() = THeadquartersInfo{};
    }
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    void Send(uint8_t code, const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    }
    void Frame() {
        handler.DrawAll();
        handler.ProcessQueues();
    }
    void ClickLine(int32_t line) {
        ASSERT_NE(NpcTalk(), nullptr);
        NpcTalk()->MouseDown(0, NpcTalk()->Left + 210, NpcTalk()->Top + 230 + 18 * line + 5);
    }

    test::TestClient client;
    TalkTestLog log;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
};

TEST(SiegeTexts, DatesAndSlots) {
    EXPECT_EQ(FormatSiegeDateTime(45000.75), ByteString("2023/03/15 , 18:00:00"));
    EXPECT_EQ(FormatSiegeDateTime(2.0), ByteString("1900/01/01 , 00:00:00"));
    EXPECT_EQ(FormatSiegeDateTime(1.0 / 0.0), ByteString());
    EXPECT_EQ(FormatSiegeDateTime(1e300), ByteString());
    EXPECT_EQ(FormatShortDate(45000), ByteString("2023/3/15"));
    EXPECT_EQ(SiegeSlotText(1), ByteString("00:00～01:30"));
    EXPECT_EQ(SiegeSlotText(6), ByteString("00:00～01:30"));
    EXPECT_EQ(SiegeSlotText(10), ByteString("22:00～23:30"));
    EXPECT_EQ(SiegeSlotText(11), ByteString());
}

TEST_F(TalkFixture, RoadsideEncounterSendsTheChoiceOnceAndShowsTheOpenersOutcome) {
    ASSERT_TRUE(OpenNpcTalk(6, "", 2));
    EXPECT_FALSE(OpenNpcTalk(7, "", 1));  // one talk at a time
    ASSERT_EQ(NpcTalk()->Lines.size(), 4u);
    EXPECT_FALSE(NpcTalk()->NextButton->Visible);
    // A click between the lines does nothing.
    NpcTalk()->MouseDown(0, NpcTalk()->Left + 210, NpcTalk()->Top + 230 + 17);
    EXPECT_TRUE(Sent().empty());
    ClickLine(3);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({158, 54, 4}));
    ASSERT_EQ(NpcTalk()->Lines.size(), 1u);
    EXPECT_EQ(NpcTalk()->Lines[0], ByteString("跟路人一言不合打起架来。"));
    EXPECT_FALSE(NpcTalk()->TimerOn);
    // With the arrow shown, more clicks are ignored.
    ClickLine(0);
    EXPECT_EQ(Sent().size(), 1u);
    NpcTalk()->NextClick();
    handler.ProcessQueues();
    EXPECT_EQ(NpcTalk(), nullptr);
}

// The passer-by's fight (encounter 6, outcome 2) starts only through the arrow after the
// outcome is shown: the war request (48) against enemy group 14015 with battle kind 3 and
// the sides 0 and 1 when the group has no limit records; a hunter place as the map's first
// object makes it a hunter's request (option B 2) that names the hunter whose events started
// last, any other place names none. Any other outcome only closes.
TEST_F(TalkFixture, ThePasserByFightGoesOutThroughTheArrowAfterItsOutcome) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    TRud_objArray objects(false);
    ScopedGlobal<TRud_objArray*> objectsGlobal(RudObjArray(), &objects);
    struct Case {
        uint8_t outcome;
        uint8_t firstObjectType;
        int optionB;  // -1: no fight request
        int32_t lastHunter;
        uint16_t named;  // the hunter the request names
    } cases[] = {{2, 2, 0, 9, 0}, {2, 3, 2, 0, 0}, {2, 3, 2, 9, 9}, {1, 2, -1, 0, 0}, {4, 3, -1, 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.outcome) * 100 + c.firstObjectType * 10 + c.lastHunter);
        HunterManager().ActiveHunter = c.lastHunter;
        capture.Clear();
        scene.BattlePending = false;
        objects.Item(0).ObjType = c.firstObjectType;
        Send(188, B({61, 1, c.outcome}));
        ASSERT_NE(NpcTalk(), nullptr);
        ClickLine(0);
        EXPECT_FALSE(scene.BattlePending) << "the choice alone starts nothing";
        ASSERT_EQ(Sent().size(), 1u);
        ASSERT_TRUE(NpcTalk()->NextButton->Visible);
        NpcTalk()->NextButton->OnClick();
        handler.ProcessQueues();
        EXPECT_EQ(NpcTalk(), nullptr);
        if (c.optionB < 0) {
            EXPECT_EQ(Sent().size(), 1u);
            EXPECT_FALSE(scene.BattlePending);
            continue;
        }
        ASSERT_EQ(Sent().size(), 2u);
        const ByteString m = Sent()[1];
        ASSERT_GE(m.size(), 23u);
        EXPECT_EQ(static_cast<uint8_t>(m[0]), 48);
        EXPECT_EQ(m.substr(1, 4), B({0, 0, 0, 0}));
        EXPECT_EQ(m.substr(5, 6), B({1, 1, c.optionB, 3, 0, 1}));
        EXPECT_EQ(m.substr(11, 4), B({0xBF, 0x36, 0, 0}));  // 14015
        EXPECT_EQ(m.substr(19, 4), U16(c.named) + B({0, 0}));
        EXPECT_TRUE(scene.BattlePending);
    }
    HunterManager().ActiveHunter = 0;
}

TEST_F(TalkFixture, TheEncounterMessageOpensItsTalkKindWithTheOutcome) {
    struct Case {
        ByteString payload;  // 188 from the sub-code on
        int32_t kind;        // the talk opened; 0 for none
        uint8_t outcome;
    };
    const Case cases[] = {
        {B({61, 1, 2}), 6, 2},  {B({61, 11, 4}), 16, 4}, {B({61, 0, 1}), 0, 0},  // kind 5 is no encounter
        {B({61, 12, 1}), 0, 0},                                                  // nor is 17
        {B({61, 1}), 0, 0},                                                      // cut: dropped
    };
    for (const Case& c : cases) {
        Send(188, c.payload);
        if (c.kind == 0) {
            EXPECT_EQ(NpcTalk(), nullptr) << c.payload.size();
            continue;
        }
        ASSERT_NE(NpcTalk(), nullptr) << c.kind;
        EXPECT_EQ(NpcTalk()->Kind, c.kind);
        EXPECT_EQ(NpcTalk()->Step, c.outcome);
        EXPECT_TRUE(NpcTalk()->TimerOn);
        NpcTalk()->CloseTalk();
        handler.ProcessQueues();
    }
    // An open talk is no second talk: it stays of its kind and takes the new outcome.
    ASSERT_TRUE(OpenNpcTalk(1, "", 0));
    TMav_NpcTalk* open = NpcTalk();
    Send(188, B({61, 1, 2}));
    EXPECT_EQ(NpcTalk(), open);
    EXPECT_EQ(NpcTalk()->Kind, 1);
    EXPECT_EQ(NpcTalk()->Step, 2);
}

TEST_F(TalkFixture, TheTournamentMessageOpensTheStorySceneOfItsStage) {
    struct Case {
        ByteString payload;  // 169 from the sub-code on: offset, stage
        int32_t kind;        // the talk opened; 0 for none
    };
    const Case cases[] = {
        {B({46, 2, 1}), 17},  {B({46, 0, 2}), 17}, {B({46, 3, 10}), 40},  // stage bases 15, 17, 37
        {B({46, 1, 6}), 27},  {B({46, 1, 1}), 0},                         // kind 16 is no story scene
        {B({46, 4, 10}), 0},  {B({46, 2, 11}), 0}, {B({46, 2, 0}), 0},     // past 40; stages outside 1..10
        {B({46, 2}), 0},                                                   // cut: dropped
    };
    for (const Case& c : cases) {
        Send(169, c.payload);
        if (c.kind == 0) {
            EXPECT_EQ(NpcTalk(), nullptr) << int(c.payload[1]);
            continue;
        }
        ASSERT_NE(NpcTalk(), nullptr) << c.kind;
        EXPECT_EQ(NpcTalk()->Kind, c.kind);
        EXPECT_EQ(NpcTalk()->Step, 0);
        NpcTalk()->CloseTalk();
        handler.ProcessQueues();
    }
    // An open talk keeps the scene out.
    ASSERT_TRUE(OpenNpcTalk(6, "", 1));
    Send(169, B({46, 2, 1}));
    EXPECT_EQ(NpcTalk()->Kind, 6);
}

TEST_F(TalkFixture, CountdownsRunOutAfterMoreThanTheirSeconds) {
    struct Case {
        uint8_t kind;
        uint32_t seconds;
        ByteString sent;
    } cases[] = {{6, 300, ByteString()}, {17, 180, B({155, 28, 2, 1})}, {27, 180, ByteString()}, {40, 180, B({155, 28, 2, 10})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        capture.Clear();
        SetTickNow(50000);
        ASSERT_TRUE(OpenNpcTalk(c.kind, "", 1));
        SetTickNow(50000 + c.seconds * 1000);
        Frame();
        ASSERT_NE(NpcTalk(), nullptr);
        SetTickNow(50000 + c.seconds * 1000 + 1);
        Frame();
        EXPECT_EQ(NpcTalk(), nullptr);
        EXPECT_EQ(handler.ModalWindow, nullptr);
        if (c.sent.empty()) {
            EXPECT_TRUE(Sent().empty());
        } else {
            EXPECT_EQ(Sent(), std::vector<ByteString>{c.sent});
        }
    }
}

// A story scene the server opens (169/46) shows the lines of its story table. Scene 34's
// table holds six lines for a row of five speakers: the sixth line is reached too.
TEST_F(TalkFixture, AStorySceneShowsTheLinesOfItsStoryTable) {
    // The line counts of scenes 17..38.
    const int32_t counts[] = {5, 7, 10, 9, 7, 9, 11, 8, 4, 3, 3, 4, 11, 2, 4, 4, 5, 6, 3, 4, 4, 7};
    for (uint8_t kind = 17; kind <= 38; ++kind) EXPECT_EQ(TMav_NpcTalk::SceneLineCount(kind), counts[kind - 17]) << int(kind);
    Send(169, B({46, 1, 8}));  // offset 1 of stage 8: scene 34
    ASSERT_NE(NpcTalk(), nullptr);
    EXPECT_EQ(NpcTalk()->Kind, 34);
    ASSERT_EQ(NpcTalk()->Lines.size(), 6u);
    EXPECT_EQ(NpcTalk()->Lines[0], ByteString("你们的确很有实力，能跟中原高手比武，真是武者莫大的光荣"));
    EXPECT_EQ(NpcTalk()->Lines[5], ByteString("[剧情34-6]"));  // a line still to be supplied
    for (int i = 0; i < 5; ++i) NpcTalk()->NextClick();
    EXPECT_EQ(NpcTalk()->Step, 5);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TalkFixture, StorySceneArrowWalksTheLinesAndKind27AsksForStageFive) {
    ASSERT_TRUE(OpenNpcTalk(27, "", 0));
    EXPECT_EQ(TMav_NpcTalk::SceneLineCount(27), 3);
    NpcTalk()->NextClick();
    NpcTalk()->NextClick();
    EXPECT_EQ(NpcTalk()->Step, 2);
    NpcTalk()->NextClick();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({155, 28, 2, 5})});
    handler.ProcessQueues();
    EXPECT_EQ(NpcTalk(), nullptr);
}

// The travelling merchant's OK: the call (163/15), the shop's goods table made and the
// merchant's shop service (36) asked for through the economy's shop; a refusal sends none.
TEST_F(TalkFixture, TheMerchantsOkOpensTheShopTableAndAsksForItsGoods) {
    ScopedGlobal<TRud_Store*> store(RudStore(), nullptr);
    ASSERT_TRUE(OpenNpcTalk(5, "", 0));
    NpcTalk()->OnCallMerchantAnswer(false);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(RudStore(), nullptr);
    handler.ProcessQueues();
    ASSERT_TRUE(OpenNpcTalk(5, "", 0));
    NpcTalk()->OnCallMerchantAnswer(true);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0].substr(0, 3), B({163, 15, 1}));
    EXPECT_EQ(static_cast<uint8_t>(Sent()[1][0]), 9);
    EXPECT_EQ(Sent()[1].substr(1, 2), B({36, 0}));
    EXPECT_NE(RudStore(), nullptr);
    delete RudStore();
}

TEST_F(TalkFixture, HeadquartersReadTheOwnGangRankAndTeamAsTheyAreNow) {
    Tqo_Role role;
    role.SetCharacterId(55);
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    Tqo_OrgManager gangs;
    ScopedGlobal<Tqo_OrgManager*> gangScope{OrgManager(), &gangs};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    gangs.AddGang(7);
    EXPECT_EQ(Headquarters().OwnRank, -1);  // in no gang
    role.SetOrgId(7);
    EXPECT_EQ(Headquarters().OwnGangId, 7);
    EXPECT_EQ(Headquarters().OwnRank, -1);  // no officer place
    gangs.Find(7)->Officers[0] = {55, 1};
    EXPECT_EQ(Headquarters().OwnRank, 1);
    men.OwnAvatarId = 55;
    Tqo_Man& own = *men.GetMan(men.AddMan(55));
    EXPECT_FALSE(Headquarters().InTeam);
    own.Group = std::make_shared<Tqo_Group>();
    EXPECT_TRUE(Headquarters().InTeam);
}

TEST_F(TalkFixture, GuardTalksAndTheSiegeMessages) {
    Tqo_Role role;
    role.SetOrgId(7);  // the defending gang's member
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    HeadquartersInfo().CurrentHeadquarters = 3;
    HeadquartersInfo().Owners[3] = 7;
    Send(181, B({10}));
    ASSERT_NE(NpcTalk(), nullptr);
    EXPECT_EQ(NpcTalk()->Kind, 2);
    EXPECT_EQ(NpcTalk()->TalkText, ByteString("天魁城总坛攻防战时间已到，欲加入何方？"));
    ClickLine(0);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"守方不能加入攻方"});
    handler.ProcessQueues();
    EXPECT_EQ(NpcTalk(), nullptr);
    // Not a leader: the view of the times, the ninth record absent, only set rows kept.
    Send(181, ByteString(1, '\x09') + ByteString("\x00", 1) + ByteString("\x00\x00\x00\x00\x00\x00\x00\x00", 8) +
                  ByteString("\x00", 1) + ByteString("\x00\x00\x00\x00\x00\xf9\xe5\x40", 8));
    ASSERT_NE(ViewOrgFightDay(), nullptr);
    EXPECT_TRUE(ViewOrgFightDay()->OpenTimes[0].empty());
    EXPECT_EQ(ViewOrgFightDay()->OpenTimes[1], ByteString("2023/03/15 , 00:00:00"));
    Send(181, B({12, 7, 1}));
    Send(181, B({12, 2, 0}));
    EXPECT_EQ(log.notes[1], ByteString("16:00～17:30  预定成功"));
    EXPECT_EQ(log.notes[2], ByteString("16:00～17:30  不能预定"));
}

// The guard's lines reach the battle's war entries for headquarters map 9605 + n, and the
// summit battle's lines its entry; an unknown headquarters (0) enters nothing.
TEST_F(TalkFixture, TheGuardsLinesEnterTheWarOfTheirHeadquarters) {
    struct Entered : SiegeEntryLinks {
        std::vector<std::pair<int32_t, int>> sieges;
        std::vector<bool> campaigns;
        void JoinSiege(int32_t map, Side side) override { sieges.emplace_back(map, static_cast<int>(side)); }
        void EnterCampaign(bool watch) override { campaigns.push_back(watch); }
    } entered;
    ScopedLinks<SiegeEntryLinks> scope(SiegeEntrySlot(), entered);
    Tqo_Role role;
    role.SetOrgId(9);
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    HeadquartersInfo().Owners[3] = 7;
    for (const int32_t hq : {3, 0}) {
        HeadquartersInfo().CurrentHeadquarters = hq;
        for (int32_t line = 0; line < 3; ++line) {
            Send(181, B({10}));
            ClickLine(line);
            handler.ProcessQueues();
        }
    }
    const std::vector<std::pair<int32_t, int>> want = {{9608, 0}, {9608, 1}, {9608, 2}};
    EXPECT_EQ(entered.sieges, want);
    ASSERT_TRUE(OpenNpcTalk(3, "", 0));
    ClickLine(0);
    handler.ProcessQueues();
    ASSERT_TRUE(OpenNpcTalk(3, "", 0));
    ClickLine(1);
    EXPECT_EQ(entered.campaigns, (std::vector<bool>{false, true}));
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(TalkFixture, BookingWindowSendsDayOneSlotsAndRefusesBookedOnes) {
    // Day 45000, headquarters 2 booked slot 3.
    Send(181, B({11, 0xC8, 0xAF, 3, 2}));
    ASSERT_NE(SetOrgFightDay(), nullptr);
    TMav_SetOrgFightDay& w = *SetOrgFightDay();
    EXPECT_EQ(w.Day1Text, ByteString("2023/3/15"));
    EXPECT_FALSE(w.Day2Button->Visible);
    w.OpenDayList(1);
    handler.ProcessQueues();
    TMav_OrgFightTimePop& list = *w.TimeList;
    // The list's first line names the afternoon time; the booking and the result keep the
    // table's text of slot 1.
    EXPECT_EQ(list.Texts[0], ByteString("14:00～15:30"));
    EXPECT_EQ(list.Texts[1], ByteString("16:00～17:30"));
    EXPECT_EQ(w.FormatBooking(1), ByteString("2023/3/15   00:00～01:30"));
    list.MouseDown(0, list.Left + 10, list.Top + 10 + 18 * 2 + 3);  // slot 3: booked
    EXPECT_EQ(list.Tag, -1);
    EXPECT_EQ(w.BookedByText(2), ByteString("贪狼城已预定"));
    list.MouseDown(0, list.Left + 10, list.Top + 10 + 18 * 3 + 3);  // slot 4
    EXPECT_EQ(list.Tag, 4);
    w.OnOk();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({148, 10, 4})});
    handler.ProcessQueues();
    EXPECT_EQ(SetOrgFightDay(), nullptr);
    // OK without a chosen time sends nothing.
    Send(181, B({11, 0xC8, 0xAF}));
    ASSERT_NE(SetOrgFightDay(), nullptr);
    SetOrgFightDay()->OnOk();
    EXPECT_EQ(Sent().size(), 1u);
}

// The present booking shown is the one of the current headquarters, and only while the own
// gang holds it.
TEST_F(TalkFixture, TheBookingWindowShowsTheOwnHeadquartersPresentBooking) {
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    Tqo_Role role;
    role.SetOrgId(7);
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    orgs.OrgRanking[2] = 7;
    orgs.OrgRanking[3] = 9;
    struct Case {
        int32_t current;
        ByteString booking;
    };
    for (const Case& c : {Case{2, "2023/3/15   20:00～21:30"}, Case{3, ""}, Case{5, ""}}) {
        SCOPED_TRACE(c.current);
        orgs.OrgRanking[0] = c.current;  // the headquarters the services last chose
        // Headquarters 3 booked slot 1, headquarters 2 slot 4.
        Send(181, B({11, 0xC8, 0xAF, 1, 3, 4, 2}));
        ASSERT_NE(SetOrgFightDay(), nullptr);
        EXPECT_EQ(SetOrgFightDay()->CurrentBooking, c.booking);
        EXPECT_TRUE(SetOrgFightDay()->IsSlotBooked(0));
        EXPECT_TRUE(SetOrgFightDay()->IsSlotBooked(3));
        EXPECT_FALSE(SetOrgFightDay()->IsSlotBooked(1));
        SetOrgFightDay()->CloseForm();
        handler.ProcessQueues();
    }
}

// The times view draws one row per headquarters with an opening time, counting only those:
// the rows below an absent one move up; an owner the gang list does not hold shows "无".
TEST_F(TalkFixture, TheTimesViewRowsSkipHeadquartersWithoutATime) {
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    ByteString gang = B({7, 0});
    gang += ByteString(60, '\0');
    Send(68, gang + B(6) + "Wolves");
    orgs.OrgRanking[2] = 7;
    orgs.OrgRanking[3] = 55;
    const auto record = [](double v) {
        ByteString r(9, '\0');
        std::memcpy(r.data() + 1, &v, sizeof v);
        return r;
    };
    test::LoadCodedFont();
    struct TimesRendererScope {
        std::unique_ptr<Tqo_Chinese> held = std::make_unique<Tqo_Chinese>(0);
        TimesRendererScope() { ChineseRenderer().swap(held); }
        ~TimesRendererScope() {
            ChineseRenderer().swap(held);
            FreeFontFiles();
        }
    } rendererScope;
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> surfaceGlobal{UiSurface(), &surface};
    Send(181, B(9) + record(0) + record(45000.75) + record(45001.5));
    ASSERT_NE(ViewOrgFightDay(), nullptr);
    const TMav_ViewOrgFightDay& view = *ViewOrgFightDay();
    EXPECT_NE(view.Thumb, nullptr);
    handler.DrawAll();
    const int32_t x = view.Left, y = view.Top + 127;
    EXPECT_FALSE(test::TextShownAt(surface, x + 80, y, "破军城", 0xFFFF));
    EXPECT_TRUE(test::TextShownAt(surface, x + 80, y, "贪狼城", 0xFFFF));
    EXPECT_TRUE(test::TextShownAt(surface, x + 145, y, "Wolves", 0xFFFF));
    EXPECT_TRUE(test::TextShownAt(surface, x + 300, y, "2023/03/15 , 18:00:00", 0xFFFF));
    EXPECT_TRUE(test::TextShownAt(surface, x + 80, y + 25, "天魁城", 0xFFFF));
    EXPECT_TRUE(test::TextShownAt(surface, x + 145, y + 25, "无", 0xFFFF));
    EXPECT_TRUE(test::TextShownAt(surface, x + 300, y + 25, "2023/03/16 , 12:00:00", 0xFFFF));
}

// The holders of the headquarters and their names are the gang table's holder list.
TEST_F(TalkFixture, TheHeadquartersHoldersAreTheGangTablesHolderList) {
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    orgs.OrgRanking[3] = 7;
    orgs.OrgRanking[9] = 8;  // the sea headquarters is not one of the eight
    const THeadquartersInfo& hq = Headquarters();
    EXPECT_EQ(hq.Owners[3], 7);
    EXPECT_EQ(hq.Owners[1], 0);
    ASSERT_EQ(hq.GangNames.size(), 1u);
    EXPECT_EQ(hq.GangNames[0].first, 7);
}

// The story talk opened by the tournament record shows its speaker's figure in the face
// frame when the speaker has no face picture: a sprite number of 1000 or more through the
// composer's NPC preview, clipped to the frame.
struct TalkFaceTest : TalkFixture {
    TalkFaceTest() {
        platform::CreateDirs(dir.path() / "role");
        platform::CreateDirs(dir.path() / "pic");
        platform::CreateDirs(dir.path() / "dat");
        const std::map<std::string, std::string> palettes{
            {"girl.pal", test::SimplePaletteRecord("G1MA01", 0x5000)},
            {"boy01.pal", test::SimplePaletteRecord("M1MA01", 0x4000)},
            {"boy02.pal", test::SimplePaletteRecord("M2MA01", 0x7000)}};
        for (const auto& [name, bytes] : palettes)
            EXPECT_TRUE(platform::WriteFileReplacing(dir.path() / "role" / name, bytes));
        EXPECT_TRUE(platform::WriteFileReplacing(dir.path() / "dat" / "item3.dat", "x"));
        EXPECT_TRUE(test::WriteArchive(dir.path() / "role/NPC.mrg",
                                       {{"role\\10001w.cp", sprite_test::NpcEntry(8, 0, 0, 0x3000)}}));
        composer = std::make_unique<Tmainrole>();
        screen.Fill(kScreen);
    }
    ~TalkFaceTest() override { NpcTable()[0] = savedFirst; }
    // The record that every speaker id not in the table falls back to.
    void SpeakerSprite(uint16_t sprite) {
        NpcRd& rd = NpcTable()[0];
        rd = NpcRd{};
        rd.Bytes[25] = static_cast<uint8_t>(sprite);
        rd.Bytes[26] = static_cast<uint8_t>(sprite >> 8);
    }

    static constexpr uint16_t kScreen = 0x0841;
    test::TempDir dir;
    ScopedGlobal<std::string> data{DataRoot(), dir.path().string() + "/"};
    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
    NpcRd savedFirst = NpcTable()[0];
    std::unique_ptr<Tmainrole> composer;
    ScopedGlobal<Tmainrole*> role{MainRole(), nullptr};
    platform::Surface screen{800, 600};
    ScopedGlobal<platform::Surface*> surface{UiSurface(), &screen};
};

TEST_F(TalkFaceTest, TheStorySpeakerWithoutAFacePictureStandsInTheFaceFrame) {
    MainRole() = composer.get();
    struct Case {
        uint16_t sprite;  // the speaker record's sprite number
        bool drawn;
    } cases[] = {{10001, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        SpeakerSprite(c.sprite);
        screen.Fill(kScreen);
        Send(169, B({46, 2, 1}));
        ASSERT_NE(NpcTalk(), nullptr);
        const int32_t left = NpcTalk()->Left, top = NpcTalk()->Top;
        Frame();
        // Standing facing the viewer, its anchor at (110, 158) inside the window; the
        // sprite's one-pixel frame sits 52 rows above the anchor.
        EXPECT_EQ(screen.PixelAt(left + 110, top + 106), c.drawn ? 0x3001 : kScreen);
        NpcTalk()->CloseTalk();
        handler.ProcessQueues();
    }
}

}  // namespace
}  // namespace qc
