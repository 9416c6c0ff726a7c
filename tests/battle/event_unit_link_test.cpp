// The battle's side of the server events' unit messages: the running record's units (its
// side-2 fighters) get status flags with their values and lose them, value B keeps its
// last decrease, pairs, display bytes and the battle byte; only units in use count, the
// first match ends the search, and a wrong status or a unit count past the table raises.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "battle/event_unit_link.h"
#include "battle/join_fixture.h"
#include "battle/record/fight_server_state.h"
#include "core/battle_unit_link.h"

namespace qc::test {
namespace {

class EventUnitLinkTest : public JoinFixture {
protected:
    EventUnitLinkTest() {
        f_ = &NewFight();
        InstallEventUnitLink();
        // Units 0..3: the own character's, player 777's twice, and one out of use.
        AddUnit(0, 9001, kOwnId);
        AddUnit(1, 9002, 777);
        AddUnit(2, 9003, 777);
        AddUnit(3, 9004, 888).Present = 0;
        f_->Side2Count = 4;
    }
    ~EventUnitLinkTest() override { BattleUnitSlot().Set(nullptr); }
    static BattleUnitLinks& Links() { return BattleUnitSlot().Get(); }
    FightServerState& Units() { return FightServer(*f_); }
    // The side-2 fighter of slot `i`: in use, with the unit's id and its owner.
    Human& AddUnit(int32_t i, int32_t id, int32_t owner) {
        Human& h = f_->S2(i);
        h.Present = 1;
        h.FighterId = id;
        h.OwnerId = owner;
        return h;
    }

    TJq_Fight* f_ = nullptr;
};

TEST_F(EventUnitLinkTest, StatusSetTakesValuesOnlyForStatusesThreeAndFour) {
    ASSERT_TRUE(Links().HasBattleRecord());
    Links().SetUnitStatus({777, 3, 11, 70000, 13});
    Links().SetUnitStatus({kOwnId, 1, 21, 22, 23});
    Links().SetUnitStatus({888, 2, 31, 32, 33});
    const EventBattleUnit& first = Units().Unit(1);
    EXPECT_EQ(first.Status[2], 1);
    EXPECT_EQ(first.A, 11);
    EXPECT_EQ(first.B, 70000u);
    EXPECT_EQ(first.C, 13);
    EXPECT_EQ(Units().Unit(2).Status[2], 0) << "only the first unit of the owner";
    const EventBattleUnit& own = Units().Unit(0);
    EXPECT_EQ(own.Status[0], 1);
    EXPECT_EQ(own.A, 0) << "status 1 carries no values";
    EXPECT_EQ(Units().OwnUnitStatus[0], 1);
    EXPECT_EQ(Units().Unit(3).Status[1], 0) << "a unit out of use is not looked at";

    // Cleared: mode 2 zeroes A and B; mode 1 clears the own flag too.
    Links().ClearUnitStatus(777, 3, 2);
    Links().ClearUnitStatus(kOwnId, 1, 1);
    EXPECT_EQ(first.Status[2], 0);
    EXPECT_EQ(first.A, 0);
    EXPECT_EQ(first.B, 0u);
    EXPECT_EQ(first.C, 13) << "mode 2 leaves C";
    EXPECT_EQ(own.Status[0], 0);
    EXPECT_EQ(Units().OwnUnitStatus[0], 0);
    // Mode 2 on the own unit leaves the own flag.
    Links().SetUnitStatus({kOwnId, 2, 0, 0, 0});
    Links().ClearUnitStatus(kOwnId, 2, 2);
    EXPECT_EQ(own.Status[1], 0);
    EXPECT_EQ(Units().OwnUnitStatus[1], 1);
}

TEST_F(EventUnitLinkTest, ValueBKeepsItsLastDecrease) {
    EventBattleUnit& u = Units().Unit(1);
    u.B = 500;
    u.Changed = 1;
    Links().SetUnitValueB(9002, 420);
    EXPECT_EQ(u.B, 420u);
    EXPECT_EQ(u.Changed, 0);
    EXPECT_EQ(u.LastDecrease, 80u);
    u.Changed = 1;
    Links().SetUnitValueB(9002, 4000000000u);
    EXPECT_EQ(u.B, 4000000000u);
    EXPECT_EQ(u.Changed, 1) << "a rise leaves the changed flag";
    EXPECT_EQ(u.LastDecrease, 80u);
}

TEST_F(EventUnitLinkTest, PairsDisplayBytesAndTheBattleByte) {
    Links().PairUnits(9003, 9001, 1234);
    EXPECT_EQ(Units().Unit(2).Paired, 1);
    EXPECT_EQ(Units().Unit(2).PairValue, 0u) << "the first unit gets no value";
    EXPECT_EQ(Units().Unit(0).Paired, 1);
    EXPECT_EQ(Units().Unit(0).PairValue, 1234u);
    Links().SetUnitDisplayByte(9002, 7);
    Links().SetUnitDisplayByte(9004, 8);
    EXPECT_EQ(Units().Unit(1).Display, 7);
    EXPECT_EQ(Units().Unit(3).Display, 0);
    Links().SetBattleByte(5);
    EXPECT_EQ(Units().BattleByte, 5);
}

TEST_F(EventUnitLinkTest, BadStatusOrCountRaisesAndNothingWithoutARecord) {
    for (const uint8_t status : {0, 5}) {
        EXPECT_THROW(Links().SetUnitStatus({777, status, 0, 0, 0}), RangeError) << int(status);
        EXPECT_THROW(Links().ClearUnitStatus(777, status, 1), RangeError) << int(status);
    }
    // A count past the 250 units: searching for an id no unit has reaches unit 250; a
    // match before it ends the search first.
    for (int32_t i = 4; i < 250; ++i) AddUnit(i, 20000 + i, 0);
    f_->Side2Count = 255;
    Links().SetUnitDisplayByte(9002, 3);
    EXPECT_EQ(Units().Unit(1).Display, 3);
    EXPECT_THROW(Links().SetUnitDisplayByte(1, 4), RangeError);

    service_.fight = nullptr;
    EXPECT_FALSE(Links().HasBattleRecord());
    Links().SetBattleByte(9);
    EXPECT_EQ(Units().BattleByte, 0);
}

}  // namespace
}  // namespace qc::test
