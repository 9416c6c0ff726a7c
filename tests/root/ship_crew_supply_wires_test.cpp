// The captain's departure as the running client reaches it: the client built through the
// real composition root with its user-interface core and game windows, the ship notices of
// code 186 dispatched through the message registry, and the player's presses given to the
// menu handler's mouse router one drawn frame at a time: the sea supply window, the crew
// invitation window, the crew work window, the invitation aboard and the sea map's ship
// services.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/sea/mav_allotwork.h"
#include "features/sea/mav_boat.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_invitman.h"
#include "features/sea/mav_mainselform.h"
#include "features/sea/mav_seasupply.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "scene/rud_event.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

// Its own namespace: the test files of a late batch are compiled as one unit.
namespace qc::test::crew_supply_wires {
namespace {

constexpr int32_t kCaptain = 5000, kMate = 5001, kOther = 5002;

// One 54-byte record of the part table: id, name, durability, part kind, load.
std::string PartRecord(uint8_t id, const std::string& name, uint8_t kind, uint8_t load) {
    std::string r(54, '\0');
    r[0] = static_cast<char>(id);
    r[1] = static_cast<char>(name.size());
    r.replace(2, name.size(), name);
    r[22] = 30;
    r[51] = static_cast<char>(kind);
    r[52] = static_cast<char>(load);
    return r;
}

// The captain (id 5000, money 50,000) of a tiger-class ship (kind 3) on sea zone 1 (map
// 9801) with a mast (part 10), a gun (part 21), a food hold of 200 (part 30) and a sailors'
// room of 100 (part 80); the part table "dat\ShipItem.dat" and the pictures of the buttons
// pressed here come from a data folder of the test's. The camera looks at (10,000, 1,600).
class ShipCrewSupplyWires : public ::testing::Test {
protected:
    ShipCrewSupplyWires() {
        SetTickNow(100000);
        clock_.SetMs(100000);
        SetElapsedStart();
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::filesystem::create_directories(dir_.path() / "dat");
        {
            std::string table(4, '\0');
            table[0] = 4;
            table += PartRecord(10, "mast", 1, 0) + PartRecord(21, "gun", 2, 0) + PartRecord(30, "food", 3, 200) +
                     PartRecord(80, "crew", 8, 100);
            std::ofstream(dir_.path() / "dat" / "ShipItem.dat", std::ios::binary) << table;
        }
        const bool written =
            WriteArchive(dir_.path() / "pic" / "menu.mrg",
                         {{"seaf11", OpaqueButtonFrames(64, 28)}, {"seaf12", OpaqueButtonFrames(64, 28)},
                          {"seaf13", OpaqueButtonFrames(15, 15)}, {"seaf14", OpaqueButtonFrames(15, 15)},
                          {"seaf20", OpaqueButtonFrames(23, 23)}, {"yes001", OpaqueButtonFrames(48, 20)},
                          {"yes002", OpaqueButtonFrames(48, 20)}});
        EXPECT_TRUE(written);
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        players_.GetPlayer(players_.IndexOrAdd(kCaptain))->SetName("Cap");
        players_.GetPlayer(players_.IndexOrAdd(kMate))->SetName("Mate");
        men_.OwnAvatarId = kCaptain;
        men_.GetMan(men_.AddMan(kCaptain))->PlaceAt(400, 300, 4);
        role_.CharacterId = kCaptain;
        role_.Money = 50000;
        scene_.CurrentMapId = 9801;
        camera_.CameraLeft = 10000;
        camera_.CameraTop = 1600;
    }
    ~ShipCrewSupplyWires() override {
        if (OKCancelForm() && OKCancelForm()->Visible) OKCancelForm()->Cancel();
        CloseSeaSupply();
        CloseInvitManGetOnShip();
        CloseAllotWork();
        CloseCtrlBoat();
        if (BoatManager()) {
            BoatManager()->OwnShipId = 0;
            BoatManager()->OwnShip = nullptr;
            BoatManager()->AtSea = false;
            BoatManager()->ClearOtherShips();
        }
        MenuHandler()->ProcessQueues();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        client_.Context().messageLog.Set(nullptr);
        ClearTickNow();
    }
    void Receive(const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 186, payload); }
    // One tick of the windows: the queued showings and hidings, then a frame (which finds
    // what lies under the mouse).
    void Frame() {
        MenuHandler()->ProcessQueues();
        MenuHandler()->DrawAll();
    }
    // The mouse moves there, a frame is drawn, and the press follows.
    void Click(int32_t x, int32_t y) {
        MenuHandler()->SetMousePos(x, y);
        Frame();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        Frame();
    }
    void Press(const Tqo_GrBasic& control) {
        const TPoint p = control.ScreenPos();
        Click(p.X + control.Width / 2, p.Y + control.Height / 2);
    }
    // The departure notice (186/30) of the captain's ship, then the server's supply counts
    // (186/74: food 300, sailors 60).
    TMav_CtrlBoat& Sail() {
        Receive(B({30}) + I32(kCaptain) + B({3, 3}) + "Sea" + B({4, 10, 30, 7, 21, 20, 8, 30, 10, 9, 80, 10}));
        EXPECT_NE(CtrlBoat(), nullptr);
        Receive(B({74}) + U16(300) + U16(60) + B({0}) + U16(100));
        Frame();
        sent_.Drain();
        notes_.notes.clear();
        return *CtrlBoat();
    }
    // At sea (186/25) another ship lies still on screen (186/60); the docking command (F4, a
    // key of the shown control bar) arms the pick cursor and the press on that ship asks to
    // dock beside it (156/43), which makes it the ship an aid goes to.
    void DockBeside() {
        Receive(B({25, 1}));
        Frame();
        sent_.Drain();
        Receive(B({60}) + I32(kOther) + B({1, 1}) + "s" + U16(1000) + U16(1000) + U16(10300) + U16(1800));
        const TMav_Boat* other = BoatManager()->GetBoat(BoatManager()->FindBoatById(kOther));
        ASSERT_NE(other, nullptr);
        uint16_t f4 = platform::VK_F1 + 3;
        MenuHandler()->KeyDown(f4, 0);
        MenuHandler()->KeyUp(f4, 0);
        ASSERT_EQ(GameCursor()->CursorNumber, 6);
        Click(other->X - other->BoxOffsetX + other->BoxWidth / 2 - camera_.CameraLeft,
              other->Y - other->BoxOffsetY + other->BoxHeight / 2 - camera_.CameraTop);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 43}) + I32(kOther)});
    }
    // Main-loop ticks of 20 ms (the scene's run moves the ships and their shots) until a
    // request of the sub-code goes out; every request sent meanwhile is kept in `all`.
    std::vector<ByteString> TicksUntilSent(uint8_t sub, std::vector<ByteString>& all) {
        for (int i = 0; i < 2000; ++i) {
            SetTickNow(TickNow() + 20);
            scene_.RunFrame();
            std::vector<ByteString> found;
            for (const ByteString& m : sent_.Drain()) {
                all.push_back(m);
                if (m.size() >= 2 && uint8_t(m[0]) == 156 && uint8_t(m[1]) == sub) found.push_back(m);
            }
            if (!found.empty()) return found;
        }
        return {};
    }
    // The open question's answer.
    void Answer(bool ok) {
        ASSERT_NE(OKCancelForm(), nullptr);
        ASSERT_TRUE(OKCancelForm()->Visible);
        ok ? OKCancelForm()->Ok() : OKCancelForm()->Cancel();
        Frame();
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    Tqo_MapCtrl camera_;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal_{MapCtrl(), &camera_};
};

// The supply window of each opener: the departure supply (186/33 on a scene map), the
// harbour supply (186/45) and the aid to another ship (186/73). One press on the food's
// plus and the OK button sends what was added: 156/21, 156/26, or 156/44 carrying the aided
// ship (the one the docking command picked) in front. A departure order goes on to the
// invitation of crew.
TEST_F(ShipCrewSupplyWires, TheSupplyWindowSendsTheOrderOfItsOpener) {
    Sail();
    struct Case {
        const char* what;
        ByteString record;
        const char* food;  // the food editor after the press
        ByteString sent;
        bool invitation;
    } const cases[] = {
        {"departure", B({33, 1}) + U16(0) + B({2}) + U16(60), "100", B({156, 21, 1}) + U16(100), true},
        // Food: ceiling 500, 40 on board.
        {"harbour", B({45, 1}) + U16(500) + U16(40), "140", B({156, 26, 1}) + U16(100), false},
        // The other ship holds 50 food of 500.
        {"aid", B({73, 1}) + U16(500) + U16(50), "100", B({156, 44}) + I32(kOther) + B({1}) + U16(100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Receive(B({74}) + U16(300) + U16(60) + B({0}) + U16(100));
        if (c.record[0] == 73) DockBeside();
        scene_.SceneMode = 1;
        Receive(c.record);
        scene_.SceneMode = 0;
        Frame();
        ASSERT_NE(SeaSupply(), nullptr);
        ASSERT_TRUE(SeaSupply()->Visible);
        Press(*SeaSupply()->PlusButtons[1]);
        EXPECT_EQ(SeaSupply()->Editors[1]->Text, c.food);
        Press(*SeaSupply()->OkButton);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{c.sent});
        EXPECT_EQ(SeaSupply(), nullptr);
        EXPECT_EQ(InvitManGetOnShip() != nullptr, c.invitation);
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{});
        CloseInvitManGetOnShip();
        Frame();
    }
}

// A departure supply the captain cannot pay, or with fewer sailors than the ship needs, is
// refused with its note, tells the server that nothing is bought (156/18 with 2) and closes
// without an order; nothing leads on to the invitation.
TEST_F(ShipCrewSupplyWires, ARefusedDepartureSupplyTellsTheServerItSkips) {
    Sail();
    struct Case {
        const char* what;
        uint32_t money;
        uint16_t sailors;  // on board; a tiger-class ship needs 50
        ByteString note;
    } const cases[] = {
        {"money short", 999, 60, "钱不够"},
        {"too few sailors", 50000, 40, "水手数不足(或水手室不够)，最小需要50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role_.Money = c.money;
        scene_.SceneMode = 1;
        Receive(B({33, 1}) + U16(0) + B({2}) + U16(c.sailors));
        scene_.SceneMode = 0;
        Frame();
        ASSERT_NE(SeaSupply(), nullptr);
        Press(*SeaSupply()->PlusButtons[1]);
        Press(*SeaSupply()->OkButton);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 18, 2})});
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{c.note});
        EXPECT_EQ(SeaSupply(), nullptr);
        EXPECT_EQ(InvitManGetOnShip(), nullptr);
        notes_.notes.clear();
    }
}

// The departure question on a tile map opens the crew invitation window for a ship with
// crew room. "点选玩家" arms the pick cursor; the press on a character then invites him
// (156/13 with his id) unless a quoted refusal says why not. A player who came aboard is
// listed; pressing his name asks whether he is sent off (156/29 on OK), and the cancel
// button sends every listed player off.
TEST_F(ShipCrewSupplyWires, TheInvitationWindowInvitesThePickedPlayerAndSendsTheCrewOff) {
    Sail();
    Tqo_Man& mate = *men_.GetMan(men_.AddMan(kMate));
    mate.PlaceAt(10300, 1900, 4);  // on screen at (300, 300); the figure reaches 90 up
    Receive(B({33, 1}) + U16(0) + B({2}) + U16(60));
    Frame();
    ASSERT_NE(InvitManGetOnShip(), nullptr);
    TMav_InvitManGetOnShip& w = *InvitManGetOnShip();
    ASSERT_TRUE(w.Visible);
    EXPECT_EQ(w.Places, 3);
    struct Case {
        const char* what;
        int32_t group;
        bool horse;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    } const cases[] = {
        {"in a party", 7, false, {}, {"此人在组队状态不能上船"}},
        {"with a horse", 0, true, {}, {"带马不能上船"}},
        {"free", 0, false, {B({156, 13}) + I32(kMate)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mate.GroupId = c.group;
        if (c.horse) mate.MountHorse(1);
        else mate.DismountHorse();
        notes_.notes.clear();
        Click(w.Left + 40, w.Top + 60);
        EXPECT_FALSE(w.Visible);
        EXPECT_EQ(GameCursor()->CursorNumber, 6);
        Click(300, 260);
        EXPECT_TRUE(w.Visible);
        EXPECT_EQ(sent_.Drain(), c.sent);
        EXPECT_EQ(notes_.notes, c.notes);
    }
    // The mate accepts (186/16) and comes aboard (186/18): listed once.
    Receive(B({16}) + I32(kMate) + B({1}));
    Receive(B({18}) + I32(kMate));
    ASSERT_EQ(w.Names, std::vector<ByteString>{"Mate"});
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "sent off" : "kept");
        Click(w.Left + 50, w.Top + 85);
        ASSERT_NE(OKCancelForm(), nullptr);
        EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("你是否要请Mate下船？"));
        Answer(ok);
        EXPECT_EQ(sent_.Drain(), ok ? std::vector<ByteString>{B({156, 29}) + I32(kMate)} : std::vector<ByteString>{});
    }
    Press(*w.CancelButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 29}) + I32(kMate)});
    EXPECT_TRUE(w.Names.empty());
}

// With a crew aboard, the invitation window's OK leads to the crew work window: its OK
// assigns the posts (156/15: the crew member on standby is left out, the captain takes the
// first free post of each kind) and asks "确定要出海吗？", whose answer goes out as 156/18.
// Without anybody listed the OK asks at once; yes also assigns the captain's posts. At sea
// the control bar's crew command opens the window, whose OK only assigns the posts.
TEST_F(ShipCrewSupplyWires, TheCrewWorkWindowAssignsThePostsAndTheDepartureAnswerFollows) {
    const ByteString captainPosts = I32(kCaptain) + B({1}) + I32(kCaptain) + B({10});
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "sail" : "stay");
        Sail();
        Receive(B({33, 1}) + U16(0) + B({2}) + U16(60));
        Frame();
        ASSERT_NE(InvitManGetOnShip(), nullptr);
        Receive(B({18}) + I32(kMate));
        Press(*InvitManGetOnShip()->OkButton);
        EXPECT_EQ(InvitManGetOnShip(), nullptr);
        ASSERT_NE(AllotWork(), nullptr);
        ASSERT_TRUE(AllotWork()->Visible);
        Press(*AllotWork()->OkButton);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 15}) + captainPosts});
        ASSERT_NE(OKCancelForm(), nullptr);
        EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要出海吗？"));
        Answer(ok);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 18, static_cast<uint8_t>(ok ? 1 : 2)})});
        EXPECT_EQ(AllotWork(), nullptr);
        Receive(B({19}) + I32(kMate));
        CloseCtrlBoat();
        Frame();
    }
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "nobody listed, sail" : "nobody listed, stay");
        Sail();
        Receive(B({33, 1}) + U16(0) + B({2}) + U16(60));
        Frame();
        ASSERT_NE(InvitManGetOnShip(), nullptr);
        Press(*InvitManGetOnShip()->OkButton);
        EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要出海吗？"));
        Answer(ok);
        const std::vector<ByteString> sailed{B({156, 15}) + captainPosts, B({156, 18, 1})};
        const std::vector<ByteString> stayed{B({156, 18, 2})};
        EXPECT_EQ(sent_.Drain(), ok ? sailed : stayed);
        EXPECT_EQ(InvitManGetOnShip(), nullptr);
        CloseCtrlBoat();
        Frame();
    }
    // At sea the control bar's crew command (F5) opens the window again: its OK assigns the
    // posts and closes it, with no question.
    Sail();
    Receive(B({18}) + I32(kMate));
    Receive(B({25, 1}));  // the departure gives the captain his posts
    Frame();
    sent_.Drain();
    uint16_t f5 = platform::VK_F1 + 4;
    MenuHandler()->KeyDown(f5, 0);
    MenuHandler()->KeyUp(f5, 0);
    Frame();
    ASSERT_NE(AllotWork(), nullptr);
    Press(*AllotWork()->OkButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 15}) + captainPosts});
    EXPECT_EQ(AllotWork(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, nullptr) << "no question";
}

// An invitation aboard (186/17) asks with the inviter's name and the ship's; the answer goes
// back as 156/14 with the inviter and 1 (yes) or 2 (no).
TEST_F(ShipCrewSupplyWires, TheInvitationAboardIsAnsweredWithTheInvitersId) {
    role_.CharacterId = kMate;
    men_.OwnAvatarId = kMate;
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "yes" : "no");
        Receive(B({17}) + I32(kCaptain) + "Sea");
        Frame();
        ASSERT_NE(OKCancelForm(), nullptr);
        EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("Cap邀请你上「Sea」号，你是否愿意跟他(她)一起冒险？"));
        Answer(ok);
        EXPECT_EQ(sent_.Drain(),
                  std::vector<ByteString>{B({156, 14}) + I32(kCaptain) + B({static_cast<uint8_t>(ok ? 1 : 2)})});
    }
}

// The sea map's ship services 59 to 61, run by a map event: each asks 156/50 with its own
// byte; 61 lays the ship's work area first and asks nothing while the area is laid.
TEST_F(ShipCrewSupplyWires, TheSeaMapShipServicesAskWithTheirByte) {
    Sail();
    ASSERT_NE(BoatManager()->OwnShip, nullptr);
    auto runEvent = [&](int32_t service) {
        TRud_Effect& e = scene_.QueueEffect({TTouchRecord::MapObject, 1, 1, "event"});
        e.Kind = 19;
        e.Param = service;
        scene_.RunEffect();
        return sent_.Drain();
    };
    struct Case {
        int32_t service;
        std::vector<ByteString> sent;
    } const cases[] = {
        {59, {B({156, 50, 1})}},
        {60, {B({156, 50, 2})}},
        {61, {B({156, 50, 3})}},
        {61, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        EXPECT_EQ(runEvent(c.service), c.sent);
    }
    EXPECT_TRUE(BoatManager()->Raining);
}

// The captain's gun 1 fires (186/51 from the own ship, the gun this client mans): the shot
// flies and, where it lands, this client reports the landing (156/32: the shot, the point
// moved by the landing check, the check, and the other ships near that point).
TEST_F(ShipCrewSupplyWires, TheOwnGunsShotReportsWhereItLands) {
    Sail();
    Receive(B({20, 1}) + I32(kCaptain) + B({10}));
    Receive(B({25, 1}));
    const TMav_Boat& own = *BoatManager()->OwnShip;
    const uint16_t tx = uint16_t(own.X + 300), ty = uint16_t(own.Y);
    Receive(B({60}) + I32(kOther) + B({1, 1}) + "s" + U16(1000) + U16(1000) + U16(tx + 50) + U16(ty));
    sent_.Drain();
    Receive(B({51}) + I32(kCaptain) + B({1}) + U16(7) + U16(tx) + U16(ty) + B({30, 3, 2}));
    std::vector<ByteString> all;
    const std::vector<ByteString> reports = TicksUntilSent(32, all);
    ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(all);
    const ByteString& r = reports[0];
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(r.substr(0, 4), B({156, 32}) + U16(7));
    const uint8_t check = uint8_t(r[8]);
    // The shell comes down on its flight's curve, a few pixels short of the aimed point.
    EXPECT_NEAR(int32_t(uint8_t(r[4]) | uint8_t(r[5]) << 8) - check, tx, 40);
    EXPECT_NEAR(int32_t(uint8_t(r[6]) | uint8_t(r[7]) << 8) - check, ty, 40);
    EXPECT_EQ(r.substr(9), I32(kOther));
}

// An NPC ship of the sea map (186/100) near the captain's ship: the boat manager's scan
// reports the engagement (156/63 with 1) and the NPC ship is then steered by this client:
// it sails (156/60 from its point) and fires at the captain's ship (156/62, ending in 3);
// its shot (186/51) is reported where it lands (156/64); when the captain's ship sinks
// (186/77) the NPC ship is let go (156/63 with 2).
TEST_F(ShipCrewSupplyWires, TheNpcShipSteeredHereReportsItsEngagementItsCourseAndItsShots) {
    constexpr int32_t kNpc = 100000003;
    Sail();
    Receive(B({25, 1}));
    const TMav_Boat& own = *BoatManager()->OwnShip;
    const int32_t ox = own.X, oy = own.Y;
    Receive(B({100}) + I32(kNpc) + U16(1000) + U16(uint16_t(ox + 300)) + U16(uint16_t(oy)) + I32(0));
    sent_.Drain();
    std::vector<ByteString> all;
    EXPECT_EQ(TicksUntilSent(63, all), std::vector<ByteString>{B({156, 63}) + I32(kNpc) + B({1})});
    const std::vector<ByteString> volley = TicksUntilSent(62, all);
    ASSERT_FALSE(volley.empty()) << ::testing::PrintToString(all);
    EXPECT_EQ(volley[0].size(), 12u);
    EXPECT_EQ(volley[0].substr(0, 10), B({156, 62}) + I32(kNpc) + U16(uint16_t(ox)) + U16(uint16_t(oy)));
    EXPECT_EQ(uint8_t(volley[0].back()), 3);
    bool sailed = false;
    for (const ByteString& m : all)
        sailed = sailed || (m.size() == 13 && m.substr(0, 6) == B({156, 60}) + I32(kNpc));
    if (!sailed) sailed = !TicksUntilSent(60, all).empty();
    EXPECT_TRUE(sailed) << ::testing::PrintToString(all);

    Receive(B({51}) + I32(kNpc) + B({1}) + U16(9) + U16(uint16_t(ox)) + U16(uint16_t(oy)) + B({30, 3, 2}));
    const std::vector<ByteString> reports = TicksUntilSent(64, all);
    ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(all);
    EXPECT_EQ(reports[0].substr(0, 4), B({156, 64}) + U16(9));

    sent_.Drain();
    Receive(B({77}) + I32(kCaptain) + B({3, 3}) + "Sea" + U16(uint16_t(ox)) + U16(uint16_t(oy)) + B({0}));
    std::vector<ByteString> released;
    for (const ByteString& m : sent_.Drain())
        if (m.substr(0, 2) == B({156, 63})) released.push_back(m);
    EXPECT_EQ(released, std::vector<ByteString>{B({156, 63}) + I32(kNpc) + B({2})});
}

// The captain's press on his own ship takes him onto its deck; a press on the deck (the sea
// map's ground free there) walks him there and tells the server the deck point (156/46),
// not a map walk.
TEST_F(ShipCrewSupplyWires, APressOnTheDeckWalksThereAndReportsTheDeckPoint) {
    Sail();
    Receive(B({20, 1}) + I32(kCaptain) + B({0}));  // the captain holds no post: he walks the deck
    Receive(B({25, 1}));
    Receive(B({82}) + I32(kCaptain) + B({1}));  // aboard
    ASSERT_EQ(CtrlBoat()->DeckWalker, 1);
    TMav_BoatManager& boats = *BoatManager();
    camera_.CameraLeft = boats.OwnShip->X - 400;
    camera_.CameraTop = boats.OwnShip->Y - 300;
    Click(400 - boats.OwnShip->BoxOffsetX + 1, 300 - boats.OwnShip->BoxOffsetY + 1);
    ASSERT_TRUE(boats.OnDeck);
    // The sea map's ground, free cells all over.
    TRud_Draw ground;
    ground.MapWidth = 40;
    ground.MapHeight = 40;
    ScopedGlobal<TRud_Draw*> groundGlobal(RudDraw(), &ground);
    sent_.Drain();
    Click(300, 200);
    const std::vector<ByteString> sent = sent_.Drain();
    EXPECT_EQ(sent, std::vector<ByteString>{B({156, 46}) + U16(300) + U16(200)});
}

// A harbour supply left at nothing asks "倘若不补给任何物资，船身会动不了，确定不补给吗？":
// cancel keeps the window for the player, OK closes it; neither orders anything.
TEST_F(ShipCrewSupplyWires, AnEmptyHarbourSupplyAsksBeforeItClosesWithoutAnOrder) {
    Receive(B({45, 1}) + U16(500) + U16(0));
    Frame();
    ASSERT_NE(SeaSupply(), nullptr);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "cancel");
        Press(*SeaSupply()->OkButton);
        ASSERT_NE(OKCancelForm(), nullptr);
        EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("倘若不补给任何物资，船身会动不了，确定不补给吗？"));
        // The player's press on the question's button; the question leaves after its
        // pressed look.
        Press(ok ? *OKCancelForm()->OkButton : *OKCancelForm()->CancelButton);
        clock_.AdvanceMs(300);
        Frame();
        Frame();
        EXPECT_FALSE(OKCancelForm()->Visible);
        EXPECT_EQ(SeaSupply() != nullptr, !ok);
        if (!ok) {
            EXPECT_EQ(MenuHandler()->ModalWindow, SeaSupply());
        }
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
    }
}

// While the captain's ship control exists, the supply line of the harbour menu (map event
// 69) opens the supply window on the ship's own counts (food 300, sailors 60 on board), and
// its order goes out as a supply purchase (156/21) with what was added.
TEST_F(ShipCrewSupplyWires, TheHarbourMenusSupplyLineBuysOnTheShipsOwnCounts) {
    Sail();
    TRud_Effect& service = scene_.QueueEffect({TTouchRecord::MapObject, 1, 1, "event"});
    service.Kind = 19;
    service.Param = 69;
    scene_.RunEffect();
    Frame();
    TMav_MainSelForm* menu = MainSelForm();
    ASSERT_NE(menu, nullptr);
    const auto line = std::find(menu->Lines.begin(), menu->Lines.end(), ByteString("补    给"));
    ASSERT_NE(line, menu->Lines.end());
    Click(menu->Left + 135, menu->Top + 135 + 16 * int32_t(line - menu->Lines.begin()) + 8);
    ASSERT_NE(SeaSupply(), nullptr);
    EXPECT_EQ(SeaSupply()->Type, 4);
    EXPECT_EQ(SeaSupply()->Editors[1]->Text, "300");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
    // Sailors 60 + 100 pass the sailors' room of 100: the editor stops at the room with its
    // note, and the order adds the 40 between.
    Press(*SeaSupply()->PlusButtons[2]);
    EXPECT_EQ(SeaSupply()->Editors[2]->Text, "100");
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"水手已超载，上限是100"});
    Press(*SeaSupply()->OkButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 21, 2}) + U16(40)});
    EXPECT_EQ(SeaSupply(), nullptr);
}

}  // namespace
}  // namespace qc::test::crew_supply_wires
