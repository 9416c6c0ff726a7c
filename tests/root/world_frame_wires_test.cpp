// The world's per-frame life as the running client reaches it: the world that entering the
// game builds, the server's records through the registry, the map's click and the scene's
// per-frame run and map drawing, one tick at a time. The own avatar's timed aura ends and
// is reported, the deck walk moves the drawn position, remains come and go with their
// messages, and sky lanterns rise, age and end whether or not they are shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <functional>
#include <memory>
#include <vector>

#include "base/game_tick.h"
#include "app/qo_stagectrl.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/picture/plain_pic.h"
#include "features/sea/mav_boatfire.h"
#include "features/sea/mav_boatmanager.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_walk.h"
#include "support/bytes.h"
#include "platform/surface.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/tiny_font_renderer.h"
#include "world/air_lights.h"
#include "world/children.h"
#include "world/followers.h"
#include "world/ground_items.h"
#include "world/man_extras.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kFrameOwnId = 41;
constexpr uint16_t kAuraItem = 37006;  // a kind-27 item: aura 1 for 300,000 ms
constexpr uint16_t kAuraKeeper = 40333;

// The built client with the world of the game stage (the scene controller and its
// managers as entering the game makes them), the own character 41, a clock the test
// moves, the per-role settings and a message log that records.
class WorldFrameWires : public ::testing::Test {
protected:
    WorldFrameWires() {
        SetTickNow(now_);
        client_.Context().messageLog.Set(&notes_);
        items_.Add(kAuraItem, 27, "aura");
        items_.Add(kAuraKeeper, 27, "keeper");
        role_.CharacterId = kFrameOwnId;
        client_.Context().Scene().CreateWorld();
        frame_.SetSize(800, 600);
    }
    ~WorldFrameWires() override {
        client_.Context().Scene().FreeWorld();
        delete BoatManager();
        BoatManager() = nullptr;
        client_.Context().messageLog.Set(nullptr);
        ClearTickNow();
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // One tick of the game stage: the clock moves, the scene runs its frame.
    void Tick(uint32_t ms) {
        now_ += ms;
        SetTickNow(now_);
        client_.Context().Scene().Run();
    }
    // One tick that also draws the map's objects, as the main loop does in the game stage.
    void TickAndDraw(uint32_t ms) {
        Tick(ms);
        MapCtrl()->DrawMapObjects(frame_);
    }
    Tqo_Man& Own() { return *ManManager()->OwnAvatar(); }
    // The messages sent so far whose first byte is `code`.
    std::vector<ByteString> SentWithCode(uint8_t code) {
        std::vector<ByteString> found;
        for (const ByteString& m : sent_.Peek())
            if (!m.empty() && static_cast<uint8_t>(m[0]) == code) found.push_back(m);
        return found;
    }

    uint32_t now_ = 600000;
    ItemTableScope items_{29600};
    TestClient client_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commGlobal_{Commute(), &sent_.comm};
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    // Each test starts with the own character's values (the mount value among them) at
    // rest, whatever the one before left.
    ScopedGlobal<OwnStatusValues> status_{OwnStatus(), OwnStatusValues{}};
    // The scene controller is the one the world's building makes (and frees).
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal_{GameSet(), &settings_};
    Tqo_PlainPic frame_;
};

// The aura an item started ends once its length has passed and the end goes to the server
// (112, sub-code 1); while the own character carries the aura keeper it starts over.
TEST_F(WorldFrameWires, TheOwnAurasEndIsReportedUnlessTheKeeperIsCarried) {
    ASSERT_NE(ManManager()->OwnAvatar(), nullptr);
    // Code 11: the aura item used up (one entry).
    Send(11, U16(kAuraItem) + U16(0) + B(0) + B(1));
    ASSERT_EQ(Own().AuraKind, 1);
    const uint32_t start = Own().AuraStart;
    Tick(300000);  // exactly the length: not yet over
    EXPECT_EQ(Own().AuraKind, 1);
    EXPECT_TRUE(SentWithCode(112).empty());

    // Code 36: the keeper arrives in the bags; past the length the aura starts over.
    Send(36, ByteString(9, '\0') + U16(kAuraKeeper) + U16(0) + B(0));
    Tick(1);
    EXPECT_EQ(Own().AuraKind, 1);
    EXPECT_EQ(Own().AuraStart, start + 300001);
    EXPECT_TRUE(SentWithCode(112).empty());

    // Without the keeper the next expiry ends the aura and reports it once.
    Send(11, U16(kAuraKeeper) + U16(0) + B(0) + B(1));
    Tick(300001);
    EXPECT_EQ(Own().AuraKind, 0);
    const std::vector<ByteString> ends = SentWithCode(112);
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_GE(ends[0].size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(ends[0][1]), 1);
    Tick(20);
    EXPECT_EQ(SentWithCode(112).size(), 1u);
}

// On the deck of the own ship the click walks the avatar's drawn position, and the frame
// moves that position toward the target while the map position stays.
TEST_F(WorldFrameWires, OnTheDeckTheFrameWalksTheDrawnPositionAndNotTheMapPosition) {
    // The avatar stands where the deck's scene map keeps it (no walk off a blocked point).
    Own().PlaceAt(200, 200, 4);
    // The own ship (186/30) sails (186/25); the avatar stands aboard (186/82) and goes on
    // deck.
    Send(186, B(30) + I32(kFrameOwnId) + B(3) + B(3) + "Sea");
    Send(186, B({25, 1}));
    Send(186, B(82) + I32(kFrameOwnId) + B(1));
    ASSERT_NE(BoatManager(), nullptr);
    BoatManager()->EnterDeck();
    ASSERT_TRUE(client_.Context().Sea().ShipSceneActive());
    ASSERT_EQ(Own().Aboard, 1);
    // Going on deck may walk the avatar to its deck point: the frames run until it stands.
    for (int i = 0; i < 200 && Own().Motion != 0; ++i) Tick(20);
    ASSERT_EQ(Own().Motion, 0);
    const int32_t startX = Own().DrawnX, startY = Own().DrawnY;
    const int32_t mapX = Own().X, mapY = Own().Y;
    // A click 18 pixels right of the drawn position, in its own cell (the view is centred
    // on the drawn position): one straight leg at 260 pixels per 2,000 ms.
    WalkOnMap(0, startX + 18 - MapCtrl()->CameraLeft, startY - MapCtrl()->CameraTop);
    ASSERT_EQ(Own().Motion, 1);
    ASSERT_EQ(Own().TargetX, startX + 18);
    Tick(100);  // 13 pixels
    EXPECT_GT(Own().DrawnX, startX + 12);
    EXPECT_LT(Own().DrawnX, startX + 18);
    EXPECT_EQ(Own().DrawnY, startY);
    EXPECT_EQ(Own().X, mapX);
    EXPECT_EQ(Own().Y, mapY);
    Tick(100);
    EXPECT_EQ(Own().DrawnX, startX + 18);
    EXPECT_EQ(Own().Motion, 0);
    EXPECT_EQ(Own().X, mapX);
}

// A speed change (153/5) reaches the child table by the parent's id, also for a child
// whose map entry (191/82) came before its parent was seen.
TEST_F(WorldFrameWires, ASpeedChangeReachesAChildListedBeforeItsParent) {
    constexpr int32_t kParent = 77, kChild = kParent + 30000000;
    ByteString entry = I32(kChild) + B(1) + B(1) + U16(0) + U16(0) + U16(0);
    entry += B(3) + "Kid" + ByteString(13, '\0');
    entry += B(0) + U16(0) + B(0) + U16(300) + U16(300) + U16(0);
    Send(191, B(82) + U16(0) + entry);
    ASSERT_NE(ChildManager(), nullptr);
    TMav_ChildMan* child = ChildManager()->Find(kChild);
    ASSERT_NE(child, nullptr);
    ManManager()->AddMan(kParent);
    Tqo_Man& parent = *ManManager()->Find(kParent);
    ASSERT_EQ(parent.HasChildCompanion, 0);
    Send(153, B(5) + I32(kParent) + B(30));
    EXPECT_EQ(parent.StepTime, 400);
    EXPECT_EQ(child->Speed, 400);
}

// A flight the server starts (190/15, action 1) circles the character's ring frame by frame:
// each ring point reached takes the next one two pixels higher, facing along the ring, and
// on the tile map the speed drops to 205 at a height of 20 pixels.
TEST_F(WorldFrameWires, AStartedFlightCirclesItsRingAndClimbs) {
    ManManager()->AddMan(77);
    Tqo_Man& flier = *ManManager()->Find(77);
    flier.MapId = Own().MapId;
    flier.PlaceAt(500, 300, 4);
    Send(190, B(15) + I32(77) + I32(0) + B(1));
    ASSERT_EQ(flier.Motion, 6);
    ASSERT_EQ(flier.EffectBits & 2, 2);
    ASSERT_EQ(flier.RingIndex, 7);
    EXPECT_EQ(flier.FlightSpeed, 255);
    // Each frame moves toward the ring point; reaching it turns to the next.
    int32_t previousIndex = flier.RingIndex, steps = 0;
    for (int frame = 0; frame < 2000 && flier.FlightHeight < 20; ++frame) {
        Tick(20);
        if (flier.RingIndex == previousIndex) continue;
        ++steps;
        previousIndex = flier.RingIndex;
        const Tqo_Man::RingPoint& p = flier.RingPoints[flier.RingIndex];
        SCOPED_TRACE(steps);
        EXPECT_EQ(flier.FlightHeight, 2 * steps);
        EXPECT_EQ(flier.TargetX, p.X);
        EXPECT_EQ(flier.TargetY, p.Y - flier.FlightHeight);
        EXPECT_EQ(flier.Direction, flier.RingIndex <= 3 ? flier.RingIndex + 4 : flier.RingIndex - 4);
        EXPECT_EQ(flier.FlightSpeed, flier.FlightHeight < 20 ? 255 : 205);
    }
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(flier.RingIndex, 1) << "from 7 round to 0 and on";
    EXPECT_EQ(flier.Motion, 6);
}

// Remains arrive with the map's list (66), a death (29), an item put down with value 1
// (13) and the added list (131); the server's removals (53 with an odd value, 17 with
// value 1) and its refusal (132) act on them; the map draws only those not asked for.
TEST_F(WorldFrameWires, RemainsFollowTheirMessagesAndOnlyLyingOnesAreDrawn) {
    Tqo_BodyManager& remains = *BodyManager();
    PlayerManager()->GetPlayer(PlayerManager()->IndexOrAdd(77))->SetName("Ann");
    auto record = [](int32_t owner, uint16_t value, uint16_t x, uint16_t y) {
        return I32(owner) + U16(40937) + U16(value) + U16(x) + U16(y);
    };
    Send(66, record(77, 1, 100, 100) + record(0, 3, 120, 100) + I32(5) + U16(0) + U16(5) + U16(1) + U16(1) +
                 record(kFrameOwnId, 5, 140, 100));
    ASSERT_EQ(remains.Count(), 3) << "a record of kind 0 is no remains";
    EXPECT_EQ(remains.At(0)->Name, ByteString("Ann的遗物"));
    EXPECT_EQ(remains.At(1)->Name, ByteString("无名遗物"));
    // Code 13: a put-down record with value 1 leaves remains of the character named there.
    Send(13, I32(9) + U16(40937) + U16(1) + B(0) + U16(160) + U16(100));
    ASSERT_EQ(remains.Count(), 4);
    EXPECT_EQ(remains.At(3)->Name, ByteString("某人的遗物"));
    // Code 53 takes the second (odd value), code 17 the fourth (value 1): holes, Top kept.
    Send(53, U16(40937) + U16(3) + B(0) + U16(120) + U16(100));
    Send(17, I32(0) + U16(40937) + U16(1) + B(0) + U16(160) + U16(100));
    EXPECT_EQ(remains.Count(), 2);
    EXPECT_EQ(remains.Top(), 3) << "the last place went, the hole below it is passed";
    // Code 131 fills the lowest hole first.
    Send(131, record(77, 7, 180, 100));
    EXPECT_EQ(remains.At(1)->Value, 7);

    // The own remains asked for are not drawn; the refusal (132) puts them back and names
    // the weight; another owner's refusal names the right.
    remains.MarkPicked(*remains.At(2));
    MapCtrl()->DrawMapObjects(frame_);
    int32_t drawn = 0;
    for (int32_t i = 0; i < MapCtrl()->DrawCount; ++i) drawn += MapCtrl()->DrawEntries[i].Kind == DrawObjectKind::Remains;
    EXPECT_EQ(drawn, 2);
    Send(132, U16(40937) + U16(5));
    EXPECT_EQ(remains.At(2)->State, 0);
    Send(132, U16(40937) + U16(7));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"负重不足无法捡取", "你无权捡取此遗物"}));
    // A new list replaces all.
    Send(66, record(77, 9, 10, 10));
    EXPECT_EQ(remains.Count(), 1);
    EXPECT_EQ(remains.Top(), 1);
}

// The server's launch (184/1) adds a lantern that the map's drawing runs every frame: it
// rises one pixel a frame to 251, pauses 10 s, rises again and ends with its 50 s life,
// also with the air-light option off, when it is not drawn.
TEST_F(WorldFrameWires, ALaunchedLanternRisesPausesAndEndsAlsoWhenNotShown) {
    Own().MapId = 3000;
    Own().PlaceAt(400, 400, 4);
    PlayerManager()->GetPlayer(PlayerManager()->IndexOrAdd(77))->SetName("Ann");
    settings_.Options[72] = 0;
    auto launch = [&](uint16_t map, int32_t x) {
        Send(184, B(1) + U16(40498) + U16(map) + I32(77) + I32(x) + I32(300) + ByteString("wish\0\0\0\0", 8));
    };
    launch(3000, 300);
    launch(3001, 500);  // another map: it ages but is never drawn
    Tzv_AirLightManager* lights = AirLightManager();
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->CountLights(), 2);
    Tzv_AirLight& lantern = *lights->At(0);
    EXPECT_EQ(lantern.SenderName, ByteString("Ann"));
    EXPECT_EQ(lantern.Sprite, 42005);
    EXPECT_EQ(lantern.Life, 50000u);
    for (int i = 0; i < 251; ++i) TickAndDraw(20);
    EXPECT_EQ(lantern.Rise, 251);
    EXPECT_EQ(lantern.Phase, 2);
    TickAndDraw(10000);
    EXPECT_EQ(lantern.Phase, 2);
    TickAndDraw(1);
    EXPECT_EQ(lantern.Phase, 3);
    TickAndDraw(20);
    EXPECT_EQ(lantern.Rise, 252);
    EXPECT_EQ(lantern.BaseSprite, 66004);
    // 50,000 ms after the launch both are over and their places empty.
    TickAndDraw(50000 - (now_ - 600000) + 1);
    EXPECT_EQ(lights->CountLights(), 0);
}

// The sender's name is centred on its first 10 bytes but drawn whole, and only on the own
// map with the option on.
TEST_F(WorldFrameWires, ALanternsLongNameIsDrawnWholeOnTheOwnMap) {
    TinyFontRenderer font;
    Own().MapId = 3000;
    Own().PlaceAt(400, 400, 4);
    settings_.Options[72] = 1;
    // Not in the directory: the name is the message's rest, trimmed.
    Send(184, B(1) + U16(40499) + U16(3000) + I32(88) + I32(300) + I32(300) + ByteString(8, '\0') +
                  " AAAAAAAAAAAAAAAA ");
    ASSERT_EQ(AirLightManager()->At(0)->SenderName, ByteString("AAAAAAAAAAAAAAAA"));
    platform::Surface screen(800, 600);
    TickAndDraw(20);
    screen.Fill(0);
    AirLightManager()->DrawTexts(screen);
    const Tzv_AirLight& lantern = *AirLightManager()->At(0);
    // Sprite 42004: the name's line lies 33 pixels above the lantern, from x - 35.
    const int32_t left = lantern.ScreenX - 35, top = lantern.ScreenY - 33;
    auto inked = [&](int32_t x0, int32_t x1) {
        for (int32_t y = top; y < top + 18; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (screen.PixelAt(x, y) != 0) return true;
        return false;
    };
    // Half-width glyphs advance 8 pixels: the first ten bytes end 80 pixels on.
    EXPECT_TRUE(inked(left, left + 80));
    EXPECT_TRUE(inked(left + 82, left + 128)) << "bytes 11 to 16 are drawn";
    // Another map: nothing.
    Own().MapId = 3001;
    screen.Fill(0);
    AirLightManager()->DrawTexts(screen);
    EXPECT_FALSE(inked(left - 40, left + 120));
}

// The server shows another character in glowing gear (code 23: a weapon of the glow
// table in slot 6): from then on the character table's frame steps the character's two
// glow frames, one step each time more than 80 ms have passed (A wraps after 10, B after
// 28); without the gear they stand still, and a take-off (code 24) stops them again.
TEST_F(WorldFrameWires, GlowGearTheServerShowsStepsTheCharactersGlowFramesEachFrame) {
    const int32_t id = kFrameOwnId + 5;
    Tqo_Man& other = *ManManager()->GetMan(ManManager()->AddMan(id));
    other.MapId = Own().MapId;
    other.PlaceAt(300, 300, 4);
    ASSERT_NE(other.Extras, nullptr);
    const TManExtras& glow = *other.Extras;
    Tick(81);
    EXPECT_EQ(glow.GlowFrameA, 0) << "no glowing gear";
    Send(23, I32(id) + B(6) + U16(12020) + U16(0) + B(0));
    for (int k = 1; k <= 12; ++k) Tick(81);
    EXPECT_EQ(glow.GlowFrameA, 1);  // 0, 1, .., 10, 0, 1
    EXPECT_EQ(glow.GlowFrameB, 12);
    Tick(40);
    Tick(40);
    EXPECT_EQ(glow.GlowFrameB, 12) << "80 ms are not more than 80";
    Tick(1);
    EXPECT_EQ(glow.GlowFrameB, 13);
    // An item outside the table (the same slot) does not glow.
    Send(23, I32(id) + B(6) + U16(12022) + U16(0) + B(0));
    Tick(81);
    EXPECT_EQ(glow.GlowFrameB, 13);
    Send(23, I32(id) + B(6) + U16(12020) + U16(0) + B(0));
    for (int k = 1; k <= 16; ++k) Tick(81);
    EXPECT_EQ(glow.GlowFrameB, 0);  // 13 + 16 = 29 steps wrap after 28
    Send(24, I32(id) + B(6));
    Tick(81);
    Tick(81);
    EXPECT_EQ(glow.GlowFrameB, 0);
    EXPECT_EQ(glow.GlowFrameA, 29 % 11);
}

// The own horse's label draws its remaining-time bar from the own character's horse record
// (172/9: its first byte is the kind plus one) and the remaining time that the own horse's
// jump (172/11) reports: half of a 流云马's lifetime is half the bar. A 飞影马 (kind 5)
// shows the full bar whatever remains.
TEST_F(WorldFrameWires, TheOwnHorsesLabelShowsTheRemainingTimeOfItsRecordAndJump) {
    TinyFontRenderer font;
    Own().MapId = 3000;
    Own().PlaceAt(400, 400, 4);
    platform::Surface screen(800, 600);
    // The length of the bar in the row of the remaining time (row y + 7 below the name).
    auto barLength = [&]() {
        TickAndDraw(20);
        screen.Fill(0);
        MapCtrl()->DrawOverlays(screen);
        const Tqo_Horse& horse = *Own().Horse;
        const int32_t x0 = horse.X - MapCtrl()->CameraLeft - 4 * static_cast<int32_t>(horse.GetName().size());
        const int32_t y = horse.Y - MapCtrl()->CameraTop - 118 + 20 + 20;
        int32_t n = 0;
        while (n < 80 && screen.PixelAt(x0 + 18 + n, y + 7) == 0x07FF) ++n;
        return n;
    };
    ByteString record(22, '\0');
    record[0] = 2;
    Send(172, B(9) + record);
    ASSERT_NE(Own().Horse, nullptr);
    EXPECT_EQ(role_.MountKind, 2);
    EXPECT_EQ(barLength(), 0) << "no remaining time reported yet";
    // Another character's jump leaves the own value alone.
    Send(172, B(11) + I32(kFrameOwnId + 1) + U16(400) + U16(400) + U16(400) + U16(400) + I32(51840));
    EXPECT_EQ(barLength(), 0);
    Send(172, B(11) + I32(kFrameOwnId) + U16(400) + U16(400) + U16(400) + U16(400) + I32(25920));
    EXPECT_EQ(OwnStatus().MountValue, 25920u);
    EXPECT_EQ(barLength(), 25);
    record[0] = 5;
    Send(172, B(9) + record);
    EXPECT_EQ(role_.MountKind, 5);
    EXPECT_EQ(barLength(), 50);
}

// The own horse through the scene's frames: given by the server (172/6) it stands at the
// rider; led, it walks behind the walking rider to its follower place and stops there;
// called (the press on it), it trots back and, standing where the rider stands, asks once
// to be mounted (159/2 with 1); the server's riding record (172/3) puts it under the
// rider, where it goes with the rider's walk; called while ridden it asks to dismount
// (159/2 with 2), and the server's record leaves it standing where it was got off.
TEST_F(WorldFrameWires, TheOwnHorseFollowsComesWhenCalledAndIsRiddenByTheServersWord) {
    Own().MapId = 3000;
    Own().PlaceAt(400, 400, 4);
    const ByteString mount = B({159, 2, 1}), dismount = B({159, 2, 2});
    const auto sentCount = [&](const ByteString& m) {
        const std::vector<ByteString> all = SentWithCode(159);
        return std::count(all.begin(), all.end(), m);
    };
    // Frames until `done` holds, at most `limit` of them; whether it held.
    const auto until = [&](const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i) Tick(20);
        return done();
    };
    Send(172, B({6}) + I32(kFrameOwnId) + B({3}) + ByteString("Red"));
    ASSERT_NE(Own().Horse, nullptr);
    Tqo_Horse& horse = *Own().Horse;
    EXPECT_EQ(horse.X, 400);
    EXPECT_EQ(horse.Y, 400);

    Own().WalkTo(640, 400);
    EXPECT_EQ(horse.Motion, 1) << "led behind the walking rider";
    ASSERT_TRUE(until([&] { return Own().Motion == 0 && horse.Motion == 0; }));
    EXPECT_EQ(Own().X, 640);
    EXPECT_TRUE(horse.X != Own().X || horse.Y != Own().Y) << "the follower place is behind the rider";
    EXPECT_EQ((horse.X + horse.Y) % 2, 0);

    horse.ToggleRiding();
    EXPECT_EQ(horse.Motion, 2);
    ASSERT_TRUE(until([&] { return sentCount(mount) > 0; }));
    EXPECT_EQ(horse.X, Own().X);
    EXPECT_EQ(horse.Y, Own().Y);
    for (int i = 0; i < 10; ++i) Tick(20);
    EXPECT_EQ(sentCount(mount), 1) << "one mount request per call";

    Send(172, B({3}) + I32(kFrameOwnId) + B({1}));
    EXPECT_EQ(Own().Riding, 1);
    EXPECT_EQ(horse.Motion, 3);
    Own().WalkTo(700, 460);
    Tick(200);
    EXPECT_EQ(horse.X, Own().X);
    EXPECT_EQ(horse.Y, Own().Y);
    EXPECT_EQ(horse.Direction, Own().Direction);

    sent_.Clear();
    horse.ToggleRiding();
    EXPECT_EQ(sentCount(dismount), 1);
    EXPECT_EQ(Own().Riding, 1) << "the server decides";
    Send(172, B({3}) + I32(kFrameOwnId) + B({2}));
    EXPECT_EQ(Own().Riding, 0);
    EXPECT_EQ(horse.Motion, 0);
    const int32_t x = horse.X, y = horse.Y;
    Tick(20);
    EXPECT_EQ(horse.X, x);
    EXPECT_EQ(horse.Y, y);
}

// A horse jump (172/11) is a leap: the character is put at the jump's start and flies its
// arc to the target, landing there when the arc ends (200 pixels: after 1,472 ms); another
// character's jump leaves the own mount value alone.
TEST_F(WorldFrameWires, AHorseJumpLeapsFromItsStartAlongTheArcToItsTarget) {
    Tqo_Man& rider = *ManManager()->GetMan(ManManager()->AddMan(kFrameOwnId + 9));
    rider.MapId = Own().MapId;
    rider.PlaceAt(40, 40, 4);
    Send(172, B(11) + I32(kFrameOwnId + 9) + U16(100) + U16(100) + U16(300) + U16(100) + I32(777));
    ASSERT_EQ(rider.Motion, 4);
    EXPECT_EQ(rider.X, 100);
    EXPECT_EQ(rider.Y, 100);
    EXPECT_EQ(rider.TargetX, 300);
    Tick(735);
    EXPECT_EQ(rider.Motion, 4);
    EXPECT_NEAR(rider.X, 200, 1);
    EXPECT_LT(rider.Y, 100) << "in the air above the straight line";
    Tick(737);
    EXPECT_EQ(rider.Motion, 0);
    EXPECT_EQ(rider.X, 300);
    EXPECT_EQ(rider.Y, 100);
    EXPECT_EQ(OwnStatus().MountValue, 0u);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The own ship burns (its durability at 100 of 400, 186/60): on its deck the frame's
// drawing of the deck steps and draws the deck fires over it; off the deck (the sea around
// the ship) the frame draws no deck fire, so they stand still.
TEST_F(WorldFrameWires, TheFiresOfTheBurningOwnShipBurnOnItsDeckOnly) {
    Own().PlaceAt(200, 200, 4);
    Send(186, B(30) + I32(kFrameOwnId) + B(3) + B(3) + "Sea");
    Send(186, B({25, 1}));
    Send(186, B(82) + I32(kFrameOwnId) + B(1));
    ASSERT_NE(BoatManager(), nullptr);
    Send(186, B(60) + I32(kFrameOwnId) + B(3) + B(3) + "Sea" + U16(400) + U16(100) + U16(1500) + U16(1500));
    ASSERT_TRUE(BoatManager()->Burning);
    BoatManager()->EnterDeck();
    ASSERT_TRUE(client_.Context().Sea().ShipSceneActive());
    ASSERT_GT(BoatManager()->DeckFires().Count(), 0);
    const auto fireFrame = [] {
        const auto* fire = dynamic_cast<const TMav_BoatFire*>(BoatManager()->DeckFires().At(0));
        return fire ? int{fire->Frame} : -1;
    };
    ASSERT_GE(fireFrame(), 0);
    platform::Surface screen(800, 600);
    // Each whole frame more than 100 ms after the last one moves the fire on a frame.
    std::vector<int> onDeck{fireFrame()};
    for (int i = 0; i < 3; ++i) {
        Tick(150);
        client_.Context().Scene().Draw(screen);
        onDeck.push_back(fireFrame());
    }
    EXPECT_EQ(onDeck, (std::vector<int>{4, 5, 6, 7}));

    // Off the deck the fires stand still, frame after frame.
    BoatManager()->LeaveDeck();
    ASSERT_FALSE(client_.Context().Sea().ShipSceneActive());
    ASSERT_TRUE(BoatManager()->Burning);
    for (int i = 0; i < 3; ++i) {
        Tick(150);
        client_.Context().Scene().Draw(screen);
    }
    EXPECT_EQ(fireFrame(), 7);
}


// A length-prefixed text in a record field of the given capacity.
ByteString FieldText(const ByteString& text, size_t capacity) {
    ByteString field = B(static_cast<uint8_t>(text.size())) + text;
    field.resize(1 + capacity, '\0');
    return field;
}

// One player record of codes 64 and 96: name, nickname, both figure codes, sect,
// organisation and party.
ByteString PlayerRecord(const ByteString& name, const ByteString& nickname, uint16_t sect, int16_t party,
                        uint16_t org = 0) {
    return B(static_cast<uint8_t>(name.size())) + name + B(static_cast<uint8_t>(nickname.size())) + nickname +
           B({3, 0x85}) + U16(sect) + U16(org) + U16(static_cast<uint16_t>(party));
}

ByteString AppearanceRecord(uint16_t x, uint16_t y, const ByteString& name, uint16_t cart, uint8_t aura,
                            uint16_t guard, const ByteString& guardName);

// The server's player records and their news keep the directory: a record read from the
// wire has its blank-looking characters escaped (the pair A1 40 gives "!&", a space "$")
// and takes its sect's name; a rename (181/30) is stored as sent and shows A1 B7 for the
// pair; the nickname (21) notes only for the own character; the values (138/3) reach
// known players; the sect titles (191/50) skip unknown ids; the marks (191/99 and 191/100)
// start and clear the title effect of the visible character, and a marked player shows it
// on coming into view; a dissolved or merged organisation (133, 173/17) changes its
// members' ids; a player who leaves (5) takes the record, the child companion and the
// child's record along, and leaves others.
TEST_F(WorldFrameWires, TheServersPlayerRecordsAndTheirNewsKeepTheDirectory) {
    constexpr int32_t kAnn = 5100, kBob = 5200, kStranger = 5300;
    Tqo_PlayerManager& players = *PlayerManager();
    Send(64, I32(kAnn) + PlayerRecord("A\xA1\x40 b", "Nick", 16, 7) + I32(kBob) + PlayerRecord("Bob", "", 0, 0));
    const Tqo_Player* ann = players.Find(kAnn);
    ASSERT_NE(ann, nullptr);
    ASSERT_NE(players.Find(kBob), nullptr);
    EXPECT_EQ(ann->GetName(), ByteString("A!&$b"));
    EXPECT_EQ(ann->Nickname, ByteString("Nick"));
    EXPECT_EQ((std::array<int32_t, 4>{ann->BaseFigure, ann->ShownFigure, ann->FactionId, ann->PartyId}),
              (std::array<int32_t, 4>{3, 0x85, 16, 7}));
    EXPECT_EQ(ann->GetFactionName(), ByteString("衡山派"));
    EXPECT_EQ(ann->Value, 100u);

    Send(181, B(30) + I32(kAnn) + "Ann\xA1\x40");
    EXPECT_EQ(ann->GetName(), ByteString("Ann\xA1\x40"));
    EXPECT_EQ(ann->GetDisplayName(), ByteString("Ann\xA1\xB7"));
    Send(21, I32(kAnn) + "Star");
    EXPECT_EQ(ann->Nickname, ByteString("Star"));
    EXPECT_TRUE(notes_.notes.empty());
    players.GetPlayer(players.IndexOrAdd(kFrameOwnId))->SetName("Me");
    Send(21, I32(kFrameOwnId) + "Hero");
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"外号更改为 Hero"});
    Send(138, B(3) + I32(kAnn) + I32(77777) + I32(kStranger) + I32(5));
    EXPECT_EQ(ann->Value, 77777u);
    EXPECT_EQ(players.Find(kStranger), nullptr);
    Send(191, B(50) + U16(0) + I32(kStranger) + FieldText("X", 8) + I32(kAnn) + FieldText("掌门", 8));
    EXPECT_EQ(ann->GetFactionTitle(), ByteString("掌门"));
    EXPECT_EQ(players.Find(kStranger), nullptr);

    ManManager()->AddMan(kAnn);
    Tqo_Man& annOnMap = *ManManager()->Find(kAnn);
    Send(191, B(99) + U16(2) + I32(kAnn) + I32(kStranger));
    EXPECT_EQ(ann->Titled, 1);
    EXPECT_EQ(annOnMap.EffectBits & 4, 4);
    Send(191, B(100) + U16(1) + I32(kAnn));
    EXPECT_EQ(ann->Titled, 0);
    EXPECT_EQ(annOnMap.EffectBits & 4, 0);
    // A marked player who comes into view (2) shows the title effect at once.
    Send(191, B(99) + U16(1) + I32(kBob));
    Send(2, I32(kBob) + U16(static_cast<uint16_t>(Own().MapId)) + AppearanceRecord(350, 300, "Bob", 0, 0, 0, ""));
    ASSERT_NE(ManManager()->Find(kBob), nullptr);
    EXPECT_EQ(ManManager()->Find(kBob)->EffectBits & 4, 4);

    // A dissolved organisation (133) leaves its members without one; a merge (173/17)
    // moves the absorbed one's members to the surviving one.
    constexpr int32_t kDan = 5500, kEve = 5600;
    Send(64, I32(kDan) + PlayerRecord("Dan", "", 0, 0, 3) + I32(kEve) + PlayerRecord("Eve", "", 0, 0, 4));
    Send(173, B(17) + U16(5) + U16(4));
    Send(133, I32(kDan) + U16(3) + "Org");
    EXPECT_EQ((std::array<int32_t, 2>{players.Find(kDan)->OrgId, players.Find(kEve)->OrgId}),
              (std::array<int32_t, 2>{0, 5}));

    // Ann's child follows her and the kid list holds its record; Bob's record stays.
    const int32_t child = kAnn + 30000000;
    ByteString entry = I32(child) + B(1) + B(1) + U16(0) + U16(0) + U16(0) + FieldText("Kid", 16);
    entry += B(0) + U16(0) + B(0) + U16(300) + U16(300) + U16(0);
    Send(191, B(82) + U16(0) + entry);
    ASSERT_NE(ChildManager()->Find(child), nullptr);
    ASSERT_GE(KidManager()->IndexOfId(child), 0);
    // Code 5 is the stage controller's: one made for the test (its end frees the message
    // builder and the link it holds, not the test's).
    ScopedGlobal<Tqo_MsgSender*> noSender{MsgSender(), nullptr};
    ScopedGlobal<Tqo_Commute*> ownLink{Commute(), nullptr};
    auto stage = std::make_unique<Tqo_StageCtrl>();
    stage->OwnCharacterId = kFrameOwnId;
    ScopedGlobal<StageSession*> sessionScope{CurrentSession(), stage.get()};
    Send(5, I32(kAnn) + B(0));
    EXPECT_EQ(players.IndexOfId(kAnn), -1);
    EXPECT_EQ(ManManager()->Find(kAnn), nullptr);
    EXPECT_EQ(ChildManager()->Find(child), nullptr);
    EXPECT_EQ(KidManager()->IndexOfId(child), -1);
    EXPECT_NE(players.Find(kBob), nullptr);
}

// The character table's counters step on the scene's frame, each when more than its
// interval has passed: the effect and blink frames every 200 ms; the first title frame only
// once the titled set B (47/9, whose first id becomes 1 when the server leaves it 0) is in.
TEST_F(WorldFrameWires, TheCharacterTablesCountersStepOnTheScenesFrame) {
    Tqo_ManManager& men = *ManManager();
    Tick(1);
    const int32_t effect = men.EffectFrame, blink = men.BlinkFrame;
    Tick(200);
    EXPECT_EQ(men.EffectFrame, effect) << "200 ms is not more than the interval";
    Tick(1);
    EXPECT_EQ(men.EffectFrame, (effect + 1) % 6);
    EXPECT_EQ(men.BlinkFrame, (blink + 1) % 4);
    EXPECT_EQ(men.TitleFrameB1, 0);
    Send(47, B(9) + I32(0) + I32(0) + I32(0));
    EXPECT_EQ(PlayerManager()->TitleIdsB[0], 1);
    for (int i = 0; i < 14; ++i) Tick(201);
    EXPECT_EQ(men.TitleFrameB1, 6) << "0 up to 12, then 5 to 12";
    EXPECT_EQ(men.TitleFrameB2, 0);
}

// A couple's flight as the server sends it (190/15): action 2 takes the partner up on the
// flier's ring with the shorter flight length of the two and the couple flag; action 3
// lets both come down from their height at speed 101.
TEST_F(WorldFrameWires, ACoupleFlightRisesTogetherAndComesDownTogether) {
    constexpr int32_t kA = 77, kB = 78;
    for (int32_t id : {kA, kB}) {
        ManManager()->AddMan(id);
        Tqo_Man& m = *ManManager()->Find(id);
        m.MapId = Own().MapId;
        m.PlaceAt(500 + (id - kA) * 40, 300, 4);
    }
    Tqo_Man& a = *ManManager()->Find(kA);
    Tqo_Man& b = *ManManager()->Find(kB);
    Send(190, B(15) + I32(kA) + I32(kB) + B(2));
    ASSERT_EQ(a.EffectBits & 2, 2);
    ASSERT_EQ(b.EffectBits & 2, 2);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(b.RingPoints[i].X, a.RingPoints[i].X);
        EXPECT_EQ(b.RingPoints[i].Y, a.RingPoints[i].Y);
    }
    // Neither flew: the two change places, so the second takes off and the first joins it
    // on ring point 6, facing up-right.
    EXPECT_EQ(b.Direction, 2);
    EXPECT_EQ((std::array<int32_t, 3>{a.X, a.Y, a.Direction}), (std::array<int32_t, 3>{b.RingPoints[6].X, b.RingPoints[6].Y, 7}));
    EXPECT_EQ((std::array<int32_t, 4>{a.FlightCouple, b.FlightCouple, a.FlightSeconds, b.FlightSeconds}),
              (std::array<int32_t, 4>{1, 1, 10000, 10000}));
    for (int i = 0; i < 30; ++i) Tick(20);
    const int32_t heightA = a.FlightHeight, heightB = b.FlightHeight;
    const int32_t ax = a.X, ay = a.Y, bx = b.X, by = b.Y;
    Send(190, B(15) + I32(kA) + I32(kB) + B(3));
    for (const auto& [m, x, y, height] : {std::tuple<Tqo_Man*, int32_t, int32_t, int32_t>{&a, ax, ay, heightA},
                                          std::tuple<Tqo_Man*, int32_t, int32_t, int32_t>{&b, bx, by, heightB}}) {
        EXPECT_EQ(m->FlightDescending, 1);
        EXPECT_EQ(m->FlightSpeed, 101);
        EXPECT_EQ((std::array<int32_t, 4>{m->FromX, m->FromY, m->TargetX, m->TargetY}),
                  (std::array<int32_t, 4>{x, y, x, y + height}));
        EXPECT_EQ(m->EffectBits & 2, 2) << "both flew: they only start down";
    }
}

// A wanderer's record (state 5 of the kid list, 191/101, on a route of another city) is
// kept while the frames run until more than 155,000 ms have passed since it was stamped;
// a child with its parent (state 0) is kept.
TEST_F(WorldFrameWires, AWanderersRecordExpiresOnTheFrameAfter155000Ms) {
    auto listEntry = [](int32_t id, uint8_t state, uint16_t route) {
        return I32(id) + B({1, 0}) + U16(0) + U16(0) + U16(0) + FieldText("Kid", 16) + B(state) + U16(route) + B(0) +
               U16(0);
    };
    const int32_t wanderer = 6100 + 30000000, homebody = 6200 + 30000000;
    Send(191, B(101) + U16(0) + listEntry(wanderer, 5, 521) + listEntry(homebody, 0, 0));
    ASSERT_GE(KidManager()->IndexOfId(wanderer), 0);
    EXPECT_EQ(ChildManager()->Find(wanderer), nullptr) << "its route lies in another city";
    Tick(155000);
    EXPECT_GE(KidManager()->IndexOfId(wanderer), 0);
    Tick(1);
    EXPECT_EQ(KidManager()->IndexOfId(wanderer), -1);
    EXPECT_GE(KidManager()->IndexOfId(homebody), 0);
}


// One 90-byte appearance record of codes 2 and 48 (direction 3, sect 16, figures 3,
// reputation 50, infamy 7, sect look 2, no pet).
ByteString AppearanceRecord(uint16_t x, uint16_t y, const ByteString& name, uint16_t cart, uint8_t aura,
                            uint16_t guard, const ByteString& guardName) {
    ByteString r = U16(x) + U16(y) + B(3) + FieldText(name, 16) + FieldText("Nick", 16);
    r += U16(16) + U16(0) + U16(0) + B({3, 3}) + U16(0) + U16(0) + U16(0) + U16(2050);
    r += B({7, 0, 0, 2, 0}) + U16(cart) + B(aura) + U16(guard) + FieldText(guardName, 10) + U16(0) +
         FieldText("", 10) + B(20);
    return r;
}

// The appearance records as the server sends them: the full one (2) places the character,
// escapes its name, fills its directory record with the sect's name, and attaches the
// escort cart and the bodyguard; a later record without a cart leaves the cart. The short
// one (97) clears the move-show kind first and moves the character. A rename that ends
// with a space shows it as a line break at that end of the shown name.
TEST_F(WorldFrameWires, TheAppearanceRecordsLandInTheCharacterAndItsDirectoryRecord) {
    constexpr int32_t kCy = 5400;
    const uint16_t map = static_cast<uint16_t>(Own().MapId);
    Send(2, I32(kCy) + U16(map) + AppearanceRecord(320, 240, "C y", 47037, 1, 43001, "Guard"));
    Tqo_Man* cy = ManManager()->Find(kCy);
    ASSERT_NE(cy, nullptr);
    ASSERT_NE(cy->Player(), nullptr);
    EXPECT_EQ((std::array<int32_t, 3>{cy->X, cy->Y, cy->Direction}), (std::array<int32_t, 3>{320, 240, 3}));
    EXPECT_EQ(cy->GetName(), ByteString("C$y"));
    EXPECT_EQ(cy->Player()->GetFactionName(), ByteString("衡山派"));
    EXPECT_EQ((std::array<int32_t, 4>{cy->Repute, cy->Infamy, cy->DisplayValue, cy->SectLook}),
              (std::array<int32_t, 4>{50, 7, 100, 2}));
    ASSERT_NE(cy->EscortCart, nullptr);
    EXPECT_EQ(cy->EscortCart->Kind, 47037);
    ASSERT_NE(cy->Bodyguard, nullptr);
    EXPECT_EQ(cy->Bodyguard->Class, 7);
    EXPECT_EQ(cy->Bodyguard->GetName(), ByteString("Guard"));
    Tick(500);
    Send(2, I32(kCy) + U16(map) + AppearanceRecord(330, 250, "C y", 0, 0, 0, ""));
    ASSERT_NE(cy->EscortCart, nullptr) << "a record without a cart keeps the cart";
    EXPECT_EQ(cy->AuraStart, now_) << "aura code 0 only restarts the aura's start";

    cy->ArtShowKind = 4;
    ByteString shortRecord = U16(400) + U16(260) + B(6) + U16(0) + U16(0) + U16(0) + U16(2000);
    shortRecord += B({0, 0, 0, 0, 0}) + U16(0) + B(0) + U16(0) + FieldText("", 10) + U16(0) + FieldText("", 10) + B(20);
    ASSERT_EQ(shortRecord.size(), 48u);
    Send(97, I32(kCy) + U16(map) + shortRecord);
    EXPECT_EQ(cy->ArtShowKind, 0);
    EXPECT_EQ((std::array<int32_t, 3>{cy->X, cy->Y, cy->Direction}), (std::array<int32_t, 3>{400, 260, 6}));
    EXPECT_EQ(cy->GetName(), ByteString("C$y")) << "the short record carries no name";

    Send(181, B(30) + I32(kCy) + "C y ");
    EXPECT_EQ(cy->GetDisplayName(), ByteString("C y\n"));
}

}  // namespace
}  // namespace qc::test
