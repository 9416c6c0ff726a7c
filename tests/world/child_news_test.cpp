// The children's news (191/61-103) received through the whole client: births and the
// pregnancy marks, giving a child away, children coming back from work, their bags and
// settings; the kid list with the wanderers' routes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/byte_io.h"
#include "handlers/news_more_fixture.h"
#include "support/item_table_scope.h"
#include "world/child_news_handlers.h"
#include "world/child_routes.h"

namespace qc::test {
namespace {

// The routes file: one route (number 2 of city map 1000, code 121) whose waypoints lie
// 130 pixels apart along y 300 from x 100, one a second at a wanderer's pace.
ByteString KidRouteFile() {
    ByteWriter w;
    w.UInt16(1);
    w.Byte(2);
    w.UInt16(1000);
    w.UInt16(121);
    for (int i = 0; i < 20; ++i) {
        w.Int16(static_cast<int16_t>(100 + 130 * i));
        w.Int16(300);
    }
    w.Byte(0);
    return w.Take();
}

// One 35-byte entry of the kid list (191/101).
ByteString KidListEntryBytes(int32_t id, uint8_t state, uint16_t route, uint8_t progress) {
    ByteWriter w;
    w.Int32(id);
    w.Byte(1);
    w.Byte(0);
    for (int i = 0; i < 3; ++i) w.Int16(0);
    w.Byte(3);
    for (char ch : std::string("Kid")) w.Byte(static_cast<uint8_t>(ch));
    for (int i = 0; i < 13; ++i) w.Byte(0);
    w.Byte(state);
    w.UInt16(route);
    w.Byte(progress);
    w.UInt16(0);
    return w.Take();
}

class ChildNewsTest : public NewsMoreTest {
protected:
    static ByteString Moment(double v) {
        ByteString s(8, '\0');
        std::memcpy(s.data(), &v, 8);
        return s;
    }
    TMav_ChildMan& Child(int32_t id, uint8_t state) {
        TMav_ChildMan& c = *ChildManager()->GetChild(ChildManager()->EnsureChild(id));
        c.State = state;
        return c;
    }
};

TEST_F(ChildNewsTest, BirthWithoutASexStillEndsThePregnancyMark) {
    Player(kNewsOwnId, "Me").Titled = 1;
    OwnPregnancy().Current = 45000.5;
    Send(191, B({61, 0}));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(players.Find(kNewsOwnId)->Titled, 0);
    EXPECT_EQ(OwnPregnancy().Current, 0);
    Send(191, B({61, 2}));
    Send(191, B({61, 1}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"恭喜你生了一个漂亮的女儿", "恭喜你生了一个胖嘟嘟的儿子"}));
}

TEST_F(ChildNewsTest, PregnancyDatesStartTheTitleEffectOnlyForAPregnancy) {
    Man(kNewsOwnId);
    Send(191, B(95) + Moment(45001) + Moment(0));
    EXPECT_EQ(OwnPregnancy().NextPossible, 45001);
    EXPECT_EQ(men.Find(kNewsOwnId)->EffectBits & 4, 0);
    Send(191, B(95) + Moment(45001) + Moment(45002.25));
    EXPECT_EQ(OwnPregnancy().Current, 45002.25);
    EXPECT_NE(men.Find(kNewsOwnId)->EffectBits & 4, 0);
}

TEST_F(ChildNewsTest, GivingAChildAwayLeavesGoodAndEvilAlone) {
    role.Attr69 = -40;
    Send(191, B(66) + I32(2500) + I32(777));
    EXPECT_EQ(role.Attr61, 2500u);
    EXPECT_EQ(role.Money, 777u);
    EXPECT_EQ(role.Attr69, -40);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"已成功将小孩送给系统"}));
}

TEST_F(ChildNewsTest, AChildBackFromThePlotStopsWorkingIt) {
    const int32_t id = 42 + kChildIdOffset;
    TMav_ChildMan& c = Child(id, 4);
    c.Working = 1;
    c.Plot = 9;
    Send(191, B(77) + I32(id));
    EXPECT_EQ(c.State, 0);
    EXPECT_EQ(c.Working, 0);
    EXPECT_EQ(c.Plot, 0);
}

TEST_F(ChildNewsTest, ChildStatesAndTheOwnChildsStoppedSkill) {
    const int32_t own = kNewsOwnId + kChildIdOffset;
    TMav_ChildMan& c = Child(own, 4);
    c.Working = 1;
    Send(191, B(79) + I32(own));
    EXPECT_EQ(c.State, 7);
    EXPECT_EQ(c.Working, 0);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"工具或种子用完，小孩停止做技能"}));
    Send(191, B({76}) + I32(own) + B(2));
    EXPECT_EQ(c.State, 2);
    Send(191, B({76}) + I32(-1) + B(2));  // refused
    EXPECT_EQ(c.State, 2);
}

TEST_F(ChildNewsTest, SettingsAndResourceNotes) {
    Send(191, B({90, 1}));
    EXPECT_EQ(ChildManager()->KeepResources, 1);
    Send(191, B({90, 0}));
    EXPECT_EQ(ChildManager()->KeepResources, 0);
    Send(191, B({91, 1}));
    EXPECT_EQ(ChildManager()->SecondSwitch, 1);
    for (uint8_t where : {0, 1, 2, 3}) Send(191, B({103, where}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"设定技能要保留的资源 完成", "设定资源放置小孩身上 完成",
                                                  "设定资源放置钱庄 完成", "设定资源放置保险箱 完成"}));
}

// The child's bags by count (191/74: each item count times with its kind's full item
// byte) and the taken items (191/75: the money, then each entry marked for taking out
// leaves the bag); a cut last entry is dropped.
TEST_F(ChildNewsTest, CountedItemsFillTheChildsBagsAndTakenItemsLeaveThem) {
    ItemTableScope items(29100);
    items.Add(30011, 3, "herb").MaxUses = 50;
    TMav_ChildManager& table = *ChildManager();
    Send(191, B({74, 0}) + U16(30011) + U16(3) + U16(30011));
    EXPECT_EQ(table.CountCarriedItem(30011, 50), 3);
    EXPECT_EQ(table.Bags[0][0], (CarriedEntry{30011, 0, 50, 0}));
    table.Bags[0][1].Mark = 16;  // the child's bag window marked one for taking out
    Send(191, B(75) + I32(1234) + B(0) + U16(30011) + U16(0) + B(50) + U16(30011));
    EXPECT_EQ(role.Money, 1234u);
    EXPECT_EQ(table.CountCarriedItem(30011, 50), 2);
    EXPECT_EQ(table.Bags[0][1].Id, 0);
    // Nothing left marked: another taken item changes nothing.
    Send(191, B(75) + I32(1234) + B(0) + U16(30011) + U16(0) + B(50));
    EXPECT_EQ(table.CountCarriedItem(30011, 50), 2);
}

TEST_F(ChildNewsTest, PregnancyMarksNeedTheWholeList) {
    Player(21, "A").Titled = 0;
    Player(22, "B").Titled = 0;
    Send(191, B(99) + U16(2) + I32(21) + I32(22));
    EXPECT_EQ(players.Find(21)->Titled, 1);
    EXPECT_EQ(players.Find(22)->Titled, 1);
    Send(191, B(100) + U16(2) + I32(21));  // short: nothing unmarked
    EXPECT_EQ(players.Find(21)->Titled, 1);
    Send(191, B(100) + U16(1) + I32(21));
    EXPECT_EQ(players.Find(21)->Titled, 0);
}

// The kid list (191/101) keeps every child the server names and puts the wanderers of the
// current city on their route, where the seconds they walked put them; a child that
// follows its parent comes into view when the parent appears (97); a new route (191/83)
// in another city takes a shown wanderer off the map, one in this city brings a kept one
// back.
TEST_F(ChildNewsTest, TheKidListPlacesThisCitysWanderersAndRoutesMoveThemOnAndOff) {
    scene.CurrentMapId = 1000;  // city 1
    ChildRoute()->Load(KidRouteFile(), ByteString());
    Player(5200, "Wanda");
    Player(5300, "Farley");
    Player(5400, "Parent");
    const int32_t here = 5200 + kChildIdOffset, elsewhere = 5300 + kChildIdOffset, follower = 5400 + kChildIdOffset;
    Send(191, B(101) + U16(3) + KidListEntryBytes(here, 5, 121, 3) + KidListEntryBytes(elsewhere, 5, 521, 0) +
                  KidListEntryBytes(follower, 0, 0, 0));
    EXPECT_EQ(players.Find(5200)->HasChild, 1);
    EXPECT_EQ(players.Find(5400)->HasChild, 1);
    EXPECT_EQ(KidManager()->Top, 3);
    // Three seconds out: waypoint 4 (520 pixels) is the first not yet passed.
    TMav_ChildMan* wanderer = ChildManager()->Find(here);
    ASSERT_NE(wanderer, nullptr);
    EXPECT_EQ(wanderer->Waypoint, 4);
    EXPECT_EQ(wanderer->Motion, 1);
    EXPECT_EQ(ChildManager()->Find(elsewhere), nullptr);  // its route lies in city 5
    EXPECT_EQ(ChildManager()->Find(follower), nullptr);   // its parent is not in view

    // The parent appears at (400, 320): its child comes along beside it.
    ByteString figure(48, '\0');
    figure[0] = static_cast<char>(400 & 0xFF), figure[1] = static_cast<char>(400 >> 8);
    figure[2] = static_cast<char>(320 & 0xFF), figure[3] = static_cast<char>(320 >> 8), figure[4] = 4;
    Send(97, I32(5400) + U16(1000) + figure);
    TMav_ChildMan* kid = ChildManager()->Find(follower);
    ASSERT_NE(kid, nullptr);
    EXPECT_LE(std::abs(kid->GetX() - 400), 60);
    EXPECT_LE(std::abs(kid->GetY() - 320), 60);

    // A route in city 5 takes the wanderer off the map; its record keeps the new route.
    Send(191, B(83) + I32(here) + U16(521));
    EXPECT_EQ(ChildManager()->Find(here), nullptr);
    ASSERT_GE(KidManager()->IndexOfId(here), 0);
    EXPECT_EQ(KidManager()->Records[static_cast<size_t>(KidManager()->IndexOfId(here))].RouteCode, 521);
    // A route in this city brings the kept one onto the map, setting out from home.
    Send(191, B(83) + I32(elsewhere) + U16(121));
    TMav_ChildMan* back = ChildManager()->Find(elsewhere);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->X, 100);
    EXPECT_EQ(back->Y, 300);
}

}  // namespace
}  // namespace qc::test
