// The stage controller's news of the second half of the codes as the running client takes
// them: the client built through the real composition root with its user-interface core,
// the world made as entering the game makes it, and each record dispatched through the
// client's registry; what changes is checked where its owner keeps it (the map camera,
// the particle system, the bags, the directories, the dialogs and what is queued to send).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "features/housing/headquarters_handlers.h"
#include "features/housing/rud_zonework.h"
#include "features/sects/mav_myfactionfeature.h"
#include "features/sects/mav_textinputform.h"
#include "features/transport/mav_hqboards.h"
#include "features/transport/mav_npctalk.h"
#include "features/transport/mav_orgfightday.h"
#include "features/sects/particle_system.h"
#include "features/sects/sect_fireworks.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_form.h"
#include "ui/ui_core.h"
#include "windows/gun_list.h"
#include "windows/qo_okcancelform.h"
#include "windows/rud_mapform.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

constexpr int32_t kOwn = 9;
constexpr int32_t kAnn = 5000;

// The built client in the game stage: its user-interface core, the world of entering the
// game with the own character (kOwn) as the own avatar at (400, 300), and Ann in the
// player directory.
class StageNewsWires : public ::testing::Test {
protected:
    StageNewsWires() {
        clock_.SetMs(100000);
        SetElapsedStart();
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        session_.OwnCharacterId = kOwn;
        client_.Context().Scene().CreateWorld();
        Tqo_Man* own = ManManager()->OwnAvatar();
        EXPECT_NE(own, nullptr);
        if (own != nullptr) own->X = 400, own->Y = 300;
        PlayerManager()->GetPlayer(PlayerManager()->IndexOrAdd(kOwn))->SetName("Me");
        PlayerManager()->GetPlayer(PlayerManager()->IndexOrAdd(kAnn))->SetName("Ann");
        items_.Add(28601, 20, "馒头");
        items_.Add(28602, 20, "包子");
        items_.Add(58214, 20, "弹药");
        items_.Add(14901, 20, "火枪");
        sent_.Clear();
    }
    ~StageNewsWires() override {
        Headquarters180() = {};
        // The windows the records opened go with the test.
        CloseAndFreeLater(OrgCompetePriceWindow());
        CloseAndFreeLater(NpcTalk());
        CloseAndFreeLater(ViewOrgFightDay());
        CloseAndFreeLater(ZoneStoreForm());
        CloseAndFreeLater(SharedTextPrompt());
        CloseAndFreeLater(MyFactionFeature());
        client_.Context().Scene().FreeWorld();
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Server(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    uint64_t Raised() { return client_.Context().Messages().RaisedRecords(); }
    std::vector<ByteString> Notes() {
        std::vector<ByteString> out = notes_.notes;
        notes_.notes.clear();
        return out;
    }
    std::vector<ByteString> Sent() { return sent_.Drain(); }
    static ByteString Place(int32_t x, int32_t y, uint8_t kind, uint8_t size) {
        return I32(x) + I32(y) + B({kind, size});
    }

    static TestClient::Options OwnState() {
        TestClient::Options o;
        o.ownState = true;  // the fireworks' slots and the other single instances start empty
        return o;
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    TestClient client_{OwnState()};
    ItemTableScope items_{29700};
    NoteRecorder notes_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    StageSession session_;
    ScopedGlobal<StageSession*> sessionGlobal_{CurrentSession(), &session_};
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), nullptr};
};

// A single burst at a place runs on the camera at screen coordinates; the text fireworks
// take the first free slot of ten with their bursts by text length, the eleventh finds no
// slot; the shows reset the counter and pick their style; a cut record changes nothing.
TEST_F(StageNewsWires, FireworksReachTheCameraAndTheTextSlots) {
    Tqo_MapCtrl& camera = *MapCtrl();
    Tqo_SceneCtrl& scene = *SceneCtrl();
    camera.CameraLeft = 100, camera.CameraTop = 50;
    Server(177, B(1) + Place(500, 350, 2, 3));
    EXPECT_EQ(camera.ShowCounter, 1000);
    EXPECT_EQ(camera.FireworksActive, 1);
    int bursts = 0;
    for (const auto& b : camera.Bursts) bursts += b.Kind == 2 ? 1 : 0;
    EXPECT_EQ(bursts, 1);

    // Text over the own avatar: 31 bytes give 8 rockets, 32 give 16.
    const uint32_t before = Particles().Count();
    Server(177, B(3) + ByteString(31, 'a'));
    EXPECT_EQ(Particles().Count() - before, 8u);
    Server(177, B(3) + ByteString(32, 'b'));
    EXPECT_EQ(Particles().Count() - before, 8u + 16u);
    EXPECT_TRUE(scene.TextFireworks.Used[1] && scene.TextFireworks.Used[2]);
    EXPECT_EQ(scene.TextFireworks.TextLength[2], 32);
    EXPECT_TRUE(scene.TextFireworks.Active);
    ASSERT_NE(SectFireworks().Slots[2], nullptr);
    EXPECT_EQ(SectFireworks().Slots[2]->Size, 2);
    // Text at a place: eight rockets each until all ten slots burn; the eleventh is dropped.
    for (int i = 0; i < 8; ++i) Server(177, B(2) + Place(600, 400, 3, 9) + "hi");
    EXPECT_EQ(scene.TextFireworks.FreeSlot(), 0);
    ASSERT_NE(SectFireworks().Slots[10], nullptr);
    EXPECT_EQ(SectFireworks().Slots[10]->Size, 1);
    const uint32_t full = Particles().Count();
    Server(177, B(2) + Place(600, 400, 3, 9) + "hi");
    EXPECT_EQ(Particles().Count(), full);

    Server(177, B(5) + Place(0, 0, 0, 2));
    EXPECT_EQ(camera.ShowCounter, 0);
    EXPECT_EQ(camera.ShowStyle, 2);
    Server(177, B(5) + Place(0, 0, 0, 0));  // style 0: the mixed show
    EXPECT_EQ(camera.ShowStyle, 0);
    Server(177, B(6));
    EXPECT_GE(camera.ShowStyle, 1);
    EXPECT_LE(camera.ShowStyle, 3);
    Server(177, B(4));
    EXPECT_EQ(camera.ShowStyle, 0);
    EXPECT_EQ(camera.FireworksActive, 1);

    // Ten bytes after the sub-code are too few: nothing changes, the style included.
    camera.ShowStyle = 3;
    const uint64_t raised = Raised();
    Server(177, B(1) + Place(500, 350, 2, 3).substr(0, 9));
    EXPECT_EQ(Raised(), raised + 1);
    EXPECT_EQ(camera.ShowStyle, 3);
}

// Begging and alms: every result but "too soon" stores the vigour and spirit first; the
// items go into the bags, their names joined by "_" after the first.
TEST_F(StageNewsWires, BeggingAndAlmsReachTheOwnCharacter) {
    Tqo_Role& role = *OwnRole();
    role.Jing = 1, role.Shen = 2;
    Server(178, B(5));
    EXPECT_EQ(role.Jing, 1);
    EXPECT_EQ(role.Shen, 2);
    Server(178, B(2) + U16(40) + U16(50));
    EXPECT_EQ(role.Jing, 40);
    EXPECT_EQ(role.Shen, 50);
    Server(178, B(1) + U16(41) + U16(51) + U16(28601) + U16(0) + B(1));
    Server(178, B(1) + U16(42) + U16(52) + U16(28601) + U16(0) + B(1) + U16(28602) + U16(0) + B(1));
    EXPECT_EQ(role.CountItem(28601), 2);
    EXPECT_EQ(role.CountItem(28602), 1);
    Server(178, B(3) + U16(43) + U16(53) + U16(25) + I32(1025));
    EXPECT_EQ(role.Money, 1025u);
    Server(178, B(4) + U16(44) + U16(54));
    EXPECT_EQ(role.Jing, 44);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"刚刚才化缘过", "乞讨失败", "乞讨成功，共获得：馒头",
                                                "乞讨成功，共获得：馒头_包子", "化缘成功，获得银两：25",
                                                "化缘失败"}));
}

// Someone laying out the headquarters is named from the directory; a player the directory
// does not know, or a negative id, is refused before the scene changes. A bid names its
// headquarters 1-8; the store list is only the avatar's own map's.
TEST_F(StageNewsWires, HeadquartersLayoutNewsNeedsAKnownPlayer) {
    Tqo_SceneCtrl& scene = *SceneCtrl();
    scene.SceneMode = 0;
    const uint64_t raised = Raised();
    Server(180, B({5, 2}) + I32(41));
    Server(180, B({5, 2}) + I32(-1));
    EXPECT_EQ(Raised(), raised + 2);
    EXPECT_EQ(scene.SceneMode, 0);
    EXPECT_TRUE(Notes().empty());
    Server(180, B({5, 2}) + I32(kAnn));
    EXPECT_EQ(scene.SceneMode, 6);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"Ann正在布置总坛"});

    ByteString bid(8, '\0');
    bid[0] = 7;
    Server(180, B({2, 9, 1}) + bid);
    Server(180, B({2, 8, 1}) + bid);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"竞标「五毒城」成功，目前最高标价：7"});

    // The bid board names its headquarters: one outside 1-8 opens none.
    Server(180, B({1, 9}));
    EXPECT_EQ(OrgCompetePriceWindow(), nullptr);
    Server(180, B({1, 2}) + B(3) + "Gan" + bid);
    ASSERT_NE(OrgCompetePriceWindow(), nullptr);
    EXPECT_EQ(OrgCompetePriceWindow()->Title, ByteString("「贪狼城」竞标情况"));
    EXPECT_EQ(OrgCompetePriceWindow()->BidAmounts, std::vector<ByteString>{"7"});

    scene.CurrentMapId = 9610;
    const ByteString store = B({0, 0, 0, 0}) + B(42) + U16(1) + U16(2) + B(5) + U16(3) + U16(4);
    Server(180, B(7) + U16(9600) + store);
    EXPECT_FALSE(Headquarters180().StoreOpen);
    Server(180, B(7) + U16(9610) + store);
    ASSERT_TRUE(Headquarters180().StoreOpen);
    EXPECT_EQ(Headquarters180().Store.size(), 1u) << "kind 42 is not listed on a headquarters map";
}

// A siege booking names slots 1-5, and 6-10 again; any other slot is refused. The rest's
// values come with the notes of what changed; the probe is answered with its word.
TEST_F(StageNewsWires, SiegeSlotsRestValuesAndTheProbe) {
    Server(181, B({12, 7, 1}));
    Server(181, B({12, 5, 2}));
    const uint64_t raised = Raised();
    Server(181, B({12, 11, 1}));
    Server(181, B({12, 0, 1}));
    EXPECT_EQ(Raised(), raised + 2);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"16:00～17:30  预定成功", "22:00～23:30  不能预定"}));

    Tqo_Role& role = *OwnRole();
    Server(181, B(6) + U16(30) + I32(40) + U16(50) + U16(20000) + U16(0));
    EXPECT_EQ(role.Jing, 30);
    EXPECT_EQ(role.Qi, 40);
    EXPECT_EQ(role.Shen, 50);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"休息结束，目前的精：30  气：40  神：50"});
    Server(181, B(6) + U16(31) + I32(41) + U16(51) + U16(20003) + U16(0));
    EXPECT_EQ(role.StatusSlots[5], 3);
    EXPECT_EQ(Notes().back(), ByteString("因为被小毒虫咬到以致中毒"));

    Server(181, B(33));
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 8u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 69);
}

// The siege times go to the organisation's first officer as a talk, never while another
// talk is open; anybody else sees the times view.
TEST_F(StageNewsWires, SiegeTimesTalkToTheFirstOfficerOnly) {
    const ByteString times = B(0) + ByteString(8, '\0') + B(0) + ByteString("\x00\x00\x00\x00\x00\xf9\xe5\x40", 8);
    OrgManager()->AddGang(7);
    OwnRole()->SetOrgId(7);
    OrgManager()->Find(7)->Officers[0] = {kOwn, 1};
    Server(181, B(10));  // the guard's talk
    ASSERT_NE(NpcTalk(), nullptr);
    TMav_NpcTalk* guard = NpcTalk();
    Server(181, B(9) + times);
    EXPECT_EQ(NpcTalk(), guard);
    EXPECT_EQ(ViewOrgFightDay(), nullptr);
    OrgManager()->Find(7)->Officers[0] = {};
    Server(181, B(9) + times);
    ASSERT_NE(ViewOrgFightDay(), nullptr);
    EXPECT_EQ(ViewOrgFightDay()->OpenTimes[1], ByteString("2023/03/15 , 00:00:00"));
}

// Code 185 past the carts and the masters: an expelled trainee is named when known, a
// negative id is refused, and sub-codes from 49 on are read by nobody.
TEST_F(StageNewsWires, ExpelResultsAndTheUnreadSubCodes) {
    Server(185, B(47) + I32(kAnn) + B(1));
    Server(185, B(47) + I32(77) + B(3));
    Server(185, B(47) + I32(kAnn) + B(2));
    const uint64_t raised = Raised();
    Server(185, B(47) + I32(-5) + B(1));
    EXPECT_EQ(Raised(), raised + 1);
    Server(185, B({49, 1, 2, 3}));
    Server(185, B(255));
    EXPECT_EQ(Raised(), raised + 1);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"开除Ann成功", "不是见习生", "开除失败"}));
}

// A located player at sea is not drawn on the map; one on a farm map names the farm; the
// affection invitation is refused while unconscious even from a stranger; the gun answers
// swap the chosen gun and refuse without one.
TEST_F(StageNewsWires, LocatingAffectionAndGunAnswers) {
    Server(190, B(17) + I32(kAnn) + U16(9805) + I32(345) + I32(678));
    EXPECT_EQ(LastLocated().MapId, 9805);
    EXPECT_EQ(LastLocated().X, -2000);
    EXPECT_EQ(LastLocated().Y, -2000);
    Server(190, B(17) + I32(kAnn) + U16(9503) + I32(345) + I32(678));
    EXPECT_EQ(LastLocated().X, 345);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你已成功找到Ann行踪  但此人正在海外 位置将不会显示于地图",
                                                "你已成功找到Ann行踪  此人正在恒山的耕种区"}));

    OwnRole()->StatusSlots[9] = 31;
    Server(190, B(11) + I32(777));
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({163, 10, 2})});
    EXPECT_TRUE(Notes().empty());
    Server(190, B(11) + I32(kAnn));
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({163, 10, 2})});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"Ann邀你恩爱，但你昏迷中"});

    // Variant 0x0C1C: 7 shots left, 3 loaded.
    Tqo_Role& role = *OwnRole();
    ASSERT_TRUE(role.AddItem(58214, 0, 200, 0));
    ASSERT_TRUE(role.AddItem(14901, 0x0408, 7, 0));
    CommandPanelGuns& guns = CommandPanelGunList();
    guns = CommandPanelGuns{};
    Rzil_GunInfo gun;
    gun.ItemId = 14901, gun.Variant = 0x0408, gun.ItemByte = 7, gun.Capacity = 9, gun.Remaining = 5;
    guns.List = {gun};
    guns.Chosen = 1;
    Server(190, B(9) + U16(14901) + U16(0x0C1C) + B(7));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"装弹成功 目前剩余弹发7 已装过弹发3"});
    EXPECT_EQ(role.CountItem(58214), 0);
    EXPECT_EQ(role.CountItemVariant(14901, 0x0408, 7), 0);
    EXPECT_EQ(role.CountItemVariant(14901, 0x0C1C, 7), 1);
    EXPECT_EQ(guns.List[0].Current, 7);
    EXPECT_EQ(guns.List[0].Remaining, 6);
    // More loaded shots than the gun holds: the count of shots follows, the free count
    // stays, and the record is refused there.
    guns.List[0].Capacity = 2;
    const uint64_t raised = Raised();
    Server(190, B(10) + U16(14901) + U16(0x0C1C) + B(7));
    EXPECT_EQ(Raised(), raised + 1);
    EXPECT_EQ(guns.List[0].Remaining, 6);
    EXPECT_EQ(role.CountItem(58214), 1);
    // No gun chosen: the note and the ammunition, then the refusal; the gun stays.
    guns.Chosen = 0;
    Server(190, B(10) + U16(14901) + U16(0x0404) + B(7));
    EXPECT_EQ(Raised(), raised + 2);
    EXPECT_EQ(role.CountItem(58214), 2);
    EXPECT_EQ(role.CountItemVariant(14901, 0x0C1C, 7), 1);
    guns = CommandPanelGuns{};
}

// A couple's flight locks the own cursor while the own character flies and frees it at
// the end; the heart flight of the own character waits for the partner's pick; nothing is
// processed while the own character rides a coach.
TEST_F(StageNewsWires, CoupleActionsLockAndFreeTheOwnCursor) {
    ManManager()->AddMan(kAnn);
    Tqo_Cursor& cursor = *GameCursor();
    Tqo_Man& own = *ManManager()->Find(kOwn);
    Tqo_Man& ann = *ManManager()->Find(kAnn);
    OwnRole()->RideId = 301;
    Server(190, B(15) + I32(kOwn) + I32(kAnn) + B(1));
    EXPECT_FALSE(cursor.PickArmed);
    EXPECT_EQ(own.EffectBits & 2, 0);
    OwnRole()->RideId = 0;

    Server(190, B(15) + I32(kOwn) + I32(0) + B(1));
    EXPECT_NE(own.EffectBits & 2, 0);
    EXPECT_EQ(cursor.CursorNumber, 61);
    EXPECT_TRUE(cursor.PickArmed);
    Server(190, B(15) + I32(kOwn) + I32(kAnn) + B(2));
    EXPECT_TRUE(cursor.Locked);
    cursor.SetCursor(5);
    EXPECT_EQ(cursor.CursorNumber, 61) << "a locked cursor keeps its picture";
    EXPECT_NE(ann.EffectBits & 2, 0);
    Server(190, B(15) + I32(kOwn) + I32(kAnn) + B(3));
    EXPECT_FALSE(cursor.Locked);
    cursor.SetCursor(5);
    EXPECT_EQ(cursor.CursorNumber, 5);
}

// The founding support question counts down its sixty seconds on screen, and its answer
// goes to the server with the founder's id; ten approvals open the name prompt, nine do not.
TEST_F(StageNewsWires, SectFoundingQuestionsAndPrompts) {
    Server(191, B(38) + I32(kAnn));
    TMav_OKCancelForm* box = Mav_OKCancelForm();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Visible);
    EXPECT_EQ(box->QuestionText, ByteString("Ann要求你要不要支持创派"));
    EXPECT_EQ(box->IntTag, kAnn);
    EXPECT_TRUE(box->ShowSeconds);
    box->Ok();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({161, 32}) + I32(kAnn) + B(1)});

    Server(191, B(39) + U16(9));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"同意你的票数不足，无法创派"});
    Server(191, B(39) + U16(10));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"同意你的票数有10票，恭喜你可以创派了"});
    ASSERT_NE(SharedTextPrompt(), nullptr);
    SharedTextPrompt()->Dismiss();
    MenuHandler()->ProcessQueues();

    // Founding one's own sect with less than the fee leaves no money and no note.
    OwnRole()->Money = 4999999;
    Server(191, B(1) + I32(kOwn) + U16(12) + B(1) + "Lotus");
    EXPECT_EQ(OwnRole()->Money, 0u);
    EXPECT_TRUE(Notes().empty());
    ASSERT_NE(FactionManager()->Find(12), nullptr);
    EXPECT_EQ(FactionManager()->Find(12)->HeadId, kOwn);
}

// The party messages keep the party table that entering the game made: a formed party,
// a member who joins and leaves, and a disbanded party clear the members' party ids.
TEST_F(StageNewsWires, PartyMessagesKeepTheWorldsPartyTable) {
    ASSERT_NE(PartyManager(), nullptr);
    Tqo_Player& ann = *PlayerManager()->Find(kAnn);
    Tqo_Player& me = *PlayerManager()->Find(kOwn);
    Server(42, I32(kAnn) + U16(7) + "Band");
    ASSERT_NE(PartyManager()->Find(7), nullptr);
    EXPECT_EQ(PartyManager()->Find(7)->LeaderId, kAnn);
    EXPECT_EQ(ann.PartyId, 7);
    Server(47, B(1) + I32(kOwn) + I32(kAnn));
    EXPECT_EQ(me.PartyId, 7);
    EXPECT_EQ(PartyManager()->Find(7)->MemberIds, std::vector<int32_t>{kOwn});
    Server(44, I32(kOwn));
    EXPECT_EQ(me.PartyId, 0);
    EXPECT_TRUE(PartyManager()->Find(7)->MemberIds.empty());
    Server(47, B(1) + I32(kOwn) + I32(kAnn));
    Server(43, I32(kAnn));
    EXPECT_EQ(PartyManager()->Find(7), nullptr);
    EXPECT_EQ(ann.PartyId, 0);
    EXPECT_EQ(me.PartyId, 0);
    EXPECT_EQ(PartyManager()->Count, 0);
    EXPECT_EQ(PartyManager()->Top, 0);
    // The party list recreates a party under a held id: the old members lose it first.
    Server(42, I32(kAnn) + U16(8) + "Old");
    Server(47, B(1) + I32(kOwn) + I32(kAnn));
    Server(69, U16(8) + I32(kAnn) + B(3) + "New");
    ASSERT_NE(PartyManager()->Find(8), nullptr);
    EXPECT_EQ(PartyManager()->Find(8)->Name, ByteString("New"));
    EXPECT_TRUE(PartyManager()->Find(8)->MemberIds.empty());
    EXPECT_EQ(me.PartyId, 0);
}

}  // namespace
}  // namespace qc::test
