// Sea fights: the shots' flight and landing reports, the effects, the NPC ships' pursuit,
// gunnery and engagement, the captain's sailed distance, and the throws on land.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <tuple>

#include "base/byte_io.h"
#include "base/random.h"
#include "engine/util/keys.h"
#include "features/sea/mav_ammufire.h"
#include "features/sea/mav_ammumanager.h"
#include "features/sea/mav_ammunition.h"
#include "features/sea/mav_npcboat.h"
#include "scene/qo_scenectrl.h"
#include "sea_fixture.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "platform/files.h"
#include "world/qo_man.h"
#include "world/qo_mapctrl.h"
#include "world/qo_manmanager.h"

namespace qc::test {
namespace {

using SeaFightTest = SeaFixture;

ByteString LandingHead(int32_t id, int32_t x, int32_t y, uint8_t sub, uint8_t code = 156) {
    const uint8_t c = SeaLandingCheck(7);
    ByteWriter w;
    w.Byte(code);
    w.Byte(sub);
    w.UInt16(static_cast<uint16_t>(id));
    w.UInt16(static_cast<uint16_t>(x + c));
    w.UInt16(static_cast<uint16_t>(y + c));
    w.Byte(c);
    return w.Take();
}

int CountSub(const std::vector<ByteString>& sent, uint8_t sub) {
    int n = 0;
    for (const ByteString& s : sent) n += s.size() > 1 && uint8_t(s[1]) == sub;
    return n;
}

// Runs the manager until no projectile is left (at most 20 s of frames).
void FlyOut(TMav_BoatManager& m, uint32_t& now) {
    for (int i = 0; i < 1000 && m.Projectiles().Count() > 0; ++i) {
        now += 20;
        SetTickNow(now);
        m.RunFrame(now);
    }
}

TEST_F(SeaFightTest, FlightBandsAndStraightDownShots) {
    // 40-44 take band E, 45 and above band D (gravity of the direction group 2/6).
    TMav_Ammunition e(1, 1, 1000, 1000, 1400, 1000, 44, 0);
    EXPECT_EQ(e.Speed, 450);
    EXPECT_FLOAT_EQ(e.Gravity, 750.0f);
    TMav_Ammunition d(1, 1, 1000, 1000, 1400, 1000, 45, 0);
    EXPECT_FLOAT_EQ(d.Gravity, 720.0f);
    EXPECT_EQ(d.Speed, 480);  // the muzzle speed is kept
    // A straight-down shot aims at start y + 0.6 D, whatever target it was given.
    TMav_Ammunition down(3, 1, 1000, 1000, 1000, 5000, 30, 0);
    const double dd = down.HorizontalSpeed * 2 * down.VerticalSpeed / down.Gravity;
    EXPECT_EQ(down.TargetY, 1000 + int32_t(0.6 * dd));
    // Lob rows: ends as the table gives, and elevations outside 15-45 clamp.
    EXPECT_EQ(LobSpeed(1, 45), 1020);
    EXPECT_EQ(LobSpeed(5, 45), 1140);
    EXPECT_EQ(LobSpeed(7, 45), 1090);
    EXPECT_EQ(LobSpeed(10, 15), 620);
    EXPECT_EQ(LobSpeed(4, 90), 1075);
    EXPECT_EQ(LobSpeed(0, 0), 840);
}

TEST_F(SeaFightTest, LandingsReportOnceAndFreeEveryShotOfTheId) {
    TMav_BoatManager& m = EnsureBoatManager();
    m.OwnShipId = 7;
    m.PlaceShip(7, 3, "own", 1000, 1000, 100, 100);
    m.PlaceShip(9, 1, "near", 1300, 1100, 100, 100);
    m.PlaceShip(11, 1, "far", 5000, 5000, 100, 100);
    // Two shots of one id: both go when the first lands; the reporting one sends once.
    m.AddProjectile(42, 2, 1, 1000, 1000, 1300, 1100, 30, false, true);
    m.AddProjectile(42, 2, 1, 1000, 1000, 1300, 1400, 30, false, false);
    uint32_t now = 10000;
    FlyOut(m, now);
    EXPECT_EQ(m.Projectiles().Count(), 0);
    ASSERT_EQ(Sent().size(), 1u);
    const ByteString sent = Sent()[0];
    ASSERT_EQ(sent.size(), 9u + 4u);
    const int32_t x = LoadLE16(sent.data() + 4) - SeaLandingCheck(7);
    const int32_t y = LoadLE16(sent.data() + 6) - SeaLandingCheck(7);
    EXPECT_EQ(sent.substr(0, 9), LandingHead(42, x, y, 32));
    EXPECT_EQ(LoadLE32(sent.data() + 9), 9u);  // the other ship near; not the own one
}

TEST_F(SeaFightTest, LandingEdgeCases) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    TMav_BoatManager& m = EnsureBoatManager();
    m.PlaceShip(9, 1, "near", 10400, 1900, 100, 100);
    uint32_t now = 10000;
    // A landing in the safe area of 9801 carries no ids; an NPC shot sends 64.
    scene.CurrentMapId = 9801;
    m.AddProjectile(5, 12, 1, 10400, 1900, 10440, 1940, 20, true, true);
    FlyOut(m, now);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].size(), 9u);
    EXPECT_EQ(uint8_t(Sent()[0][1]), 64);
    ClearSent();
    // A flight of no length lands at once without a report and frees its slot.
    scene.CurrentMapId = 9802;
    m.AddProjectile(6, 12, 1, 500, 500, 500, 500, 20, false, true);
    FlyOut(m, now);
    EXPECT_EQ(m.Projectiles().Count(), 0);
    EXPECT_TRUE(Sent().empty());
    // An id the 16-bit field cannot carry sends nothing, and the shot still goes.
    m.AddProjectile(70000, 12, 1, 500, 500, 520, 480, 20, false, true);
    FlyOut(m, now);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(m.Projectiles().Count(), 0);
}

TEST_F(SeaFightTest, LobbedShellPeaksHalfWayAndLandsOnTarget) {
    TMav_AmmuManager& a = EnsureAmmuManager();
    a.SpawnShell(3, 13, 30, 0, 0, 300, 0, false, false, 5);
    TMav_Ammunition* s = a.Throws().At(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ArcHeight, 200);
    // 250 px/s: half of 300 px after 600 ms.
    s->Update(10000 + 600);
    EXPECT_EQ(s->X, 150);
    EXPECT_EQ(s->Height, -200);
    a.UpdateThrows(10000 + 1300);
    EXPECT_EQ(a.Throws().Count(), 0);
}

TEST_F(SeaFightTest, HitsShowTheirEffectsAndWreckageSplashesJoinAfterTheLoop) {
    TMav_BoatManager& m = EnsureBoatManager();
    m.PlaceShip(9, 3, "medium", 1000, 1000, 100, 100);
    // Hit kind 2 on a medium ship: only the wreckage.
    m.ShowHit(1, 9, 3, 2, 1000, 1000, false);
    ASSERT_EQ(m.Effects().Count(), 1);
    auto* wreck = static_cast<TMav_AmmuFire*>(m.Effects().At(0));
    EXPECT_EQ(wreck->Kind, 7);
    EXPECT_EQ(wreck->X, 1000 - 135);
    // Large ship, shot: the hit and the wreckage, both following the ship.
    m.PlaceShip(10, 5, "large", 2000, 2000, 100, 100);
    m.ShowHit(2, 10, 5, 0, 2000, 2000, false);
    EXPECT_EQ(m.Effects().Count(), 3);
    // The wreckage plays frames 0-4 (count 5) and then throws eight splashes, shown even
    // though its ship moved.
    m.GetBoat(m.FindBoatById(9))->X = 1500;
    ScopedRandom seeded(1);
    uint32_t now = 10000;
    int frames = 0;
    while (!wreck->Finished && frames < 20) {
        now += 101;
        SetTickNow(now);
        wreck->Step(now);
        if (!wreck->Finished) {
            EXPECT_LT(wreck->Frame, 5);
        }
        ++frames;
    }
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(wreck->X, 1500 - 135);
    EXPECT_EQ(wreck->PendingSplashes.size(), 8u);
    m.DrawShots(0, 0, nullptr);
    int32_t splashes = 0;
    for (int32_t i = 0; i < m.Effects().Mark(); ++i)
        if (const SeaEffect* e = m.Effects().At(i); e && e->Kind == 6) ++splashes;
    EXPECT_EQ(splashes, 8);
}

// The effects drawn as one run (each picture's lit spans only) leave the pixels that
// drawing each effect on its own leaves, on frames shaped like the game's (a lit core in
// black, a dim ring inside it), cut at every edge of the view.
TEST_F(SeaFightTest, EffectsDrawnTogetherGiveThePixelsOfEachDrawnAlone) {
    auto strip = [](int32_t w, int32_t h, int32_t frames) {
        std::vector<uint8_t> idx(static_cast<size_t>(w) * h * frames, 0);
        for (int32_t f = 0; f < frames; ++f)
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const int32_t dx = 2 * x - w, dy = 2 * y - h, r = std::min(w, h) * (f + 1) / frames;
                    const int32_t d2 = dx * dx + dy * dy;
                    if (d2 < r * r) idx[(static_cast<size_t>(f) * h + y) * w + x] = d2 * 4 < r * r ? 1 : d2 * 2 < r * r ? 2 : 3;
                }
        return RlePictureEntry(w, h * frames, {0, 0xFFF7, 0x0841, 0x6000}, PackRleRows(w, h * frames, idx));
    };
    std::filesystem::create_directories(dir_.path() / "pic");
    ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "MavShip.mrg",
                             {{"Ammu01", strip(70, 50, 8)}, {"SmlW", strip(23, 48, 5)}, {"Ammu02", strip(230, 210, 14)}}));
    TMav_BoatManager& m = EnsureBoatManager();
    const int32_t kinds[] = {1, 6, 2};
    int32_t n = 0;
    for (const int32_t x : {-200, -30, 300, 760, 790})
        for (const int32_t y : {-180, -20, 250, 570, 595}) m.AddEffect(0, kinds[n++ % 3], 0, 1000 + x, 2000 + y);
    Tqo_PlainPic together, alone;
    together.SetSize(800, 600);
    alone.SetSize(800, 600);
    uint32_t now = 10000;
    for (int32_t round = 0; round < 6; ++round, now += 150) {
        SetTickNow(now);
        m.DrawEffects(1000, 2000, &together);
        // The same tick: the effects have stepped already and only draw.
        for (int32_t i = 0; i < m.Effects().Mark(); ++i)
            if (SeaEffect* e = m.Effects().At(i)) e->Draw(1000, 2000, &alone);
        for (int32_t i = 0; i < 800 * 600; ++i) ASSERT_EQ(together.Pixels()[i], alone.Pixels()[i]) << round << ": " << i;
    }
    int32_t lit = 0;
    for (int32_t i = 0; i < 800 * 600; ++i) lit += together.Pixels()[i] != 0;
    EXPECT_GT(lit, 5000);
}

// A pool object that counts its steps and drawings.
class CountingSeaObject final : public SeaObject {
public:
    void Update(uint32_t) override { ++updates; }
    void Draw(int32_t, int32_t, Tqo_PlainPic*) override { ++draws; }
    int updates = 0, draws = 0;
};

// The overlay pass draws the rain only while it rains; the deck's drawing steps and draws
// the deck fires only while the own ship burns (the overlay pass never draws them).
TEST_F(SeaFightTest, RainAndDeckFiresAreDrawnOnlyWhileTheyShow) {
    TMav_BoatManager& m = EnsureBoatManager();
    auto rainObject = std::make_unique<CountingSeaObject>();
    auto fireObject = std::make_unique<CountingSeaObject>();
    CountingSeaObject& rain = *rainObject;
    CountingSeaObject& fire = *fireObject;
    ASSERT_GE(m.AddRain(std::move(rainObject)), 0);
    ASSERT_GE(m.DeckFires().Add(std::move(fireObject)), 0);
    m.DrawShots(0, 0, nullptr);
    m.DrawDeckFires(0, 0, nullptr);
    EXPECT_EQ((std::array<int, 3>{rain.draws, fire.updates, fire.draws}), (std::array<int, 3>{0, 0, 0}));
    m.Raining = true;
    m.Burning = true;
    m.DrawShots(0, 0, nullptr);
    EXPECT_EQ((std::array<int, 3>{rain.draws, fire.updates, fire.draws}), (std::array<int, 3>{1, 0, 0}));
    m.DrawDeckFires(0, 0, nullptr);
    // A deck fire steps inside its own drawing.
    EXPECT_EQ((std::array<int, 3>{rain.draws, fire.updates, fire.draws}), (std::array<int, 3>{1, 0, 1}));
}

TEST_F(SeaFightTest, NpcPursuitGunneryAndElevation) {
    TMav_BoatManager& m = EnsureBoatManager();
    m.PlaceShip(7, 1, "own", 1000, 1000, 100, 100);
    m.AddNpcShip(100000001, 500, 1050, 1060, 7);
    TMav_NpcBoat& n = *m.GetNpcBoat(0);
    // Within 100 px of the target on both axes: 100 px beyond it.
    n.Pursuit = true;
    ASSERT_TRUE(n.ChooseDestination(10000));
    EXPECT_EQ(n.DestX, 900);
    EXPECT_EQ(n.DestY, 900);
    // Elevation from the range table (direction 6, right: R[6][0] = 304).
    n.X = 0, n.Y = 1000;
    int32_t seen15 = 0, seen54 = 0;
    ScopedRandom seeded(3);
    for (int i = 0; i < 200; ++i) {
        const int32_t lo = n.ElevationFor(304, 1000);  // e 15: spread 2 raised to 15
        EXPECT_TRUE(lo == 15 || lo == 25);
        seen15 += lo == 15;
        const int32_t hi = n.ElevationFor(612, 1000);  // e 44 (569 <= 612 < 618)
        EXPECT_TRUE(hi == 44 || hi == 34 || hi == 54);
        seen54 += hi == 54;
    }
    EXPECT_GT(seen15, 0);
    EXPECT_GT(seen54, 0);
    EXPECT_EQ(n.ElevationFor(100, 1000), -1);
    // One gun: a volley of at most three shots, then nothing until the next collection.
    // Three targets 350-400 px to the right, all in range (elevation 29 and its spread).
    n.X = 600, n.Y = 1000;
    n.EngageBox = {0, 0, 5000, 5000};
    m.PlaceShip(8, 1, "b", 950, 1000, 100, 100);
    m.PlaceShip(12, 1, "c", 960, 1000, 100, 100);
    n.CollectTargets(10000);
    n.LastVolleyTime = 0;
    ClearSent();
    for (uint32_t t = 10000; t < 17000; t += 500) n.Run(t);
    EXPECT_EQ(CountSub(Sent(), 62), 3);
    EXPECT_TRUE(n.VolleyDone);
}

TEST_F(SeaFightTest, EngagementIsTheCaptainsEveryFourSeconds) {
    TMav_BoatManager& m = EnsureBoatManager();
    m.OwnShipId = 7;
    m.OwnAboardShipId = 7;
    m.PlaceShip(7, 3, "own", 1000, 1000, 100, 100);
    m.AddNpcShip(100000002, 500, 1200, 1200, 0);
    m.RunFrame(10000);
    ASSERT_EQ(CountSub(Sent(), 63), 1);
    EXPECT_EQ(Sent()[0], B({156, 63, 0x02, 0xE1, 0xF5, 0x05, 1}));
    EXPECT_EQ(m.GetNpcBoat(0)->TargetId, 7);
    // The own ship leaves the box: the release only at the next scan.
    ClearSent();
    m.OwnShip->X = 9000;
    m.RunFrame(14000);
    EXPECT_EQ(CountSub(Sent(), 63), 0);
    m.RunFrame(14001);
    ASSERT_EQ(CountSub(Sent(), 63), 1);
    for (const ByteString& s : Sent()) {
        if (uint8_t(s[1]) == 63) {
            EXPECT_EQ(s, B({156, 63, 0x02, 0xE1, 0xF5, 0x05, 2}));
        }
    }
    EXPECT_EQ(m.GetNpcBoat(0)->TargetId, 0);
    // A crew member's client scans nothing.
    ClearSent();
    role_.CharacterId = 8;
    m.OwnShip->X = 1000;
    m.RunFrame(20000);
    EXPECT_EQ(CountSub(Sent(), 63), 0);
}

TEST_F(SeaFightTest, SailedDistanceIsCappedAndOnlyTheCaptainSteers) {
    TMav_BoatManager& m = EnsureBoatManager();
    m.OwnShipId = 7;
    m.OwnAboardShipId = 7;
    m.PlaceShip(7, 1, "own", 0, 0, 100, 100);
    m.SteerOwnShip(600, 0);
    EXPECT_FLOAT_EQ(m.SailedDistance, 600);
    m.SteerOwnShip(600, 600);
    EXPECT_FLOAT_EQ(m.SailedDistance, 800);
    role_.CharacterId = 8;  // a crew member
    m.SailedDistance = 0;
    ClearSent();
    m.SteerOwnShip(3000, 3000);
    EXPECT_FLOAT_EQ(m.SailedDistance, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SeaFightTest, ThrowRangesAndTheRangeFile) {
    EXPECT_EQ(TMav_AmmuManager::ThrowBearing(6, 100, 100, 300, 100), 90);
    EXPECT_EQ(TMav_AmmuManager::ThrowBearing(2, 300, 100, 100, 100), 270);
    EXPECT_EQ(TMav_AmmuManager::ThrowBearing(0, 100, 300, 100, 100), 0);
    TMav_AmmuManager& a = EnsureAmmuManager();  // no "snowlen.dat": every throw 45
    EXPECT_EQ(a.ThrowElevation(100, 100, 400, 200), 45);
    // Rows of 31 three-digit fields; a bad field stops the reading with the rows kept.
    auto record = [](int32_t first) {
        std::string text;
        for (int k = 0; k < 31; ++k) {
            char f[8];
            std::snprintf(f, sizeof f, "%3d", first + 10 * k);
            text += f;
            if (k < 30) text += ',';
        }
        return std::string(1, char(text.size())) + text;
    };
    ByteString file = record(100) + record(200);
    ASSERT_EQ(file.size(), 248u);
    EXPECT_TRUE(a.LoadRangeTable(file));
    EXPECT_EQ(a.RangeTable[1][30], 500);
    ByteString bad = record(100) + record(200);
    bad[124 + 1 + 4 * 3] = 'x';
    EXPECT_FALSE(a.LoadRangeTable(bad + record(300)));
    EXPECT_EQ(a.RangeTable[0][0], 100);
    EXPECT_EQ(a.RangeTable[1][0], 0);
    EXPECT_FALSE(a.LoadRangeTable(file + "short"));
    EXPECT_EQ(a.RangeTable[1][0], 200);
    ByteString big;
    for (int r = 0; r < 361; ++r) big += record(100);
    EXPECT_FALSE(a.LoadRangeTable(big));
    EXPECT_EQ(a.RangeTable[359][0], 100);
}

TEST_F(SeaFightTest, ThrowClickAndThrowNewsGoThroughTheSeaService) {
    client_.Context().Sea().FireAmmunition(300, 400);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({152, 160, 0x2C, 0x01, 0x90, 0x01}));
    ASSERT_NE(AmmuManager(), nullptr);
    // An impact with nobody hit: the snowball's splash burst.
    ByteWriter w;
    w.Byte(161);
    w.UInt16(4);
    w.UInt16(30000 + 500);
    w.UInt16(30000 + 600);
    w.Int32(0);
    client_.Context().Messages().Dispatch(client_.Context(), 184, w.Buffer());
    ASSERT_EQ(AmmuManager()->Bursts().Count(), 1);
    EXPECT_EQ(AmmuManager()->Bursts().At(0)->Kind, 11);
    EXPECT_EQ(AmmuManager()->Bursts().At(0)->X, 450);
}


// A throw the server starts (184/160): the own thrower gives up one snowball, turns to the
// target and throws from the hand with the elevation of the range file's row for the
// bearing; a thrower the character table does not hold shows nothing. The bearing's
// ratio is compared in single precision: 7 / 100 lies above the 4-degree tangent 0.07.
TEST_F(SeaFightTest, AStartedThrowTakesTheOwnSnowballAndUsesTheRangeRowOfItsBearing) {
    EXPECT_EQ(TMav_AmmuManager::ThrowBearing(0, 0, 100, 7, 0), 4);
    EXPECT_EQ(TMav_AmmuManager::ThrowBearing(0, 0, 100, 6, 0), 4);
    EXPECT_EQ(TMav_AmmuManager::ThrowBearing(0, 0, 100, 8, 0), 5);
    // Row 95 only: thresholds 100, 110, ... 400; every other row stays 0 (elevation 45).
    ByteString file;
    for (int r = 0; r <= 95; ++r) {
        std::string text;
        for (int k = 0; k < 31; ++k) {
            char f[8];
            std::snprintf(f, sizeof f, "%3d", r == 95 ? 100 + 10 * k : 0);
            text += f;
            if (k < 30) text += ',';
        }
        file += std::string(1, char(text.size())) + text;
    }
    std::filesystem::create_directories(dir_.path() / "dat");
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / "snowlen.dat", file));
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    const int32_t place = men.AddMan(7);
    ASSERT_GE(place, 0);
    men.GetMan(place)->X = 500;
    men.GetMan(place)->Y = 600;
    // The snowball in hand (state 200), and one more in the bag that stays.
    ASSERT_TRUE(role_.AddItem(58107, 0, 0, 200));
    ASSERT_TRUE(role_.AppendItem(58107, 0, 0));
    auto started = [](int32_t thrower, int32_t id, int32_t x, int32_t y) {
        ByteWriter w;
        w.Byte(160);
        w.Int32(thrower);
        w.UInt16(static_cast<uint16_t>(id));
        w.UInt16(static_cast<uint16_t>(x));
        w.UInt16(static_cast<uint16_t>(y));
        return w.Take();
    };
    ASSERT_EQ(AmmuManager(), nullptr);
    client_.Context().Messages().Dispatch(client_.Context(), 184, started(30, 3, 800, 560));
    ASSERT_NE(AmmuManager(), nullptr);
    EXPECT_EQ(AmmuManager()->Throws().Count(), 0);
    EXPECT_EQ(role_.CountItem(58107), 2);
    // The hand of a throw to the right is 30 right of and 25 above (495, 560): distance
    // 276 on bearing 95, which lies in the row's step from 270 to 280.
    client_.Context().Messages().Dispatch(client_.Context(), 184, started(7, 4, 800, 560));
    EXPECT_EQ(role_.CountItem(58107), 1);
    EXPECT_EQ(men.GetMan(place)->Direction, Tqo_Man::DirectionTo(500, 600, 800, 560));
    ASSERT_EQ(AmmuManager()->Throws().Count(), 1);
    const TMav_Ammunition* thrown = AmmuManager()->Throws().At(0);
    EXPECT_EQ(thrown->Id, 4);
    EXPECT_EQ(thrown->Kind, 11);
    EXPECT_EQ(thrown->SnowballKind, 1);
    EXPECT_EQ(AmmuManager()->ThrowElevation(495, 560, 800, 560), 32);
    const auto expected = TMav_Ammunition::Make(4, 11, 4, 495, 560, 800, 560, 32, TMav_Ammunition::kBallistic, false,
                                                false);
    EXPECT_EQ(thrown->HorizontalSpeed, expected->HorizontalSpeed);
    EXPECT_EQ(thrown->VerticalSpeed, expected->VerticalSpeed);
    // Just below the row's first threshold (100 from the hand) the flattest throw; 399
    // from the hand the last step, 400 (the last threshold) the steepest.
    EXPECT_EQ(AmmuManager()->ThrowElevation(495, 560, 495 + 30 + 99, 560 - 25 + 9), 15);
    EXPECT_EQ(AmmuManager()->ThrowElevation(495, 560, 525 + 397, 535 + 40), 44);
    EXPECT_EQ(AmmuManager()->ThrowElevation(495, 560, 525 + 398, 535 + 40), 45);

    // The landing of the own snowball reports the first listed character whose head point
    // (x + 5, y - 40) lies within 100 pixels of the landing point: one exactly 100 to the
    // right of it is not hit, one exactly 100 to the left and above it is. The first
    // flight finds the landing point; the same throw again lands there too.
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraScope{MapCtrl(), &camera};
    men.OwnAvatarId = 7;
    uint32_t now = 10000;
    auto flyOut = [&] {
        ClearSent();
        for (int i = 0; i < 1000 && AmmuManager()->Throws().Count() > 0; ++i) {
            now += 20;
            SetTickNow(now);
            client_.Context().Sea().RunShips();
        }
        EXPECT_EQ(AmmuManager()->Throws().Count(), 0);
        const std::vector<ByteString> sent = Sent();
        return sent.size() == 1 && sent[0].size() == 2u + 7u + 4u ? sent[0] : ByteString();
    };
    const ByteString first = flyOut();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.substr(0, 4), B({152, 161, 4, 0}));
    EXPECT_EQ(first.substr(9), I32(0));
    const int32_t check = uint8_t(first[8]);
    const int32_t lx = uint8_t(first[4]) + 256 * uint8_t(first[5]) - check;
    const int32_t ly = uint8_t(first[6]) + 256 * uint8_t(first[7]) - check;
    for (const auto& [id, x, y] : {std::tuple{31, lx + 100 - 5, ly + 40}, std::tuple{32, lx - 100 - 5, ly - 100 + 40}}) {
        Tqo_Man& m = *men.GetMan(men.AddMan(id));
        m.X = x;
        m.Y = y;
        camera.DrawEntries[size_t(camera.DrawCount++)] = DrawEntry{x, y, DrawObjectKind::Man, id, 0};
    }
    ASSERT_TRUE(role_.AddItem(58107, 0, 0, 200));
    client_.Context().Messages().Dispatch(client_.Context(), 184, started(7, 4, 800, 560));
    const ByteString second = flyOut();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.substr(0, 9), first.substr(0, 9));
    EXPECT_EQ(second.substr(9), I32(32));
}

// A firecracker (throw kind 2) or a water balloon (3) that hits a character shows its burst
// on him, and when the burst ends he takes the look of the hit in the style the impact gave
// (kind 2's styles 3 and 4 become 1 and 2); a character gone before the end is left alone.
TEST_F(SeaFightTest, AThrowThatHitsACharacterGivesHimTheHitsLookWhenItsBurstEnds) {
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    struct Case {
        uint8_t throwKind, style;
        bool leaves;
        uint8_t bit;
        int32_t variant;
    };
    const Case cases[] = {{2, 3, false, 1, 1}, {2, 2, false, 1, 2}, {3, 4, false, 16, 4}, {3, 1, true, 0, 1}};
    uint32_t now = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.throwKind) * 10 + c.style);
        const int32_t place = men.AddMan(30);
        ASSERT_GE(place, 0);
        men.GetMan(place)->X = 500;
        men.GetMan(place)->Y = 600;
        ByteWriter w;
        w.UInt16(5);
        w.UInt16(30000 + 500);
        w.UInt16(30000 + 600);
        w.Int32(30);
        w.Byte(c.style);
        const ByteString impact = w.Take();
        PayloadReader r(impact);
        EnsureAmmuManager().HandleImpact(c.throwKind, r);
        ASSERT_EQ(AmmuManager()->Bursts().Count(), 1);
        EXPECT_EQ(men.GetMan(place)->EffectBits, 0);  // not before the burst has ended
        if (c.leaves) men.RemoveMan(30);
        for (int i = 0; i < 100 && AmmuManager()->Bursts().Count() > 0; ++i) {
            now += 70;
            SetTickNow(now);
            AmmuManager()->DrawBurstsIfActive(0, 0, nullptr);
        }
        EXPECT_EQ(AmmuManager()->Bursts().Count(), 0);
        if (!c.leaves) {
            EXPECT_EQ(men.GetMan(place)->EffectBits, c.bit);
            EXPECT_EQ(men.GetMan(place)->EffectKind, c.variant);
            men.RemoveMan(30);
        }
    }
}

}  // namespace
}  // namespace qc::test
