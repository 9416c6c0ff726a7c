// The children's news (191/61-103) received through the whole client: births and the
// pregnancy marks, giving a child away, children coming back from work, their bags and
// settings.
#include <gtest/gtest.h>

#include <cstring>

#include "handlers/news_more_fixture.h"
#include "support/item_table_scope.h"
#include "world/child_news_handlers.h"

namespace qc::test {
namespace {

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

}  // namespace
}  // namespace qc::test
