// The ship control bar as the running client reaches it: the client built through the real
// composition root with its user-interface core and game windows, the ship notices of code
// 186 dispatched through the message registry, the player's keys given to the menu
// handler's key router and his presses to its mouse router.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/picture/plain_pic.h"
#include "core/client_context.h"
#include "core/server_stored_values.h"
#include "features/sea/mav_ammufire.h"
#include "features/sea/mav_ammumanager.h"
#include "features/sea/mav_ammunition.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_mainselform.h"
#include "features/sea/mav_workerpop.h"
#include "features/sea/sea_zone.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_controlform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kShipCaptain = 5000, kShipMate = 5001;

// The captain (or a crew member) of a tiger-class ship on sea zone 1 (map 9801), its bar
// made by the departure notices; the camera looks at (10,000, 1,600).
class ShipControlWires : public ::testing::Test {
protected:
    ShipControlWires() {
        SetTickNow(100000);
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        players_.GetPlayer(players_.IndexOrAdd(kShipCaptain))->SetName("Cap");
        players_.GetPlayer(players_.IndexOrAdd(kShipMate))->SetName("Mate");
        men_.OwnAvatarId = kShipCaptain;
        men_.GetMan(men_.AddMan(kShipCaptain))->PlaceAt(400, 300, 4);
        scene_.CurrentMapId = 9801;
        camera_.CameraLeft = 10000;
        camera_.CameraTop = 1600;
    }
    ~ShipControlWires() override {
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
    void Press(uint16_t key) {
        MenuHandler()->KeyDown(key, 0);
        MenuHandler()->KeyUp(key, 0);
    }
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
    }
    // The captain's tiger-class ship sets sail with a mast (part 10) and a gun (part 21) as
    // seen by `own`; `gunner` (the captain or a crew member) gets gun 1, the departure
    // follows, then six shots of the first ammunition kind.
    TMav_CtrlBoat& SailWithGun(int32_t own, int32_t gunner) {
        role_.CharacterId = own;
        Receive(B({30}) + I32(kShipCaptain) + B({3, 3}) + "Sea" + B({4, 10, 30, 7, 21, 20}));
        EXPECT_NE(CtrlBoat(), nullptr);
        if (gunner != kShipCaptain) Receive(B({31}) + I32(gunner));
        Receive(B({20, 1}) + I32(gunner) + B({10}));
        Receive(B({25, 1}));
        Receive(B({76}) + U16(6) + U16(0) + U16(0) + U16(0) + U16(0) + U16(0));
        sent_.Drain();
        return *CtrlBoat();
    }
    // The reload notice for gun 1 (one second), the second passing, then the space key.
    void ReloadAndAim() {
        Receive(B({50, 1, 1}));
        SetTickNow(TickNow() + 1500);
        Press(platform::VK_SPACE);
    }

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

// The aim key arms the aiming cursor once the reload bar is full; the next press on the map
// is the target: inside the sea map's safe area it is refused, elsewhere 156/31 carries the
// ship, the gun, the map point, the angle and the gun class. Both ways the charging ends.
TEST_F(ShipControlWires, TheAimingCursorTakesThePressOnTheMapAndTheSafeAreaRefusesIt) {
    TMav_CtrlBoat& bar = SailWithGun(kShipCaptain, kShipCaptain);
    ASSERT_TRUE(bar.Visible);
    ASSERT_TRUE(bar.AtGun);
    struct Case {
        const char* what;
        int32_t x, y;  // screen point; the map point is 10,000 / 1,600 further
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        // (10,400, 1,800) lies in zone 1's safe area (10,320, 1,776)-(10,512, 2,016).
        {"safe area", 400, 200, {}, {"安全区域不能炮击"}},
        {"open sea", 100, 100, {B({156, 31}) + I32(kShipCaptain) + B({1}) + U16(10100) + U16(1700) + B({45, 2})}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReloadAndAim();
        ASSERT_EQ(GameCursor()->CursorNumber, 46);
        EXPECT_EQ(bar.Charging, 1);
        notes_.notes.clear();
        Click(c.x, c.y);
        EXPECT_EQ(bar.Charging, 0);
        EXPECT_EQ(GameCursor()->CursorNumber, 0);
        EXPECT_EQ(sent_.Drain(), c.sent);
        EXPECT_EQ(notes_.notes, c.notes);
    }
}

// A right press while the aiming cursor is armed cancels the shot: the charging ends as
// with a shot, nothing is sent and the normal cursor is back (no shot to resume).
TEST_F(ShipControlWires, ARightPressCancelsTheAimAndEndsTheCharging) {
    TMav_CtrlBoat& bar = SailWithGun(kShipCaptain, kShipCaptain);
    ReloadAndAim();
    ASSERT_EQ(GameCursor()->CursorNumber, 46);
    ASSERT_EQ(bar.Charging, 1);
    sent_.Drain();
    MenuHandler()->SetMousePos(100, 100);
    Frame();
    MenuHandler()->MouseDown(1, 0, 100, 100);
    MenuHandler()->MouseUp(1, 0, 100, 100);
    EXPECT_EQ(bar.Charging, 0);
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
    EXPECT_EQ(GameCursor()->LastAction, 0);
    EXPECT_TRUE(sent_.Drain().empty());
}

// A name on the crew post pop-up becomes the whisper partner of the control bar; on the
// position card the captain's own name changes nothing for the captain.
TEST_F(ShipControlWires, ANameOnThePostPopupBecomesTheWhisperPartner) {
    TMav_CtrlBoat& bar = SailWithGun(kShipCaptain, kShipMate);
    ASSERT_NE(ControlForm(), nullptr);
    ASSERT_NE(bar.WorkerPop, nullptr);
    // Resting on the gun icon (window point (270, 40)) opens the pop-up with kind 2.
    MenuHandler()->SetMousePos(bar.Left + 270, bar.Top + 40);
    Frame();
    SetTickNow(TickNow() + 401);
    Frame();
    ASSERT_TRUE(bar.WorkerPop->IsOpen());
    ASSERT_EQ(bar.WorkerPop->Kind, 2);
    const auto rows = TMav_WorkerPop::RowsOf(bar, 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, kShipMate);
    ControlForm()->TalkTargetId = 0;
    const int32_t x = bar.WorkerPop->Left + rows[0].Box.Left + 2, y = bar.WorkerPop->Top + rows[0].Box.Top + 2;
    Click(x, y);
    EXPECT_EQ(ControlForm()->TalkTargetId, kShipMate);
    EXPECT_EQ(bar.ChannelButton->Channel, 1) << "the bar's chat line whispers";
}

// The sea scene's map event 62 asks for the ship request (156/19) once: the bar's request
// flag holds it back until the captain steers anew.
TEST_F(ShipControlWires, TheSeaScenesShipRequestGoesOnceUntilTheCaptainSteers) {
    TMav_CtrlBoat& bar = SailWithGun(kShipCaptain, kShipCaptain);
    auto runEvent = [&] {
        TRud_Effect& service = scene_.QueueEffect({TTouchRecord::MapObject, 1, 1, "event"});
        service.Kind = 19;
        service.Param = 62;
        scene_.RunEffect();
    };
    runEvent();
    runEvent();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 19})});
    EXPECT_EQ(bar.EventRequest, 1);
    // The captain's press on the sea sets a new course.
    ASSERT_NE(BoatManager()->OwnShip, nullptr);
    Click(700, 100);
    const std::vector<ByteString> course = sent_.Drain();
    ASSERT_FALSE(course.empty());
    EXPECT_EQ(course.front().substr(0, 2), B({156, 16}));
    EXPECT_EQ(bar.EventRequest, 0);
    runEvent();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 19})});
}

// On the sea headquarters' map (9857) event 62 asks for nothing while the headquarters'
// siege runs: the server's sea-building switch (182/20) starts it with byte 1 and ends it
// with another byte. Outside that map the siege holds nothing back.
TEST_F(ShipControlWires, TheHeadquartersSeaAsksForTheShipOnlyOutsideItsSiege) {
    ScopedGlobal<bool> siegeScope{StoredValues().SiegeRunning, false};
    TMav_CtrlBoat& bar = SailWithGun(kShipCaptain, kShipCaptain);
    auto runEvent = [&] {
        bar.EventRequest = 0;
        TRud_Effect& service = scene_.QueueEffect({TTouchRecord::MapObject, 1, 1, "event"});
        service.Kind = 19;
        service.Param = 62;
        scene_.RunEffect();
        return sent_.Drain();
    };
    auto siege = [&](uint8_t on) { client_.Context().Messages().Dispatch(client_.Context(), 182, B({20, on})); };
    const std::vector<ByteString> asks{B({156, 19})};
    struct Step {
        const char* what;
        int32_t map;
        uint8_t switchByte;
        bool asked;
    } const steps[] = {
        {"headquarters, no siege", 9857, 0, true},
        {"headquarters, siege", 9857, 1, false},
        {"sea zone, siege", 9801, 1, true},
        {"headquarters, siege over", 9857, 2, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        siege(st.switchByte);
        sent_.Drain();
        scene_.CurrentMapId = st.map;
        EXPECT_EQ(runEvent(), st.asked ? asks : std::vector<ByteString>{});
    }
}

// Steering is the captain's walk: a paralysed, sealed or stunned captain is told so and
// the ship keeps its course; once free, the press steers to the walk's target, moved one
// pixel to the right when its coordinates sum to an odd number.
TEST_F(ShipControlWires, TheCaptainsSteeringPassesTheRefusalsOfAWalk) {
    SailWithGun(kShipCaptain, kShipCaptain);
    ASSERT_NE(BoatManager()->OwnShip, nullptr);
    struct Case {
        size_t slot;
        const char* note;
    };
    const Case cases[] = {{3, "麻痹中......"}, {6, "封穴中......"}, {9, "昏迷中......"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        role_.StatusSlots[c.slot] = 1;
        notes_.notes.clear();
        Click(700, 100);
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{c.note});
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
        role_.StatusSlots[c.slot] = 0;
    }
    Click(701, 100);
    const std::vector<ByteString> course = sent_.Drain();
    ASSERT_FALSE(course.empty());
    ASSERT_GE(course.front().size(), 8u);
    EXPECT_EQ(course.front().substr(0, 2), B({156, 16}));
    // Map point (10,701, 1,700) sums to an odd number: the course is (10,702, 1,700).
    EXPECT_EQ(course.front().substr(4, 4), U16(10702) + U16(1700));
    // A click on the own ship is a click on the ship, not a walk: a paralysed captain goes
    // onto the deck all the same.
    role_.StatusSlots[3] = 1;
    notes_.notes.clear();
    const TMav_Boat& ship = *BoatManager()->OwnShip;
    camera_.CameraLeft = ship.X - 400;
    camera_.CameraTop = ship.Y - 300;
    Click(400 - ship.BoxOffsetX + 1, 300 - ship.BoxOffsetY + 1);
    EXPECT_TRUE(BoatManager()->OnDeck);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{});
    role_.StatusSlots[3] = 0;
}

// The captain sends a crew member off the ship on sea zone 1 (186/19 with his id): he goes
// ashore on its land map in scene mode 1, the bar closes, and nothing of the sea map stays
// under the mouse.
TEST_F(ShipControlWires, ACrewMemberSentOffGoesAshoreAndForgetsTheSeaUnderTheMouse) {
    SailWithGun(kShipMate, kShipMate);
    // A world object of the sea map under the mouse, as the map's drawing leaves it.
    Tqo_Element seaObject;
    MenuHandler()->Hovered = &seaObject;
    notes_.notes.clear();
    Receive(B({19}) + I32(kShipMate));
    EXPECT_EQ(scene_.CurrentMapId, 10400);
    EXPECT_EQ(scene_.SceneMode, 1);
    EXPECT_EQ(MenuHandler()->Hovered, nullptr);
    EXPECT_EQ(CtrlBoat(), nullptr);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"船长请你下船"});
}

// Setting sail (186/30) puts the ship where the departure says: the captain on a tile map
// at his last press on the map (the own avatar's place before any press), on a harbour
// map at the harbour's point, elsewhere at the map's sea entry; a crew member leaving a
// harbour or a scene map is taken to the sea map, the camera on the ship's point.
TEST_F(ShipControlWires, SettingSailStartsTheShipAtTheDeparturesPoint) {
    men_.GetMan(men_.AddMan(kShipMate))->PlaceAt(420, 320, 4);
    struct Case {
        const char* what;
        int32_t own;
        int32_t mode, map;
        bool press;  // a press on the map at screen (100, 50) before the departure
        int32_t shipX, shipY;
        int32_t mapAfter, cameraLeft, cameraTop;
    };
    const Case cases[] = {
        {"captain, tile map, no press yet", kShipCaptain, 0, 9801, false, 400, 300, 9801, 10000, 1600},
        {"captain, tile map, after a press", kShipCaptain, 0, 9801, true, 10100, 1650, 9801, 10000, 1600},
        {"captain, harbour", kShipCaptain, 0, 9854, false, 422, 800, 9854, 10000, 1600},
        {"captain, scene map", kShipCaptain, 1, 10100, false, 10089, 865, 10100, 10000, 1600},
        {"crew, harbour", kShipMate, 0, 9855, false, 422, 800, 9855, 422 - 403, 800 - 246},
        {"crew, scene map", kShipMate, 1, 66, false, 1318, 4869, 9804, 1318 - 403, 4869 - 246},
        {"crew, tile map", kShipMate, 0, 66, false, 1318, 4869, 66, 10000, 1600},
        {"crew, scene map without a harbour", kShipMate, 1, 1000, false, 420, 320, 1000, 10000, 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role_.CharacterId = c.own;
        men_.OwnAvatarId = c.own;
        men_.Find(kShipMate)->ShipId = 0;
        scene_.CurrentMapId = c.map;
        scene_.SceneMode = c.mode;
        camera_.CameraLeft = 10000;
        camera_.CameraTop = 1600;
        if (c.press) Click(100, 50);
        Receive(B({30}) + I32(kShipCaptain) + B({3, 3}) + "Sea" + B({4, 10, 30}));
        ASSERT_NE(BoatManager(), nullptr);
        const TMav_Boat* ship = BoatManager()->GetBoat(BoatManager()->FindBoatById(kShipCaptain));
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->X, c.shipX);
        EXPECT_EQ(ship->Y, c.shipY);
        EXPECT_EQ(scene_.CurrentMapId, c.mapAfter);
        EXPECT_EQ(camera_.CameraLeft, c.cameraLeft);
        EXPECT_EQ(camera_.CameraTop, c.cameraTop);
        if (c.mapAfter != c.map) {
            EXPECT_EQ(scene_.SceneMode, 0);
            EXPECT_EQ(men_.Find(kShipMate)->ShipId, kShipCaptain);
        }
        Receive(B({25, 0}));  // the voyage ends
        ASSERT_EQ(CtrlBoat(), nullptr);
    }
}

// The ship list (186/60) makes the control bar when there is none: hidden when the last
// record is the own ship's or on a tile map (scene mode 0), shown otherwise; a record at a
// harbour's anchor point is skipped.
TEST_F(ShipControlWires, TheShipListMakesTheBarShownOnlyOffTileMapsForAnotherShip) {
    const auto record = [](int32_t id, uint16_t x, uint16_t y) {
        return I32(id) + B({1, 1}) + "s" + U16(1000) + U16(1000) + U16(x) + U16(y);
    };
    role_.CharacterId = kShipCaptain;
    struct Case {
        const char* what;
        int32_t mode;
        int32_t lastId;
        bool shown;
    } cases[] = {
        {"tile map, another ship", 0, kShipMate, false},
        {"scene map, the own ship last", 1, kShipCaptain, false},
        {"scene map, another ship last", 1, kShipMate, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene_.SceneMode = c.mode;
        ASSERT_EQ(CtrlBoat(), nullptr);
        Receive(B({60}) + record(kShipCaptain, 700, 700) + record(c.lastId, 900, 900));
        ASSERT_NE(CtrlBoat(), nullptr);
        Frame();
        EXPECT_EQ(CtrlBoat()->Visible, c.shown);
        CloseCtrlBoat();
        MenuHandler()->ProcessQueues();
        BoatManager()->ClearOtherShips();
    }
    scene_.SceneMode = 0;
    scene_.CurrentMapId = 9853;
    Receive(B({60}) + record(kShipMate, 980, 1127));
    EXPECT_LT(BoatManager()->FindBoatById(kShipMate), 0) << "the anchor point's record is skipped";
}

// The crew's place on the deck is the deck (drawn) position, apart from the map position
// that stays the ship's point at sea: going on deck puts the crew without one at the large
// deck's start (560, 540), the crew's deck movement (186/81) walks it there frame by frame
// while the deck is shown and puts it there when it is not; the deck's drawing lists the
// crew at its deck position.
TEST_F(ShipControlWires, TheCrewStandsAndWalksOnTheDeckAtItsDeckPosition) {
    role_.CharacterId = kShipCaptain;
    Tqo_Man& mate = *men_.GetMan(men_.AddMan(kShipMate));
    mate.PlaceAt(420, 320, 4);
    mate.SetSpeed(20);
    Tqo_Man& own = *men_.OwnAvatar();
    Receive(B({30}) + I32(kShipCaptain) + B({3, 3}) + "Sea" + B({4, 10, 30}));
    Receive(B({31}) + I32(kShipMate));
    Receive(B({20, 1}) + I32(kShipCaptain) + B({0}) + I32(kShipMate) + B({0}));
    Receive(B({25, 1}));
    Receive(B({82}) + I32(kShipCaptain) + B({1}) + I32(kShipMate) + B({1}));
    ASSERT_NE(CtrlBoat(), nullptr);
    ASSERT_EQ(CtrlBoat()->DeckWalker, 1);
    TMav_BoatManager& boats = *BoatManager();
    ASSERT_NE(boats.OwnShip, nullptr);
    const int32_t shipX = boats.OwnShip->X, shipY = boats.OwnShip->Y;
    // The captain's press on the own ship, the camera over it, takes him onto the deck.
    camera_.CameraLeft = shipX - 400;
    camera_.CameraTop = shipY - 300;
    Click(400 - boats.OwnShip->BoxOffsetX + 1, 300 - boats.OwnShip->BoxOffsetY + 1);
    ASSERT_TRUE(boats.OnDeck);
    ASSERT_TRUE(client_.Context().Sea().ShipSceneActive());
    EXPECT_EQ(std::pair(mate.DrawnX, mate.DrawnY), std::pair(560, 540));
    EXPECT_EQ(std::pair(mate.GetX(), mate.GetY()), std::pair(420, 320)) << "the map position is not the deck's";
    EXPECT_EQ(std::pair(own.GetX(), own.GetY()), std::pair(shipX, shipY));
    EXPECT_NE(std::pair(own.DrawnX, own.DrawnY), std::pair(0, 0)) << "the captain stands on the deck too";
    // The mate walks 40 pixels east on the deck: the leg starts at his deck position.
    Receive(B({81}) + I32(kShipMate) + U16(600) + U16(540));
    EXPECT_EQ(mate.Motion, 1);
    EXPECT_EQ(std::pair(mate.FromX, mate.FromY), std::pair(560, 540));
    for (int i = 0; i < 200 && mate.Motion == 1; ++i) {
        SetTickNow(TickNow() + 20);
        men_.RunFrames();
    }
    EXPECT_EQ(mate.Motion, 0);
    EXPECT_EQ(std::pair(mate.DrawnX, mate.DrawnY), std::pair(600, 540));
    EXPECT_EQ(std::pair(mate.GetX(), mate.GetY()), std::pair(420, 320));
    // The deck's drawing lists him at his deck position.
    camera_.CameraLeft = 0;
    camera_.CameraTop = 0;
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    camera_.DrawMapObjects(frame);
    bool listed = false;
    for (int32_t i = 0; i < camera_.DrawCount; ++i) {
        const DrawEntry& e = camera_.DrawEntries[size_t(i)];
        if (e.Kind != DrawObjectKind::Man || e.Id != kShipMate) continue;
        listed = true;
        EXPECT_EQ(e.X, 600);
    }
    EXPECT_TRUE(listed);
    // Off the deck the movement puts him there.
    boats.LeaveDeck();
    Receive(B({81}) + I32(kShipMate) + U16(700) + U16(500));
    EXPECT_EQ(mate.Motion, 0);
    EXPECT_EQ(std::pair(mate.DrawnX, mate.DrawnY), std::pair(700, 500));
    EXPECT_EQ(std::pair(mate.GetX(), mate.GetY()), std::pair(420, 320));
}

// The harbour's map event (64) opens its choice window; a line's box takes its left and top
// edges and leaves its right and bottom ones to the next: a press on x 224 of the first line
// chooses nothing, one on x 223 takes the ship to sea (156/11) and closes the window.
TEST_F(ShipControlWires, TheHarbourMenuLinesLeaveTheirRightAndBottomEdgesOut) {
    role_.CharacterId = kShipCaptain;
    TRud_Effect& service = scene_.QueueEffect({TTouchRecord::MapObject, 1, 1, "event"});
    service.Kind = 19;
    service.Param = 64;
    scene_.RunEffect();
    Frame();
    TMav_MainSelForm* menu = MainSelForm();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Lines.size(), 4u);  // not map 66: no consignment line
    sent_.Drain();
    Click(menu->Left + 224, menu->Top + 135 + 2);
    Click(menu->Left + 135, menu->Top + 135 + 16);  // the first line's bottom edge
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
    ASSERT_EQ(MainSelForm(), menu);
    Click(menu->Left + 223, menu->Top + 135 + 15);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 11})});
    Frame();
    EXPECT_EQ(MainSelForm(), nullptr);
}

// In the fortress's sea zone (its objects from 194/1 once the ship has set sail), a shot
// at the fortress (188/82, object 10000) flies from the shooter's point to the fortress's
// point (7368, 3912), where its hit shows; a shot at a gun flies with the gun's own shells
// from the shooter's point to 100 pixels above the gun, and one at a bunker shows nothing.
// A miss on the fortress (188/83 result 3) shows the miss burst; the bunker's strength
// (188/84) picks its picture.
TEST_F(ShipControlWires, ShotsAtTheFortressAndItsGunsFlyFromTheShootersPoint) {
    role_.CharacterId = kShipCaptain;
    Receive(B({30}) + I32(kShipCaptain) + B({3, 3}) + "Sea" + B({4, 10, 30}));
    ASSERT_NE(BoatManager(), nullptr);
    const auto object = [](uint8_t kind, uint16_t x, uint16_t y) { return B({kind}) + U16(x) + U16(y) + I32(8000); };
    const auto zone = [&](const ByteString& rest) { client_.Context().Messages().Dispatch(client_.Context(), 188, rest); };
    client_.Context().Messages().Dispatch(client_.Context(), 194,
                                          B({1}) + U16(2) + object(40, 3000, 2000) + object(20, 5000, 2500));
    ASSERT_NE(SeaZoneObject(2), nullptr);
    FreeAmmuManager();

    zone(B({82}) + U16(10000) + U16(7000) + U16(4000));
    ASSERT_NE(AmmuManager(), nullptr);
    ASSERT_EQ(AmmuManager()->Throws().Count(), 1);
    const TMav_Ammunition& shell = *AmmuManager()->Throws().At(0);
    EXPECT_EQ(std::pair(shell.StartX, shell.StartY), std::pair(7000, 4000));
    EXPECT_EQ(std::pair(shell.TargetX, shell.TargetY), std::pair(7368, 3912));
    ASSERT_EQ(AmmuManager()->Bursts().Count(), 1);
    EXPECT_EQ(std::pair(AmmuManager()->Bursts().At(0)->X, AmmuManager()->Bursts().At(0)->Y), std::pair(7368, 3912));

    zone(B({82}) + U16(2) + U16(4800) + U16(2600) + U16(1) + U16(2500) + U16(1900));
    EXPECT_EQ(SeaZoneObject(2)->Shells, nullptr) << "a bunker is not shot at with shells";
    TZil_SeaZoneEqu& gun = *SeaZoneObject(1);
    ASSERT_NE(gun.Shells, nullptr);
    ASSERT_EQ(gun.Shells->Throws().Count(), 1);
    const TMav_Ammunition& gunShell = *gun.Shells->Throws().At(0);
    EXPECT_EQ(std::pair(gunShell.StartX, gunShell.StartY), std::pair(2500, 1900));
    EXPECT_EQ(std::pair(gunShell.TargetX, gunShell.TargetY), std::pair(3000, 1900));
    EXPECT_EQ(std::pair(gun.ShooterX, gun.ShooterY), std::pair(2500, 1900));
    EXPECT_EQ(AmmuManager()->Throws().Count(), 1) << "the gun's shells are its own";

    zone(B({83}) + U16(10000) + U16(7000) + U16(4000) + B({3}));
    ASSERT_EQ(AmmuManager()->Bursts().Count(), 2);
    EXPECT_EQ(AmmuManager()->Bursts().At(1)->Kind, 15);
    EXPECT_EQ(std::pair(AmmuManager()->Bursts().At(1)->X, AmmuManager()->Bursts().At(1)->Y), std::pair(7000 - 55, 4000 - 80));

    TZil_SeaZoneEqu& bunker = *SeaZoneObject(2);
    for (const auto& [value, picture] : {std::pair{8000, 41195}, std::pair{5000, 41197}, std::pair{0, 41199}}) {
        zone(B({84}) + U16(2) + I32(value));
        EXPECT_EQ(bunker.Value, value);
        EXPECT_EQ(bunker.Picture, picture) << value;
    }
    FreeAmmuManager();
    Receive(B({25, 0}));
    SeaZone() = SeaZoneState{};
}

}  // namespace
}  // namespace qc::test
