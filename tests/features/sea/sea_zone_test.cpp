// The sea headquarters' zone: the object list of 194/1 (stored for the replays, loaded
// into the boat manager's table), the messages of code 194 and the fortress battle's
// shots, hits and values (188/82-90).
#include <gtest/gtest.h>

#include <string>

#include "features/sea/mav_ammunition.h"
#include "features/sea/mav_boat.h"
#include "features/sea/sea_zone.h"
#include "sea_fixture.h"

namespace qc::test {
namespace {

std::string ZoneLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string ZoneRecord(uint8_t kind, uint16_t x, uint16_t y) {
    return std::string(1, static_cast<char>(kind)) + ZoneLe(x, 2) + ZoneLe(y, 2) + std::string("\x01\x02\x03\x04", 4);
}

std::string ZoneList(const std::vector<std::string>& records) {
    std::string s = ZoneLe(static_cast<int64_t>(records.size()), 2);
    for (const std::string& r : records) s += r;
    return s;
}

class SeaZoneTest : public SeaFixture {
protected:
    ~SeaZoneTest() override { SeaZone() = SeaZoneState{}; }
    void Zone(uint8_t code, int sub, const std::string& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), code, std::string(1, static_cast<char>(sub)) + rest);
    }
    uint64_t Dropped() { return client_.Context().Messages().DroppedRecords(); }
    // The value an object's numbers show, -1 for an object without numbers.
    static int64_t Shown(int number) {
        const TZil_SeaZoneEqu* o = SeaZoneObject(number);
        return o->Numbers ? int64_t{o->Numbers->Value} : -1;
    }
};

TEST_F(SeaZoneTest, ObjectListIsStoredWithoutAManagerAndLoadedWhenOneExists) {
    const std::string list = ZoneList({ZoneRecord(20, 5344, 100), ZoneRecord(20, 5000, 100), ZoneRecord(40, 700, 800)});
    Zone(194, 1, list);
    EXPECT_EQ(SeaZone().StoredObjects, ByteString(list));
    EXPECT_FALSE(SeaZone().Loaded);

    TMav_BoatManager& m = EnsureBoatManager();
    // The own ship joins a side: the stored list is loaded.
    Zone(188, 86, ZoneLe(7, 4) + "\x02");
    ASSERT_EQ(m.SeaZoneObjects().Count(), 3);
    const TZil_SeaZoneEqu* gate = SeaZoneObject(1);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Gate, 1);
    EXPECT_EQ(gate->Value, 0x04030201);
    EXPECT_EQ(gate->Picture, 41195);
    EXPECT_EQ(SeaZoneObject(3)->Picture, 41200);
    EXPECT_EQ(SeaZoneObject(2)->Gate, 0);  // a sluice gate at x 5000 is no gate
    EXPECT_EQ(SeaZoneObject(3)->Id, 3);
    EXPECT_NE(SeaZone().Mark, nullptr);

    // A new list replaces the objects; one of count 0 leaves them in place.
    Zone(194, 1, ZoneList({ZoneRecord(30, 1, 2)}));
    EXPECT_EQ(m.SeaZoneObjects().Count(), 1);
    EXPECT_EQ(SeaZoneObject(1)->Kind, 30);
    EXPECT_EQ(SeaZoneObject(2), nullptr);
    const Tzil_SeaZoneMark* mark = SeaZone().Mark.get();
    Zone(194, 1, ZoneList({}));
    EXPECT_EQ(m.SeaZoneObjects().Count(), 1);
    ASSERT_NE(SeaZoneObject(1), nullptr);
    EXPECT_EQ(SeaZoneObject(1)->Kind, 30);
    EXPECT_EQ(SeaZone().Mark.get(), mark);
}

TEST_F(SeaZoneTest, ObjectValuesSwitchPicturesAndShowTheNumber) {
    EnsureBoatManager();
    Zone(194, 1, ZoneList({ZoneRecord(20, 100, 200), ZoneRecord(30, 1, 1), ZoneRecord(40, 5, 5), ZoneRecord(50, 9, 9)}));
    struct Case {
        int object;
        int32_t value, picture, shown;
    };
    for (const Case& c : {Case{1, 8000, 41195, 8000}, Case{1, 5000, 41197, 5000}, Case{1, 0, 41199, 0},
                          Case{1, -5, 41199, 0}, Case{2, 4000, 41201, 4000}, Case{2, 10, 41202, 10},
                          Case{2, -1, 41203, 0}, Case{3, 0, 0, 0}, Case{4, 0, 0, -1}}) {
        SeaZoneObject(c.object)->Picture = 777;
        Zone(188, 84, ZoneLe(c.object, 2) + ZoneLe(c.value, 4));
        EXPECT_EQ(SeaZoneObject(c.object)->Value, c.value) << c.object;
        EXPECT_EQ(SeaZoneObject(c.object)->Picture, c.picture) << c.object << " " << c.value;
        EXPECT_EQ(Shown(c.object), c.shown) << c.object;
    }
    // A gun with strength left keeps its picture.
    SeaZoneObject(3)->Picture = 777;
    Zone(188, 84, ZoneLe(3, 2) + ZoneLe(50, 4));
    EXPECT_EQ(SeaZoneObject(3)->Picture, 777);

    // A number in range that the table does not hold (500) and the fortress touch nothing;
    // the records around them apply.
    const uint64_t dropped = Dropped();
    Zone(188, 84, ZoneLe(2, 2) + ZoneLe(3000, 4) + ZoneLe(500, 2) + ZoneLe(1, 4) + ZoneLe(10000, 2) + ZoneLe(1, 4) +
                      ZoneLe(1, 2) + ZoneLe(1234567, 4));
    EXPECT_EQ(SeaZoneObject(2)->Value, 3000);
    EXPECT_EQ(SeaZoneObject(1)->Value, 1234567);
    EXPECT_EQ(Shown(1), 999999);  // six digits at most
    EXPECT_EQ(Dropped(), dropped);
}

TEST_F(SeaZoneTest, AnObjectNumberOutsideTheTableStopsTheMessageAfterTheRecordsBeforeIt) {
    EnsureBoatManager();
    Zone(194, 1, ZoneList({ZoneRecord(20, 100, 200), ZoneRecord(40, 300, 400)}));
    // Each battle message with object 0, 1001 or 65535 after one good record: the good
    // record applies, the bad one is dropped with the message, the one after it never runs.
    struct Case {
        int sub;
        std::string before, after;  // a record before and after the bad number's record
        std::string badTail;        // the bad record's fields after its number
    };
    const std::string shotAtGun = ZoneLe(2, 2) + ZoneLe(10, 2) + ZoneLe(20, 2);
    const std::string bunkerValue = ZoneLe(1, 2) + ZoneLe(5000, 4);
    const std::string laterValue = ZoneLe(2, 2) + ZoneLe(9, 4);
    for (int bad : {0, 1001, 65535}) {
        SCOPED_TRACE(bad);
        for (const Case& c : {Case{82, shotAtGun, shotAtGun, ZoneLe(1, 2) + ZoneLe(1, 2)},
                              Case{83, ZoneLe(2, 2) + ZoneLe(0, 2) + ZoneLe(0, 2) + "\x03", ZoneLe(1, 2) + ZoneLe(0, 2) + ZoneLe(0, 2) + "\x01",
                                   ZoneLe(0, 2) + ZoneLe(0, 2) + "\x01"},
                              Case{84, bunkerValue, laterValue, ZoneLe(1, 4)}}) {
            SCOPED_TRACE(c.sub);
            SeaZoneObject(2)->Shells.reset();
            SeaZoneObject(1)->Value = 8000;
            SeaZoneObject(1)->Bursts[1].reset();
            SeaZoneObject(2)->Value = 100;
            SeaZoneObject(2)->Bursts[1].reset();
            const uint64_t dropped = Dropped();
            Zone(188, c.sub, c.before + ZoneLe(bad, 2) + c.badTail + c.after);
            EXPECT_EQ(Dropped(), dropped + 1);
            if (c.sub == 82) {
                ASSERT_NE(SeaZoneObject(2)->Shells, nullptr);
                EXPECT_EQ(SeaZoneObject(2)->Shells->Throws().Count(), 1);  // the first shot only
            }
            if (c.sub == 83) {
                ASSERT_NE(SeaZoneObject(2)->Bursts[1], nullptr);
                EXPECT_EQ(SeaZoneObject(2)->Bursts[1]->Kind, 15);
                EXPECT_EQ(SeaZoneObject(1)->Bursts[1], nullptr);
            }
            if (c.sub == 84) {
                EXPECT_EQ(SeaZoneObject(1)->Value, 5000);
                EXPECT_EQ(SeaZoneObject(2)->Value, 100);
            }
        }
        const uint64_t dropped = Dropped();
        Zone(188, 85, ZoneLe(bad, 2));
        EXPECT_EQ(Dropped(), dropped + 1);
    }
}

// A shot at the headquarters flies from the shooter's point to the headquarters' target
// point (the scene's shells) and its hit shows there; a shot at a battery flies with the
// battery's own shells from the shooter's point to 100 pixels above it, the battery keeps
// the shooter's point, its hit burst fills slot 0 and the answer's burst slot 1 at the
// kept point.
TEST_F(SeaZoneTest, ShotsAtTheFortressAndAtGunsLaunchShells) {
    EnsureBoatManager();
    FreeAmmuManager();
    Zone(194, 1, ZoneList({ZoneRecord(40, 3000, 2000), ZoneRecord(20, 100, 100)}));
    Zone(188, 82, ZoneLe(10000, 2) + ZoneLe(7000, 2) + ZoneLe(4000, 2));
    ASSERT_NE(AmmuManager(), nullptr);
    ASSERT_EQ(AmmuManager()->Throws().Count(), 1);
    const TMav_Ammunition* shell = AmmuManager()->Throws().At(0);
    EXPECT_EQ(shell->StartX, 7000);
    EXPECT_EQ(shell->StartY, 4000);
    EXPECT_EQ(shell->TargetX, 7368);
    EXPECT_EQ(shell->TargetY, 3912);
    ASSERT_EQ(AmmuManager()->Bursts().Count(), 1);
    EXPECT_EQ(AmmuManager()->Bursts().At(0)->X, 7368);
    EXPECT_EQ(AmmuManager()->Bursts().At(0)->Y, 3912);

    // The sluice gate does not fire; the battery does.
    Zone(188, 82, ZoneLe(2, 2) + ZoneLe(1, 2) + ZoneLe(1, 2));
    EXPECT_EQ(SeaZoneObject(2)->Shells, nullptr);
    Zone(188, 82, ZoneLe(1, 2) + ZoneLe(2500, 2) + ZoneLe(1900, 2));
    TZil_SeaZoneEqu& gun = *SeaZoneObject(1);
    ASSERT_NE(gun.Shells, nullptr);
    ASSERT_EQ(gun.Shells->Throws().Count(), 1);
    EXPECT_EQ(gun.Shells->Throws().At(0)->StartX, 2500);
    EXPECT_EQ(gun.Shells->Throws().At(0)->StartY, 1900);
    EXPECT_EQ(gun.Shells->Throws().At(0)->TargetX, 3000);
    EXPECT_EQ(gun.Shells->Throws().At(0)->TargetY, 2000 - 100);
    EXPECT_EQ(gun.ShooterX, 2500);
    ASSERT_NE(gun.Bursts[0], nullptr);
    EXPECT_EQ(gun.Bursts[0]->Kind, 1);
    EXPECT_EQ(gun.Bursts[0]->X, 3000 - 15);
    EXPECT_EQ(AmmuManager()->Throws().Count(), 1);  // the scene's shells are the headquarters' only

    // A miss (result 3) and a hit (2) at the kept target, the record's point unused.
    Zone(188, 83, ZoneLe(1, 2) + ZoneLe(0, 2) + ZoneLe(0, 2) + "\x03");
    ASSERT_NE(gun.Bursts[1], nullptr);
    EXPECT_EQ(gun.Bursts[1]->Kind, 15);
    EXPECT_EQ(gun.Bursts[1]->X, 2500 - 30);
    Zone(188, 83, ZoneLe(1, 2) + ZoneLe(0, 2) + ZoneLe(0, 2) + "\x02");
    EXPECT_EQ(gun.Bursts[1]->Kind, 2);
    EXPECT_EQ(gun.Bursts[1]->Y, 1900 - 155);
    // A finished burst goes at the next update.
    gun.Bursts[1]->Finished = true;
    gun.Update(0);
    EXPECT_EQ(gun.Bursts[1], nullptr);
    EXPECT_NE(gun.Bursts[0], nullptr);
    FreeAmmuManager();
}

TEST_F(SeaZoneTest, BunkersShipsAndTheFortressNumber) {
    TMav_BoatManager& m = EnsureBoatManager();
    m.PlaceShip(40, 3, "other", 500, 500, 100, 100);
    // The fortress number needs the zone's marker.
    const uint64_t dropped = Dropped();
    Zone(188, 90, ZoneLe(1234, 4));
    EXPECT_EQ(Dropped(), dropped + 1);
    Zone(194, 1, ZoneList({ZoneRecord(20, 1, 1)}));
    Zone(188, 90, ZoneLe(1234, 4));
    EXPECT_EQ(SeaZone().Mark->Numbers.Value, 1234u);
    EXPECT_EQ(SeaZone().Mark->Numbers.Digits[0].X, 7312 + 60);

    Zone(188, 88, ZoneLe(40, 4) + "\x01" + ZoneLe(99, 4) + "\x01");
    TMav_Boat* ship = m.GetBoat(m.FindBoatById(40));
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->Hidden, 1);
    Zone(188, 88, ZoneLe(40, 4) + "\x03");
    EXPECT_EQ(ship->Hidden, 1);
    Zone(188, 88, ZoneLe(40, 4) + "\x02");
    EXPECT_EQ(ship->Hidden, 0);
    Zone(188, 86, ZoneLe(40, 4) + "\x02");
    EXPECT_EQ(ship->Side, 2);

    m.OwnShipId = 7;
    m.PlaceShip(7, 3, "own", 600, 600, 100, 100);
    TMav_Boat* own = m.OwnShip;
    ASSERT_NE(own, nullptr);
    own->LastFacility = 4;
    Zone(188, 87, "\x01");
    EXPECT_EQ(own->LastFacility, 4);
    Zone(188, 87, "\x02");
    EXPECT_EQ(own->LastFacility, 0);
    ASSERT_FALSE(log_.notes.empty());
    EXPECT_EQ(log_.notes.back(), ByteString("距离太远或碉堡空间已满无法进入"));

    Zone(194, 5, ZoneLe(300, 4));
    EXPECT_EQ(log_.notes.back(), ByteString("此次贡献喂养值:300"));
    Zone(194, 4, std::string("\x03", 1) + ZoneLe(0, 4) + ZoneLe(4567, 4));
    EXPECT_EQ(SeaZone().BeastLevel, 3);
    EXPECT_EQ(SeaZone().BeastFeeding, 4567);
}

TEST_F(SeaZoneTest, JumpingNumbersPlaceTheirDigitsAndLeapInTurn) {
    THoj_HitNumJump n;
    n.Show(1234, 1000, 500);
    EXPECT_EQ(n.DigitCount, 4);
    // Units at x + 60, thousands at x + 15; digit k starts at frame k.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(n.Digits[size_t(k)].X, 1000 + 60 - 15 * k);
        EXPECT_EQ(n.Digits[size_t(k)].Frame, k);
    }
    EXPECT_EQ(n.Digits[3].Source.Top, 30 + 15 * 1);  // the thousands digit is 1
    EXPECT_EQ(n.Digits[0].Source.Top, 30 + 15 * 4);
    // After two frames the thousands digit is lifted first.
    Tqo_PlainPic target;
    target.SetSize(64, 64);
    n.Draw(0, 0, target, 20000);
    n.Draw(0, 0, target, 20001);
    EXPECT_GT(THoj_HitNumJump::Height(n.Digits[3].Frame), 0);
    EXPECT_EQ(THoj_HitNumJump::Height(n.Digits[0].Frame), 0);
    for (int i = 2; i < 30; ++i) n.Draw(0, 0, target, 20000 + i);
    EXPECT_EQ(n.Digits[0].Frame, 21);  // it stays at the last frame
    n.Draw(0, 0, target, 22000);
    EXPECT_FALSE(n.Finished);
    n.Draw(0, 0, target, 22001);
    EXPECT_TRUE(n.Finished);
    // Seven digits show 999,999; a new value starts over.
    n.Show(4000000000u, 0, 0);
    EXPECT_EQ(n.Value, 999999u);
    EXPECT_EQ(n.DigitCount, 6);
    EXPECT_FALSE(n.Finished);
    EXPECT_EQ(n.StartTime, 0u);
}

TEST_F(SeaZoneTest, TheHeadquartersOutlineAndTheGateRegions) {
    struct Case {
        int32_t x, y;
        bool inside;
    };
    for (const Case& c : {Case{7344, 3900, true}, Case{6913, 3800, true}, Case{7800, 3845, true},
                          Case{6900, 3900, false}, Case{7344, 3590, false}, Case{7820, 4200, false}})
        EXPECT_EQ(Tzil_SeaZoneMark::Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    EnsureBoatManager();
    Zone(194, 1, ZoneList({ZoneRecord(20, 5344, 5584), ZoneRecord(20, 4816, 5966), ZoneRecord(30, 1, 1)}));
    EXPECT_TRUE(SeaZoneObject(1)->InGateRegion(5500, 5600));
    EXPECT_FALSE(SeaZoneObject(1)->InGateRegion(5000, 5900));
    EXPECT_TRUE(SeaZoneObject(2)->InGateRegion(5000, 5900));
    EXPECT_FALSE(SeaZoneObject(3)->InGateRegion(5500, 5600));
    // Only kinds 20, 30 and 40 have numbers.
    Zone(194, 1, ZoneList({ZoneRecord(10, 1, 1), ZoneRecord(40, 1, 1), ZoneRecord(60, 1, 1)}));
    EXPECT_EQ(SeaZoneObject(1)->Numbers, nullptr);
    EXPECT_EQ(SeaZoneObject(1)->Picture, 0);
    EXPECT_NE(SeaZoneObject(2)->Numbers, nullptr);
    EXPECT_EQ(SeaZoneObject(3)->Numbers, nullptr);
}

TEST_F(SeaZoneTest, AFortClickAsksToEnterOnlyForAFreeOwnShipOfTheDefence) {
    TMav_BoatManager& m = EnsureBoatManager();
    m.OwnShipId = 7;
    m.PlaceShip(7, 3, "own", 600, 600, 100, 100);
    TMav_Boat* own = m.OwnShip;
    ASSERT_NE(own, nullptr);
    Zone(194, 1, ZoneList({ZoneRecord(40, 1, 1), ZoneRecord(30, 2, 2)}));
    struct Case {
        const char* what;
        int object, side, kind, hidden, durability;
        bool sends;
    };
    for (const Case& c : {Case{"fort", 2, 1, 3, 0, 100, true}, Case{"battery", 1, 1, 3, 0, 100, false},
                          Case{"side 2", 2, 2, 3, 0, 100, false}, Case{"in a fort", 2, 0, 3, 1, 100, false},
                          Case{"wrecked", 2, 0, 3, 0, 0, false}, Case{"kind 8", 2, 0, 8, 0, 100, false}}) {
        ClearSent();
        own->LastFacility = 0;
        own->Side = static_cast<uint8_t>(c.side);
        own->Kind = static_cast<uint8_t>(c.kind);
        own->Hidden = static_cast<uint8_t>(c.hidden);
        own->Durability = static_cast<int16_t>(c.durability);
        // The press reaches the object through its sprite's hover.
        const Tqo_Element* hovered = SeaZoneObject(c.object);
        ASSERT_EQ(SeaZoneObjectOf(hovered), SeaZoneObject(c.object));
        SeaZoneObjectOf(hovered)->Clicked();
        if (c.sends) {
            EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 67, 7, 0, 0, 0, 2, 0})}) << c.what;
            EXPECT_EQ(own->LastFacility, 2) << c.what;
        } else {
            EXPECT_TRUE(Sent().empty()) << c.what;
            EXPECT_EQ(own->LastFacility, 0) << c.what;
        }
    }
    EXPECT_EQ(SeaZoneObjectOf(nullptr), nullptr);
}

}  // namespace
}  // namespace qc::test
