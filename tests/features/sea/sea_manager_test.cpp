// The ship manager's pools and tables, the code-186 records, and the ships' movement,
// coast stop and steering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/byte_io.h"
#include "demo_sea.h"
#include "features/sea/mav_boat.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/sea_handlers.h"
#include "platform/files.h"
#include "scene/rud_draw.h"
#include "sea_fixture.h"
#include "support/tile_map_writer.h"

namespace qc::test {
namespace {

// ---- record builders ----
ByteString SeaPositionRecord(int32_t id, uint8_t kind, const ByteString& name, uint16_t max, uint16_t cur,
                             uint16_t x, uint16_t y) {
    ByteWriter w;
    w.Int32(id);
    w.Byte(kind);
    w.Byte(static_cast<uint8_t>(name.size()));
    w.Bytes(name);
    w.UInt16(max);
    w.UInt16(cur);
    w.UInt16(x);
    w.UInt16(y);
    return w.Take();
}

ByteString SeaMoveRecord(int32_t id, int32_t vx, int32_t vy, uint16_t x, uint16_t y, uint16_t dx, uint16_t dy,
                         uint8_t heading) {
    ByteWriter w;
    w.Byte(27);
    w.Int32(id);
    w.UInt16(static_cast<uint16_t>(vx + 30000));
    w.UInt16(static_cast<uint16_t>(vy + 30000));
    w.UInt16(0);
    w.UInt16(x);
    w.UInt16(y);
    w.UInt16(dx);
    w.UInt16(dy);
    w.Byte(heading);
    return w.Take();
}

ByteString SeaShipItem(uint8_t id, const ByteString& name, uint8_t load) {
    ByteString r(54, '\0');
    r[0] = static_cast<char>(id);
    r[1] = static_cast<char>(name.size());
    r.replace(2, name.size(), name);
    r[52] = static_cast<char>(load);
    return r;
}

ByteString SeaNpcRecord(int32_t id, const ByteString& name, uint16_t x, uint16_t y) {
    ByteString r(31, '\0');
    StoreLE32(r.data(), static_cast<uint32_t>(id));
    r[4] = static_cast<char>(name.size());
    r.replace(5, name.size(), name);
    StoreLE16(r.data() + 27, x);
    StoreLE16(r.data() + 29, y);
    return r;
}

using SeaManagerTest = SeaFixture;

TEST_F(SeaManagerTest, PoolsStopAtTheirSizesAndKeepHighWaterMarks) {
    TMav_BoatManager& m = EnsureBoatManager();
    for (int32_t i = 0; i < 2400; ++i) ASSERT_EQ(m.PlaceShip(1000 + i, 1, "s", 10, 10, 0, 0), i);
    EXPECT_EQ(m.PlaceShip(99999, 1, "s", 10, 10, 0, 0), -1);
    EXPECT_EQ(m.Ships().Count(), 2400);
    EXPECT_EQ(m.Ships().Mark(), 2400);
    for (int32_t i = 0; i < 60; ++i) m.AddNpcShip(100000001 + 10 * i, 100, 10, 10, 0);
    EXPECT_EQ(m.NpcShips().Count(), 50);
    for (int32_t i = 0; i < 1001; ++i) {
        m.AddEffect(i, 1, 0, 0, 0);
        m.AddProjectile(i, 1, 1, 0, 0, 5, 5, 45, false, false);
    }
    EXPECT_EQ(m.Effects().Count(), 1000);
    EXPECT_EQ(m.Projectiles().Count(), 1000);
    for (int32_t i = 0; i < 30; ++i) m.AddDeckFire(i, 1, 0, 0);
    EXPECT_EQ(m.DeckFires().Count(), 28);
    for (int32_t i = 0; i < 20; ++i) m.AddRain(std::make_unique<SeaObject>());
    EXPECT_EQ(m.Rain().Count(), 15);
    for (int32_t i = 0; i < 1005; ++i) m.AddSeaZoneObject(std::make_unique<SeaObject>());
    EXPECT_EQ(m.SeaZoneObjects().Count(), 1000);

    // Removing ships recomputes the mark; a freed slot is taken again first.
    m.RemoveShip(1000 + 2399);
    EXPECT_EQ(m.Ships().Mark(), 2399);
    m.RemoveShip(1000 + 5);
    EXPECT_EQ(m.PlaceShip(5, 2, "n", 0, 0, 0, 0), 5);
    // Removing the last projectile leaves its mark where it was.
    for (int32_t i = 0; i < 1000; ++i) m.RemoveProjectile(i);
    EXPECT_EQ(m.Projectiles().Count(), 0);
    EXPECT_EQ(m.Projectiles().Mark(), 1000);
}

// A projectile that ends in its own update is swept after the loop, not during it.
class SeaEndingProjectile final : public SeaProjectile {
public:
    void Update(uint32_t) override {
        ++*updates;
        Finished = true;
    }
    int* updates = nullptr;
};

TEST_F(SeaManagerTest, AnObjectEndingInItsUpdateIsSweptAfterTheLoop) {
    TMav_BoatManager& m = EnsureBoatManager();
    int updates = 0;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<SeaEndingProjectile>();
        p->updates = &updates;
        m.Projectiles().Add(std::move(p));
    }
    m.RunFrame(20000);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(m.Projectiles().Count(), 0);
    // An NPC ship with its remove flag leaves before it would run.
    m.AddNpcShip(100000013, 500, 100, 100, 0);
    m.GetNpcBoat(0)->RemoveFlag = true;
    m.RunFrame(20020);
    EXPECT_EQ(m.NpcShips().Count(), 0);
    EXPECT_EQ(m.NpcShips().Mark(), 0);
}

TEST_F(SeaManagerTest, SpriteFollowsDurabilityAndASunkSpriteSticks) {
    TMav_BoatManager& m = EnsureBoatManager();
    struct Case {
        uint8_t kind;
        uint16_t durability;
        int32_t sprite;
    } cases[] = {{1, 31, 20601}, {1, 30, 20609}, {3, 100, 20603}, {4, 30, 20608},
                 {5, 29, 20607}, {6, 31, 20606}, {8, 10, 20609}, {7, 10, 20602}};
    int32_t id = 500;
    for (const Case& c : cases) {
        const int32_t slot = m.PlaceShip(++id, c.kind, "x", 0, 0, 100, 100);
        m.SetShipDurability(id, c.durability);
        EXPECT_EQ(m.GetBoat(slot)->Sprite, c.sprite) << int(c.kind) << " " << c.durability;
    }
    const int32_t slot = m.PlaceShip(900, 3, "x", 0, 0, 100, 100);
    m.SinkShip(900, 50, 60, 10000);
    TMav_Boat* s = m.GetBoat(slot);
    EXPECT_EQ(s->Sprite, 41095);
    EXPECT_EQ(s->Y, 130);
    EXPECT_EQ(s->State, TMav_Boat::kSinking);
    m.SetShipDurability(900, 100);
    EXPECT_EQ(s->Sprite, 41095);
    const int32_t large = m.PlaceShip(901, 6, "x", 0, 0, 100, 100);
    m.SinkShip(901, 0, 0, 10000);
    EXPECT_EQ(m.GetBoat(large)->Sprite, 41094);
}

TEST_F(SeaManagerTest, OwnShipBurnsAtThirtyPercent) {
    TMav_BoatManager& m = EnsureBoatManager();
    m.OwnShipId = 7;
    m.PlaceShip(7, 3, "own", 0, 0, 1000, 1000);
    m.SetShipDurability(7, 300);
    EXPECT_TRUE(m.Burning);
    m.AddDeckFire(1, 1, 0, 0);
    m.SetShipDurability(7, 301);
    EXPECT_FALSE(m.Burning);
    EXPECT_EQ(m.DeckFires().Count(), 0);
}

// The night glow: the ship's box (its kind's box around its position, less the camera)
// takes the glow picture of its size class and glow frame, clipped to the screen; a box
// wholly off the screen draws nothing, and without a picture nothing is drawn.
TEST_F(SeaManagerTest, TheNightGlowLightsTheShipsBoxFromItsSizeClassPicture) {
    for (int32_t hour = 0; hour < 12; ++hour) EXPECT_EQ(TMav_Boat::IsNight(hour), hour == 0 || hour == 1 || hour == 11);
    TMav_BoatManager& m = EnsureBoatManager();
    for (size_t i = 0; i < m.GlowPictures.size(); ++i) {
        uint16_t* p = m.GlowPictures[i].SetSize(300, 300);
        std::fill_n(p, 300 * 300, static_cast<uint16_t>(0x0100 * (i + 1)));
    }
    m.PlaceShip(5, 3, "medium", 400, 300, 100, 100);  // kind 3: medium
    TMav_Boat& ship = *m.GetBoat(m.FindBoatById(5));
    ship.GlowFrame = 1;
    const uint16_t glow = 0x0400, screen = 0x0200;  // medium, frame 2; the screen is darker
    const int32_t left = 400 - ship.BoxOffsetX, top = 300 - ship.BoxOffsetY;
    struct Case {
        int32_t cameraX, cameraY;
        int32_t lit;  // the lit pixels
    };
    const int32_t w = ship.BoxWidth, h = ship.BoxHeight;
    for (const Case& c : {Case{0, 0, w * h}, Case{left + 10, 0, (w - 10) * h}, Case{0, top + h - 605, w * (h - 5)},
                          Case{left + w, 0, 0}, Case{left - 800, 0, 0}}) {
        Tqo_PlainPic target;
        uint16_t* px = target.SetSize(800, 600);
        std::fill_n(px, 800 * 600, screen);
        ship.DrawLights(c.cameraX, c.cameraY, target);
        int32_t lit = 0, minX = 800, minY = 600;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x)
                if (px[y * 800 + x] == glow) ++lit, minX = std::min(minX, x), minY = std::min(minY, y);
        EXPECT_EQ(lit, c.lit) << c.cameraX << "," << c.cameraY;
        if (c.lit > 0) {
            EXPECT_EQ(minX, std::max(0, left - c.cameraX));
            EXPECT_EQ(minY, std::max(0, top - c.cameraY));
        }
    }
    // A brighter screen keeps its pixels; an empty picture draws nothing.
    Tqo_PlainPic bright;
    std::fill_n(bright.SetSize(800, 600), 800 * 600, static_cast<uint16_t>(0x7000));
    ship.DrawLights(0, 0, bright);
    EXPECT_EQ(bright.Pixels()[(top + 1) * 800 + left + 1], 0x7000);
    m.GlowPictures[3].SetSize(0, 0);
    Tqo_PlainPic dark;
    std::fill_n(dark.SetSize(800, 600), 800 * 600, screen);
    ship.DrawLights(0, 0, dark);
    EXPECT_EQ(dark.Pixels()[(top + 1) * 800 + left + 1], screen);
}

// The demo's "pic\BWFire.mrg" gives the client both frames of every size class, each as
// large as the ship boxes of its class.
TEST_F(SeaManagerTest, TheDemoSeaGivesEveryGlowPicture) {
    std::string error;
    ASSERT_TRUE(demo::WriteDemoSea(dir_.path(), error)) << error;
    TMav_BoatManager& m = EnsureBoatManager();
    for (int32_t kind : {1, 3, 5}) {
        TMav_Boat ship(kind);
        for (int32_t frame : {0, 1}) {
            const Tqo_PlainPic* glow = m.GlowPicture(ship.Size(), frame);
            ASSERT_NE(glow, nullptr) << kind << "/" << frame;
            EXPECT_EQ(glow->Width(), ship.BoxWidth) << kind;
            EXPECT_EQ(glow->Height(), ship.BoxHeight) << kind;
            // Lit in the middle, dark at the corner; under the larger-pixel blend no glow
            // pixel covers a ship sprite's colour.
            const uint16_t* px = glow->Pixels();
            EXPECT_GT(px[(glow->Height() / 2) * glow->Pitch() / 2 + glow->Width() / 2], 0) << kind;
            EXPECT_EQ(px[0], 0) << kind;
            const uint16_t brightest = *std::max_element(px, px + glow->Height() * glow->Pitch() / 2);
            for (int32_t sprite = 20601; sprite <= 20609; ++sprite)
                EXPECT_LT(brightest, demo::DemoSea::SpriteColour(sprite)) << kind << " " << sprite;
        }
    }
}

TEST_F(SeaManagerTest, ListRecordsApplyOneByOneAndAShortRecordStopsTheRest) {
    ByteString payload = ByteString(1, char(60)) + SeaPositionRecord(101, 2, "甲", 400, 400, 1000, 2000) +
                         SeaPositionRecord(102, 4, "乙", 400, 100, 1500, 2500);
    payload += SeaPositionRecord(103, 1, "丙", 400, 400, 10, 10).substr(0, 12);
    Receive(payload);
    ASSERT_NE(BoatManager(), nullptr);
    TMav_BoatManager& m = *BoatManager();
    EXPECT_EQ(m.Ships().Count(), 2);
    const TMav_Boat* b = m.GetBoat(m.FindBoatById(102));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->X, 1500);
    EXPECT_EQ(b->Name, "乙");
    EXPECT_EQ(b->Sprite, 20608);
    EXPECT_EQ(m.FindBoatById(103), -1);

    // NPC lists: kinds by the last digit (0, 7, 8, 9 make none); 101 takes the table's home.
    m.SetNpcShipTable(SeaNpcRecord(100000022, "海盗", 3000, 4000));
    ByteWriter w;
    w.Byte(100);
    for (int32_t id : {100000011, 100000017, 100000020}) {
        w.Int32(id);
        w.UInt16(250);
        w.UInt16(700);
        w.UInt16(800);
        w.Int32(id == 100000011 ? 101 : 0);
    }
    Receive(w.Take());
    EXPECT_EQ(m.NpcShips().Count(), 1);
    const TMav_NpcBoat* n = m.GetNpcBoat(0);
    EXPECT_EQ(n->MaxDurability, 500);
    EXPECT_EQ(n->State, TMav_Boat::kMoving);
    EXPECT_EQ(n->Sprite, 20601);
    Receive(B({101, 0x16, 0xE1, 0xF5, 0x05}));  // 100000022
    const TMav_NpcBoat* home = m.GetNpcBoat(m.FindNpcBoatById(100000022));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->X, 3000);
    EXPECT_EQ(home->Name, "海盗");
    EXPECT_EQ(home->Durability, 1000);

    // Sinking (77) records; the removal (62) of another ship.
    ByteWriter sink;
    sink.Byte(77);
    sink.Int32(101);
    sink.Byte(0);
    sink.Byte(1);
    sink.Byte('x');
    sink.UInt16(900);
    sink.UInt16(950);
    sink.Byte(0);
    Receive(sink.Take());
    EXPECT_EQ(m.GetBoat(m.FindBoatById(101))->State, TMav_Boat::kSinking);
    EXPECT_EQ(m.GetBoat(m.FindBoatById(101))->Y, 1020);
    Receive(B({62, 102, 0, 0, 0}));
    EXPECT_EQ(m.FindBoatById(102), -1);
    EXPECT_EQ(m.Ships().Mark(), 1);
}

TEST_F(SeaManagerTest, ShipTablesTrustOnlyWholeRecords) {
    // N claims 5 records, the file holds 2 whole ones and a part: 2 are read.
    ByteString file(4, '\0');
    StoreLE32(file.data(), 5);
    file += SeaShipItem(11, "主桅", 9) + SeaShipItem(11, "副桅", 4) + ByteString(30, '\x01');
    const auto items = ParseShipItems(file);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Name, "副桅");
    StoreLE32(file.data(), -3);
    EXPECT_TRUE(ParseShipItems(file).empty());
    EXPECT_TRUE(ParseShipItems("ab").empty());

    ASSERT_TRUE(platform::CreateDirs(dir_.path() / "dat"));
    StoreLE32(file.data(), 2);
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / "ShipItem.dat", file));
    ByteString npc;
    for (int i = 0; i < 520; ++i) npc += SeaNpcRecord(100000001 + 10 * i, "n", 1, 2);
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / "SerShip.Dat", npc + "xyz"));
    TMav_BoatManager& m = EnsureBoatManager();
    EXPECT_EQ(m.FindShipItem(11), 1);  // the last match
    EXPECT_EQ(m.FindShipItem(12), -1);
    EXPECT_EQ(m.NpcTableCount, 500);
    EXPECT_EQ(m.FindNpcShipRecord(100000001 + 10 * 499), 499);
    EXPECT_EQ(m.FindNpcShipRecord(100000001 + 10 * 500), -1);
    TMav_CtrlBoat& c = EnsureCtrlBoat();
    EXPECT_EQ(c.ShipItemValue(11), 9);  // the first match
    EXPECT_EQ(c.ShipItemName(11), "主桅");
    EXPECT_EQ(c.ShipItemValue(12), 0);
    m.SetNpcShipTable(npc.substr(0, 40));
    EXPECT_EQ(m.NpcTableCount, 1);
}

// ---- the ship ----

// An independent tangent table: sine over cosine in extended precision, halves up.
std::array<int32_t, 91> SeaReferenceTangents() {
    std::array<int32_t, 91> t{};
    for (int k = 1; k <= 89; ++k) {
        const long double a = k * std::numbers::pi_v<long double> / 180.0L;
        t[size_t(k)] = static_cast<int32_t>(std::floor(100.0L * std::sin(a) / std::cos(a) + 0.5L));
    }
    t[90] = 65535;
    return t;
}

TEST(SeaBearing, TangentTableMatchesAnIndependentTable) {
    const auto ref = SeaReferenceTangents();
    EXPECT_EQ(BearingTangents(), ref);
    const int32_t low[5] = {2, 3, 5, 7, 9}, high[5] = {1143, 1430, 1908, 2864, 5729};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(BearingTangents()[size_t(1 + i)], low[i]);
        EXPECT_EQ(BearingTangents()[size_t(85 + i)], high[i]);
    }
}

TEST(SeaBearing, KeepsItsQuirks) {
    EXPECT_EQ(TMav_Boat::BearingTo(4, 100, 100, 100, 300), 0);  // straight below
    EXPECT_EQ(TMav_Boat::BearingTo(0, 100, 100, 100, 10), 0);   // straight above
    EXPECT_EQ(TMav_Boat::BearingTo(6, 100, 100, 300, 100), 90);
    EXPECT_EQ(TMav_Boat::BearingTo(2, 100, 100, 10, 100), 270);
    EXPECT_EQ(TMav_Boat::BearingTo(7, 0, 100, 100, 0), 45);
    EXPECT_EQ(TMav_Boat::BearingTo(3, 100, 0, 0, 100), 225);
    EXPECT_EQ(TMav_Boat::BearingTo(9, 0, 100, 100, 0), 0);
    // r above 655.35 finds no k.
    EXPECT_EQ(TMav_Boat::BearingTo(6, 0, 0, 1000, 1), 0);
}

using SeaShipTest = SeaFixture;

// The test's own dead reckoning: single-precision sum, nearest with halves to even.
int32_t SeaExpectedStep(int32_t p, int32_t v) {
    const float sum = static_cast<float>(p) + static_cast<float>(v) * 0.1259f;
    return static_cast<int32_t>(std::nearbyint(sum));
}

TEST_F(SeaShipTest, DeadReckoningStepsEvery100MsAndALateFrameStepsOnce) {
    TMav_BoatManager& m = EnsureBoatManager();
    m.PlaceShip(55, 2, "b", 4000, 3000, 0, 0);
    Receive(SeaMoveRecord(55, 37, -23, 4000, 3000, 6000, 1000, 7));
    TMav_Boat* s = m.GetBoat(m.FindBoatById(55));
    ASSERT_EQ(s->State, TMav_Boat::kMoving);
    EXPECT_EQ(s->Bearing, TMav_Boat::BearingTo(7, 4000, 3000, 6000, 1000));
    int32_t ex = 4000, ey = 3000;
    s->Run(10050);  // too early
    EXPECT_EQ(s->X, 4000);
    for (uint32_t t = 10100; t <= 11000; t += 100) {
        s->Run(t);
        ex = SeaExpectedStep(ex, 37);
        ey = SeaExpectedStep(ey, -23);
    }
    EXPECT_EQ(s->X, ex);
    EXPECT_EQ(s->Y, ey);
    s->Run(11250);  // 250 ms late: one step, the clock moves by exactly 100
    EXPECT_EQ(s->X, SeaExpectedStep(ex, 37));
    EXPECT_EQ(s->LastMoveTime, 11100u);
    // Halves go to the even integer.
    EXPECT_EQ(static_cast<int32_t>(std::nearbyint(2.5f)), 2);
    EXPECT_EQ(SeaExpectedStep(0, 0), 0);
}

TEST_F(SeaShipTest, TheBowPointOnLandStopsTheShipButNotOutsideTheMap) {
    TRud_Draw ground;
    ScopedGlobal<TRud_Draw*> groundScope(RudDraw(), &ground);
    // Cell (10, 10) is land; the ship at (470, 470) heading right has its bow (kind 1:
    // +40, 0) at (510, 470), inside that cell.
    ASSERT_TRUE(ground.ApplyGroundEntry(TileMapEntry(TileMap(20, 20)), "9801", SeaGrid({{10, 9}, {10, 10}})));
    TMav_BoatManager& m = EnsureBoatManager();
    m.PlaceShip(60, 1, "b", 470, 470, 0, 0);
    Receive(SeaMoveRecord(60, 20, 0, 470, 470, 900, 470, 6));
    TMav_Boat* s = m.GetBoat(m.FindBoatById(60));
    s->Run(10100);
    EXPECT_EQ(s->VelocityX, 0);
    EXPECT_EQ(s->State, TMav_Boat::kMoving);
    // A bow point left of the map keeps its velocity even over land.
    m.PlaceShip(61, 1, "c", 20, 480, 0, 0);
    Receive(SeaMoveRecord(61, -5, 0, 20, 480, 0, 480, 2));
    TMav_Boat* w = m.GetBoat(m.FindBoatById(61));
    w->Run(10100);
    EXPECT_EQ(w->VelocityX, -5);
}

TEST_F(SeaShipTest, SteeringSendsTheBearingOnlyForAChangeAboveTwoDegrees) {
    TMav_BoatManager& m = EnsureBoatManager();
    Receive(B({30, 7, 0, 0, 0, 3, 3, 'o', 'w', 'n'}));
    ASSERT_NE(m.OwnShip, nullptr);
    TMav_Boat& s = *m.OwnShip;
    s.X = 1000, s.Y = 1000;
    // A click exactly below: bearing 0 with direction 4.
    EXPECT_TRUE(m.SteerOwnShip(1000, 1300));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({156, 16, 0, 0, 0xE8, 0x03, 0x14, 0x05, 4}));
    ClearSent();
    m.SteerOwnShip(1000, 1300);  // the same point again
    EXPECT_TRUE(Sent().empty());
    // Within 2 degrees of the course: nothing.
    s.Bearing = 45;
    m.SteerOwnShip(1300, 702);  // bearing 46 (r = 300/298)
    EXPECT_TRUE(Sent().empty());
    m.SteerOwnShip(1300, 1000);  // 90
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({156, 16, 90, 0, 0x14, 0x05, 0xE8, 0x03, 6}));
    // The ship's own steering marks the course pending; the captain's click clears it.
    EXPECT_FALSE(CtrlBoat()->CoursePending);
    EXPECT_EQ(CtrlBoat()->Hints[2], "停泊");
    // Another player's ship steers nothing to the server.
    ClearSent();
    m.PlaceShip(8, 1, "o", 0, 0, 0, 0);
    m.GetBoat(m.FindBoatById(8))->SteerTo(500, 500);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace qc::test
