// The own ship's deck through the whole client: going on deck and back, the fires of a
// burning ship, the deck's hotspots, the rain, the own ship after a map change, the camera
// and the encounter distance at sea, the supply window's active entry, the firing
// animation and the projectile manager freed on map entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <vector>

#include "base/byte_io.h"
#include "base/errors.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/coded_font.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "features/sea/mav_ammumanager.h"
#include "world/children.h"
#include "world/qo_mapctrl.h"
#include "engine/picture/plain_pic.h"
#include "features/sea/mav_boatfire.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_seasupply.h"
#include "features/sea/sea_zone.h"
#include "features/sects/mav_textinputform.h"
#include "handlers/news_more_fixture.h"
#include "scene/rud_draw.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"

namespace qc::test {
namespace {

constexpr int32_t kDeckAnn = 61;

struct DeckBattle final : FakeBattle {
    int seaPictureLoads = 0;
    void LoadSeaBattlePictures() override { ++seaPictureLoads; }
};

class SeaDeckTest : public NewsMoreTest {
protected:
    SeaDeckTest() {
        Player(kNewsOwnId, "Cap");
        Player(kDeckAnn, "Ann");
        own = &Man(kNewsOwnId, 2000, 3000);
        men.OwnAvatarId = kNewsOwnId;
        TMav_BoatManager& m = EnsureBoatManager();
        m.OwnAboardShipId = 0;
        m.ClearOtherShips();
        m.OwnShipId = 0;
        m.AtSea = m.OnDeck = m.Burning = m.DeckFiresLit = false;
        m.ClearDeckFires();
        scene.SceneMode = 0;
        scene.CurrentMapId = 9801;
        client.Context().battle.Set(&deckBattle);
    }
    ~SeaDeckTest() override {
        CloseSeaSupply();
        CloseCtrlBoat();
        FreeAmmuManager();
        if (TMav_BoatManager* m = BoatManager()) {
            m->OwnAboardShipId = 0;
            m->ClearOtherShips();
            m->OwnShipId = 0;
            m->AtSea = m->OnDeck = m->Burning = m->DeckFiresLit = false;
            m->ClearDeckFires();
            m->StopRain();
        }
        client.Context().battle.Set(&battle);
    }
    // The own ship of the kind out at sea: 186/30, then the departure 186/25.
    TMav_BoatManager& Sail(int32_t captain, uint8_t kind) {
        Send(186, B(30) + I32(captain) + B(kind) + B(3) + "Sea");
        Send(186, B({25, 1}));
        return *BoatManager();
    }
    Tqo_Man* own = nullptr;
    DeckBattle deckBattle;
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
};

TEST_F(SeaDeckTest, GoingOnDeckByKindAndTheFiresOfABurningShip) {
    struct Case {
        uint8_t kind;
        int32_t deckMap;
        int32_t fires;
    };
    // Kinds 3-6 light 18 + 10 fires, kinds 1 and 2 fourteen, 7 and 8 none.
    for (const Case& c : {Case{1, 9903, 14}, Case{3, 9902, 28}, Case{6, 9902, 28}, Case{7, 9903, 0}, Case{8, 0, 0}}) {
        SCOPED_TRACE(c.kind);
        TMav_BoatManager& m = Sail(kNewsOwnId, c.kind);
        EXPECT_EQ(TMav_BoatManager::DeckMapOf(c.kind), c.deckMap);
        m.Burning = true;
        m.DeckFiresLit = false;
        m.ClearDeckFires();
        cursor.SetCursor(0);
        m.EnterDeck();
        // EnterDeck takes kinds 1-6 onto the deck; the fires light for any kind.
        EXPECT_EQ(m.OnDeck, c.kind <= 6);
        EXPECT_EQ(cursor.CursorNumber, c.kind <= 6 ? 11 : 0);
        EXPECT_TRUE(m.DeckFiresLit);
        EXPECT_EQ(m.DeckFires().Count(), c.fires);
        if (c.kind == 3) {
            // The first fire of each kind, moved by its kind's offset.
            EXPECT_EQ(m.DeckFires().At(0)->X, 223 - 125);
            EXPECT_EQ(m.DeckFires().At(0)->Y, 390 - 195);
            EXPECT_EQ(m.DeckFires().At(18)->Kind, 2);
            EXPECT_EQ(m.DeckFires().At(18)->X, 840 - 115);
            EXPECT_EQ(m.DeckFires().At(18)->Id, 918);
        }
        m.LeaveDeck();
        EXPECT_FALSE(m.OnDeck);
        m.ClearDeckFires();
        Send(186, B({25, 0}));
    }
    // A full table lights fewer fires.
    TMav_BoatManager& m = Sail(kNewsOwnId, 3);
    for (int i = 0; i < 20; ++i) m.AddDeckFire(1, 1, 0, 0);
    m.LightDeckFires();
    EXPECT_EQ(m.DeckFires().Count(), 28);
}

TEST_F(SeaDeckTest, TheShipsClickTakesOnlyAStandbyCrewMemberOfTheOwnShipAtSea) {
    // Ann's ship (not the own character's): the own character is crew.
    TMav_BoatManager& m = Sail(kDeckAnn, 3);
    ASSERT_NE(m.OwnShip, nullptr);
    TMav_CtrlBoat& bar = *CtrlBoat();
    bar.AtGun = 1;
    m.OwnShip->ClickDeck();
    EXPECT_FALSE(m.OnDeck);
    ASSERT_FALSE(log.notes.empty());
    EXPECT_EQ(log.notes.back(), "你不是待命人员，无法到甲板上");
    bar.AtGun = 0;
    // Not yet at sea: nothing.
    m.AtSea = false;
    m.OwnShip->ClickDeck();
    EXPECT_FALSE(m.OnDeck);
    m.AtSea = true;
    m.OwnShip->ClickDeck();
    EXPECT_TRUE(m.OnDeck);
    m.LeaveDeck();
    // The captain's own ship: on deck, and back through the server's post assignment for
    // the own (deck-walking) character.
    Send(186, B({25, 0}));
    TMav_BoatManager& mine = Sail(kNewsOwnId, 3);
    mine.OwnShip->ClickDeck();
    ASSERT_TRUE(mine.OnDeck);
    CtrlBoat()->DeckWalker = 1;  // the captain walks his deck
    Send(186, B({20, 1}) + I32(kNewsOwnId) + B(10));
    EXPECT_FALSE(mine.OnDeck);
    EXPECT_EQ(cursor.CursorNumber, 11);
    // Kind 8 never shows its deck.
    Send(186, B({25, 0}));
    TMav_BoatManager& k8 = Sail(kNewsOwnId, 8);
    k8.OwnShip->ClickDeck();
    EXPECT_FALSE(k8.OnDeck);
}

TEST_F(SeaDeckTest, DeckHotspotsAndTheirCursor) {
    struct Case {
        int32_t kind, x, y;
        bool hot;
    };
    for (const Case& c : {Case{1, 423, 818, true}, Case{2, 571, 889, true}, Case{1, 572, 818, false},
                          Case{7, 1458, 566, true}, Case{3, 1057, 351, true}, Case{6, 1630, 485, true},
                          Case{6, 1770, 485, false}, Case{3, 423, 818, false}, Case{8, 423, 818, false},
                          Case{8, 1057, 351, false}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.x << "," << c.y);
        EXPECT_EQ(TMav_BoatManager::IsDeckHotspot(c.kind, c.x, c.y), c.hot);
    }
    // On the deck the work cursor turns into its hotspot form over one, and back; the
    // ground's picked work kind (which the press and the tool work read) follows: 2 over the
    // hotspot, -1 elsewhere.
    TRud_Draw ground;
    ScopedGlobal<TRud_Draw*> groundGlobal(RudDraw(), &ground);
    TMav_BoatManager& m = Sail(kNewsOwnId, 1);
    m.EnterDeck();
    camera.CameraLeft = 400;
    camera.CameraTop = 800;
    handler.MouseX = 30;
    handler.MouseY = 30;
    cursor.SetCursor(20);
    ground.PickedKind = -1;
    m.RunFrame(700100);
    EXPECT_EQ(cursor.CursorNumber, 21);
    EXPECT_EQ(ground.PickedKind, 2);
    m.RunFrame(700110);
    EXPECT_EQ(ground.PickedKind, 2) << "the deck draws no ground that resets it";
    handler.MouseX = 500;
    m.RunFrame(700120);
    EXPECT_EQ(cursor.CursorNumber, 20);
    EXPECT_EQ(ground.PickedKind, -1);
}

TEST_F(SeaDeckTest, TheVoyagesEndAndTheOwnShipsSinkingLeaveTheDeck) {
    TMav_BoatManager& m = Sail(kNewsOwnId, 3);
    m.EnterDeck();
    ASSERT_TRUE(m.OnDeck);
    Send(186, B(77) + I32(kNewsOwnId) + B(3) + B(3) + "Sea" + U16(10) + U16(10) + B(0));
    EXPECT_FALSE(m.OnDeck);
    TMav_BoatManager& again = Sail(kNewsOwnId, 3);
    again.EnterDeck();
    Send(186, B(26));
    EXPECT_FALSE(again.OnDeck);
    EXPECT_EQ(again.OwnShipId, 0);
    EXPECT_EQ(own->ShipId, 0);
}

TEST_F(SeaDeckTest, RainFallsAroundTheOwnShipUntilItSailsOutOfTheBox) {
    TMav_BoatManager& m = Sail(kNewsOwnId, 3);
    m.BeginRain();
    EXPECT_TRUE(m.Raining);
    EXPECT_EQ(m.Rain().Count(), 15);
    EXPECT_EQ(m.Rain().At(14)->X, 600);  // tile (2, 4)
    EXPECT_EQ(m.Rain().At(14)->Y, 400);
    EXPECT_TRUE(m.RainBox.Contains(2000 + 999, 3000 - 1000));
    EXPECT_FALSE(m.RainBox.Contains(2000 + 1000, 3000));
    m.OwnShip->X = m.OwnShip->PreciseX = m.OwnShip->DestX = 3000;
    m.OwnShip->VelocityX = 100;
    m.OwnShip->State = TMav_Boat::kMoving;
    m.OwnShip->LastMoveTime = 0;
    m.OwnShip->Run(700000);
    EXPECT_FALSE(m.Raining);
    EXPECT_EQ(m.Rain().Count(), 0);
}

// A deck fire loops its frames every 100 ms (kind 1: 4-12, kind 2: 8-16) and switches its
// glow every 250 ms; hidden, it stands still. A rain tile shows its five pictures in turn,
// one every 60 ms.
TEST_F(SeaDeckTest, DeckFiresLoopTheirFramesAndRainTilesTheirPictures) {
    const uint32_t t0 = 900000;
    SetTickNow(t0);
    TMav_BoatFire one(1), two(2);
    EXPECT_EQ(one.Frame, 4);
    EXPECT_EQ(one.FrameWidth, 230);
    EXPECT_EQ(two.Frame, 8);
    EXPECT_EQ(two.FrameWidth, 250);
    EXPECT_THROW(TMav_BoatFire(3), RangeError);
    one.Animate(t0 + 100);
    EXPECT_EQ(one.Frame, 4);
    uint32_t t = t0;
    for (int frame : {5, 6, 7, 8, 9, 10, 11, 12, 4, 5}) {
        t += 101;
        one.Animate(t);
        EXPECT_EQ(one.Frame, frame);
    }
    for (const auto& [at, phase] : {std::pair{t0 + 250, 0}, {t0 + 251, 1}, {t0 + 400, 1}, {t0 + 502, 0}}) {
        two.Animate(at);
        EXPECT_EQ(two.GlowPhase, phase) << at;
    }
    two.Hidden = true;
    const uint8_t still = two.Frame;
    two.Animate(t0 + 5000);
    EXPECT_EQ(two.Frame, still);

    TMav_SeaRain rain;
    rain.Animate(t0 + 60);
    EXPECT_EQ(rain.Frame, 0);
    t = t0;
    for (int frame : {1, 2, 3, 4, 0}) {
        t += 61;
        rain.Animate(t);
        EXPECT_EQ(rain.Frame, frame);
    }
}

TEST_F(SeaDeckTest, AMapChangeKeepsTheShipAboardAtTheAvatarAndFreesTheRest) {
    TMav_BoatManager& m = Sail(kNewsOwnId, 3);
    m.PlaceShip(70, 1, "other", 500, 500, 10, 10);
    m.AddNpcShip(TMav_BoatManager::kNpcIdBase + 11, 100, 900, 900, 0);
    EnsureAmmuManager();
    own->PlaceAt(4321, 1234, 4);
    own->ShipId = 0;
    client.Context().Sea().FreeProjectiles();
    client.Context().Sea().MapEntered();
    EXPECT_EQ(AmmuManager(), nullptr);
    EXPECT_EQ(m.FindBoatById(70), -1);
    EXPECT_EQ(m.NpcShips().Count(), 0);
    ASSERT_NE(m.OwnShip, nullptr);
    EXPECT_EQ(m.OwnShip->X, 4321);
    EXPECT_EQ(m.OwnShip->PreciseY, 1234);
    EXPECT_EQ(m.OwnShip->State, TMav_Boat::kMoving);
    EXPECT_EQ(own->ShipId, kNewsOwnId);
    // Aboard nothing: every ship goes and nothing is restored.
    m.OwnAboardShipId = 0;
    client.Context().Sea().MapEntered();
    EXPECT_EQ(m.Ships().Count(), 0);
}

TEST_F(SeaDeckTest, TheCameraAndTheEncounterDistanceFollowTheSailedShip) {
    SeaService& sea = client.Context().Sea();
    int32_t x = -1, y = -1;
    float distance = 0;
    bool none = false;
    EXPECT_FALSE(sea.ShipCameraPoint(x, y));  // no ship
    EXPECT_FALSE(sea.OwnShipDistance(distance, none));
    TMav_BoatManager& m = Sail(kNewsOwnId, 3);
    // Standing on the ship at rest: the avatar; sailing: the ship; on deck: the drawn point.
    m.OwnShip->State = TMav_Boat::kIdle;
    ASSERT_TRUE(sea.ShipCameraPoint(x, y));
    EXPECT_EQ(x, 2000);
    m.OwnShip->State = TMav_Boat::kMoving;
    m.OwnShip->X = 2100;
    ASSERT_TRUE(sea.ShipCameraPoint(x, y));
    EXPECT_EQ(x, 2100);
    own->DrawnX = 640;
    own->DrawnY = 700;
    m.OnDeck = true;
    ASSERT_TRUE(sea.ShipCameraPoint(x, y));
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 700);
    m.OnDeck = false;
    m.SailedDistance = 800;
    ASSERT_TRUE(sea.OwnShipDistance(distance, none));
    EXPECT_EQ(distance, 800.0f);
    EXPECT_FALSE(none);
    m.OwnShip->State = 7;
    sea.OwnShipDistance(distance, none);
    EXPECT_TRUE(none);
    sea.ResetOwnShipDistance();
    EXPECT_EQ(m.SailedDistance, 0.0f);
    // A crew member's ship is not his own: the walk counts.
    Send(186, B({25, 0}));
    Sail(kDeckAnn, 3);
    EXPECT_FALSE(sea.OwnShipDistance(distance, none));
}

TEST_F(SeaDeckTest, AClickedNumberEditorBecomesTheSupplyWindowsActiveEntry) {
    TMav_Editor editor(nullptr);
    editor.Tag = 3;
    editor.MouseDown(0, 0, 0);  // no supply window: nothing
    Sail(kNewsOwnId, 3);
    OpenSeaSupply(4, {});
    ASSERT_NE(SeaSupply(), nullptr);
    editor.MouseDown(0, 0, 0);
    EXPECT_EQ(SeaSupply()->LastEdited, 3);
    TMav_Editor other(nullptr);
    other.Tag = 5;
    other.MouseDown(0, 0, 0);
    EXPECT_EQ(SeaSupply()->LastEdited, 5);
}

TEST_F(SeaDeckTest, TheOwnGunsShotPlaysTheFiringFramesOnce) {
    TMav_BoatManager& m = Sail(kNewsOwnId, 3);
    (void)m;
    TMav_CtrlBoat& bar = *CtrlBoat();
    bar.OwnGunPost = 10;
    // 186/51: own ship, gun 1, projectile 5 at (2300, 3000), elevation 30, kind 1, class 1.
    Send(186, B(51) + I32(kNewsOwnId) + B(1) + U16(5) + U16(2300) + U16(3000) + B(30) + B(1) + B(1));
    ASSERT_TRUE(bar.FireAnimating);
    // The frame each tick shows, from the shot on: 0, 1, 2 last 100 ms, 3 150 ms, 4 250 ms.
    struct Step {
        uint32_t after;
        uint8_t frame;
    };
    const uint32_t start = 700000;
    for (const Step& s : {Step{100, 0}, Step{101, 1}, Step{202, 2}, Step{303, 3}, Step{453, 3}, Step{454, 4},
                          Step{704, 4}, Step{705, 0}}) {
        SetTickNow(start + s.after);
        bar.AnimateFiring(start + s.after);
        EXPECT_EQ(bar.FireFrame, s.frame) << s.after;
    }
    EXPECT_FALSE(bar.FireAnimating);
    // Another crew member's gun: no animation here.
    SetTickNow(start);
    Send(186, B(51) + I32(kNewsOwnId) + B(2) + U16(6) + U16(2300) + U16(3000) + B(30) + B(1) + B(1));
    EXPECT_FALSE(bar.FireAnimating);
}

TEST_F(SeaDeckTest, TheDepartureLoadsTheSeaBattlePictures) {
    Sail(kNewsOwnId, 3);
    EXPECT_EQ(deckBattle.seaPictureLoads, 1);
}

// The kind of the ship the own character is aboard, as the wandering actors ask for it:
// the departed ship's kind, none before the departure and after the voyage.
TEST_F(SeaDeckTest, TheOwnShipsKindIsTheKindOfTheShipAboard) {
    EXPECT_EQ(client.Context().Sea().OwnShipKind(), 0);
    for (uint8_t kind : {7, 3}) {
        Sail(kNewsOwnId, kind);
        EXPECT_EQ(client.Context().Sea().OwnShipKind(), kind);
        Send(186, B({25, 0}));
        EXPECT_EQ(client.Context().Sea().OwnShipKind(), 0);
    }
}

TEST_F(SeaDeckTest, TheDeckWalkIsReported) {
    client.Context().Sea().WalkDeckTarget(100, 200);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 46, 100, 0, 200, 0})}));
}

// A child that follows a crew member of the own ship goes on the deck with it: the deck's
// draw list holds the crew and their children (no one else), the crew member's deck
// movement (186/81) walks the child beside it while the deck is shown and puts it there
// while it is not.
TEST_F(SeaDeckTest, TheCrewsChildrenWalkTheDeckAndAreDrawnThere) {
    Man(kDeckAnn, 500, 500);
    Man(77, 320, 320);  // a passer-by, no crew
    Send(186, B(30) + I32(kNewsOwnId) + B(3) + B(3) + "Sea");
    Send(186, B(18) + I32(kDeckAnn));  // Ann comes aboard
    Send(186, B({25, 1}));
    // The server's posts: both on standby, so both walk the deck.
    Send(186, B({20, 1}) + I32(kNewsOwnId) + B(0) + I32(kDeckAnn) + B(0));
    ASSERT_NE(CtrlBoat(), nullptr);
    ASSERT_EQ(CtrlBoat()->DeckWalker, 1);
    // Ann's child, with her (state 0), from the server's child list.
    constexpr int32_t kAnnsChild = kDeckAnn + 30000000;
    ByteString entry = I32(kAnnsChild) + B({1, 2}) + U16(0) + U16(0) + U16(0) + B(3) + "Kim" + ByteString(13, '\0') +
                       B(0) + U16(0) + B(0) + U16(500) + U16(520) + U16(0);
    ASSERT_EQ(entry.size(), 39u);
    Send(191, B(82) + U16(0) + entry);
    ASSERT_NE(ChildManager()->Find(kAnnsChild), nullptr);
    TMav_ChildMan& kim = *ChildManager()->Find(kAnnsChild);
    ASSERT_EQ(men.Find(kDeckAnn)->HasChildCompanion, 1);
    BoatManager()->EnterDeck();
    ASSERT_TRUE(client.Context().Sea().ShipSceneActive());
    // On the deck Ann walks, and her child walks to a spot beside where she goes.
    Send(186, B(81) + I32(kDeckAnn) + U16(600) + U16(400));
    EXPECT_EQ(kim.Motion, 1);
    EXPECT_LE(std::abs(kim.TargetX - 600), 60);
    EXPECT_LE(std::abs(kim.TargetY - 400), 60);
    // The deck's frame: the captain, Ann and her child; not the passer-by.
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    camera.DrawMapObjects(frame);
    std::vector<std::pair<DrawObjectKind, int32_t>> listed;
    for (int32_t i = 0; i < camera.DrawCount; ++i) {
        const DrawEntry& e = camera.DrawEntries[size_t(i)];
        if (e.Kind != DrawObjectKind::Element) listed.emplace_back(e.Kind, e.Id);
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::pair<DrawObjectKind, int32_t>>{{DrawObjectKind::Man, kDeckAnn},
                                                                       {DrawObjectKind::Man, kNewsOwnId},
                                                                       {DrawObjectKind::Child, kAnnsChild}}));
    // A child that has left its parent (working) is not drawn on the deck.
    kim.State = 3;
    camera.DrawMapObjects(frame);
    for (int32_t i = 0; i < camera.DrawCount; ++i) EXPECT_NE(camera.DrawEntries[size_t(i)].Kind, DrawObjectKind::Child);
    kim.State = 0;
    // Off the deck the movement puts the child's deck point where Ann goes.
    BoatManager()->LeaveDeck();
    Send(186, B(81) + I32(kDeckAnn) + U16(640) + U16(410));
    EXPECT_EQ(kim.DeckX, 640);
    EXPECT_EQ(kim.DeckY, 410);
}

// A player ship of the list at (x, y) (186/60).
ByteString ListedShip(int32_t id, uint8_t kind, uint16_t x, uint16_t y) {
    return I32(id) + B(kind) + B(1) + "s" + U16(1000) + U16(1000) + U16(x) + U16(y);
}

int ContactReports(const std::vector<ByteString>& sent, const ByteString& expected) {
    return static_cast<int>(std::count(sent.begin(), sent.end(), expected));
}

// An explosive ship (kind 8) reports its first contact once, with the own ship's point for
// a ship and the NPC ship's point for an NPC ship; in the headquarters' battle a ship of the
// own side is no contact. A new ship object reports again.
TEST_F(SeaDeckTest, TheExplosiveShipReportsItsFirstContactOnce) {
    const ByteString atOwn = B({158, 69}) + U16(2000) + U16(3000);
    TMav_BoatManager& m = Sail(kNewsOwnId, 8);
    capture.Clear();
    client.Context().Sea().RunShips();
    EXPECT_TRUE(Sent().empty());  // nobody near yet
    Send(186, B(60) + ListedShip(70, 1, 2050, 3040));
    for (int i = 0; i < 3; ++i) {
        SetTickNow(700000 + 20 * (i + 1));
        client.Context().Sea().RunShips();
    }
    EXPECT_EQ(ContactReports(Sent(), atOwn), 1);
    EXPECT_EQ(Sent().size(), 1u);

    // The voyage ends and a new one begins: a new ship object, which reports again; an NPC
    // ship near it is reported at the NPC ship's point.
    Send(186, B(26));
    Send(186, B(62) + I32(70));
    Sail(kNewsOwnId, 8);
    Send(186, B(100) + I32(TMav_BoatManager::kNpcIdBase + 11) + U16(100) + U16(1990) + U16(3020) + I32(0));
    capture.Clear();
    client.Context().Sea().RunShips();
    EXPECT_EQ(ContactReports(Sent(), B({158, 69}) + U16(1990) + U16(3020)), 1);

    // The headquarters' battle: a ship of the own side is no contact, one of the other is.
    Send(186, B(26));
    m.ClearOtherShips();
    scene.CurrentMapId = 9857;
    Send(182, B({20, 1}));
    Sail(kNewsOwnId, 8);
    Send(186, B(60) + ListedShip(70, 1, 2050, 3040));
    Send(188, B(86) + I32(kNewsOwnId) + B(1) + I32(70) + B(1));
    capture.Clear();
    client.Context().Sea().RunShips();
    EXPECT_TRUE(Sent().empty());
    Send(188, B(86) + I32(70) + B(2));
    client.Context().Sea().RunShips();
    EXPECT_EQ(ContactReports(Sent(), atOwn), 1);
    Send(182, B({20, 0}));
}

// On the headquarters' sea, while the server's gate switch is on, a sluice gate shows open
// while any player ship stands in its area and closed again once none does.
TEST_F(SeaDeckTest, TheSluiceGatesOpenForShipsInTheirAreaWhileTheGateSwitchIsOn) {
    scene.CurrentMapId = 9857;
    Sail(kNewsOwnId, 3);
    TMav_BoatManager& m = *BoatManager();
    // Gate 1 at x 5344, gate 2 at x 4816.
    Send(194, B(1) + U16(2) + B(20) + U16(5344) + U16(5584) + I32(10000) + B(20) + U16(4816) + U16(5966) + I32(10000));
    ASSERT_EQ(m.SeaZoneObjects().Count(), 2);
    auto picture = [&m](int32_t slot) { return dynamic_cast<TZil_SeaZoneEqu*>(m.SeaZoneObjects().At(slot))->Picture; };
    ASSERT_EQ(picture(0), 41195);
    // A ship in the area of gate 1; the switch is off.
    Send(186, B(60) + ListedShip(70, 1, 5350, 5500));
    client.Context().Sea().RunShips();
    EXPECT_EQ(picture(0), 41195);
    Send(187, B({180, 1}));
    client.Context().Sea().RunShips();
    EXPECT_EQ(picture(0), 41196);
    EXPECT_EQ(picture(1), 41195);
    // The ship sails on to gate 2's area (186/27).
    Send(186, B(27) + I32(70) + U16(30000) + U16(30000) + U16(0) + U16(4800) + U16(5900) + U16(4800) + U16(5900) + B(4));
    client.Context().Sea().RunShips();
    EXPECT_EQ(picture(0), 41195);
    EXPECT_EQ(picture(1), 41196);
    // Switched off, the gates stay as they are shown.
    Send(187, B({180, 0}));
    Send(186, B(27) + I32(70) + U16(30000) + U16(30000) + U16(0) + U16(100) + U16(100) + U16(100) + U16(100) + B(4));
    client.Context().Sea().RunShips();
    EXPECT_EQ(picture(1), 41196);
}

// A sunk NPC ship goes 4,000 ms after it began to sink, when the map camera draws it; one
// that is never drawn stays until the server removes it.
TEST_F(SeaDeckTest, ASunkNpcShipGoesOnlyOnceTheCameraHasDrawnIt) {
    Sail(kNewsOwnId, 3);
    TMav_BoatManager& m = *BoatManager();
    const int32_t nearId = TMav_BoatManager::kNpcIdBase + 11, farId = TMav_BoatManager::kNpcIdBase + 21;
    Send(186, B(100) + I32(nearId) + U16(100) + U16(2100) + U16(3000) + I32(0) + I32(farId) + U16(100) + U16(9000) +
                  U16(9000) + I32(0));
    ASSERT_EQ(m.NpcShips().Count(), 2);
    auto sunk = [](int32_t id, uint16_t x, uint16_t y) { return I32(id) + B(0) + B(1) + "n" + U16(x) + U16(y) + B(0); };
    Send(186, B(77) + sunk(nearId, 2100, 3000) + sunk(farId, 9000, 9000));
    camera.CameraLeft = 1700, camera.CameraTop = 2800;
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    // Drawn before its time, or run after it without being drawn: it stays.
    SetTickNow(700000 + 4000);
    camera.DrawMapObjects(frame);
    client.Context().Sea().RunShips();
    SetTickNow(700000 + 9000);
    client.Context().Sea().RunShips();
    EXPECT_EQ(m.NpcShips().Count(), 2);
    camera.DrawMapObjects(frame);
    client.Context().Sea().RunShips();
    EXPECT_EQ(m.NpcShips().Count(), 1);
    EXPECT_LT(m.FindNpcBoatById(nearId), 0);
    EXPECT_GE(m.FindNpcBoatById(farId), 0);
}

// The gun's reload bar fills the part (74, 138)-(143, 145) of "seaf45" into the control
// bar's rectangle (19, 142)-(87, 149), drawn by the bar's frame.
TEST_F(SeaDeckTest, TheReloadBarIsDrawnFromItsPictureAsItFills) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "pic");
    std::vector<uint16_t> px(200 * 200, 0xF800);
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "menu.mrg", {{"seaf45", RawPicture12(200, 200, px)}}));
    const std::string oldData = DataRoot(), oldClient = ClientRoot();
    SetDataRoots(dir.path(), dir.path());
    Tqo_CachePicDB pictures("pic\\menu.mrg");
    pictures.ApplyVideoMemoryClass(2);
    ScopedGlobal<Tqo_CachePicDB*> picturesGlobal{PictureDB(), &pictures};
    platform::Surface screen{800, 600};
    ScopedGlobal<platform::Surface*> screenGlobal{UiSurface(), &screen};
    Sail(kNewsOwnId, 3);
    ASSERT_NE(CtrlBoat(), nullptr);
    Send(186, B({20, 1}) + I32(kNewsOwnId) + B(10));  // the own post: gun 1
    Send(186, B({50, 1, 2}));                          // gun 1 reloads in 2 seconds
    ASSERT_NE(CtrlBoat()->ReloadBar, nullptr);
    auto pixel = [&screen](int32_t x, int32_t y) { return screen.PixelAt(x, y); };
    SetTickNow(700000 + 1000);
    screen.Fill(0);
    handler.DrawAll();
    // Half the time: 34 of the 69 pixels.
    EXPECT_EQ(pixel(19, 584), 0xF800);
    EXPECT_EQ(pixel(19 + 33, 590), 0xF800);
    EXPECT_EQ(pixel(19 + 40, 584), 0);
    EXPECT_EQ(pixel(19, 584 + 7), 0);
    SetDataRoots(oldData, oldClient);
}

// With the names option off only the ship under the mouse shows its name, the NPC ship's
// in white under its marker.
TEST_F(SeaDeckTest, TheShipUnderTheMouseShowsItsName) {
    InitGbBig5Tables();
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    scene.CurrentMapId = 9801;
    camera.CameraLeft = 1000, camera.CameraTop = 1000;
    Send(186, B(60) + ListedShip(70, 1, 1400, 1300) + ListedShip(71, 1, 1700, 1300));
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    platform::Surface screen{800, 600};
    // Ship 70's box is (1290, 1245)-(1504, 1359): the mouse at map (1400, 1300).
    handler.MouseX = 400, handler.MouseY = 300;
    camera.DrawMapObjects(frame);
    camera.DrawOverlays(screen);
    const int32_t nameX = 1400 - 1000 - 64 + (128 - 8) / 2, nameY = 1300 - 1000 - 20;
    EXPECT_TRUE(TextShownAt(screen, nameX, nameY, "s", 0xFFFF));
    EXPECT_FALSE(TextShownAt(screen, nameX + 300, nameY, "s", 0xFFFF));
    // Nowhere near a ship: no name.
    screen.Fill(0);
    handler.MouseX = 10, handler.MouseY = 10;
    camera.DrawMapObjects(frame);
    camera.DrawOverlays(screen);
    EXPECT_FALSE(TextShownAt(screen, nameX, nameY, "s", 0xFFFF));
}

}  // namespace
}  // namespace qc::test
