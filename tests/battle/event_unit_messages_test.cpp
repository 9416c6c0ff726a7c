// The server events that write the battle record's units, sent as code 50 through the
// real message registry: status flags set with their values and cleared, value B with its
// last decrease, pairs, display bytes and the battle byte; a wrong status or a unit count
// past the table ends the message and keeps what came before.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/record/fight_server_state.h"

namespace qc::test {
namespace {

class EventUnitMessagesTest : public BattleFixture {
protected:
    EventUnitMessagesTest() {
        f_ = &Enter(4, 7);
        // Units 0..3: the own character's, player 777's twice, and one out of use.
        AddUnit(0, 9001, kOwnId);
        AddUnit(1, 9002, 777);
        AddUnit(2, 9003, 777);
        AddUnit(3, 9004, 888).InUse = 0;
        Units().UnitCount = 4;
    }
    FightServerState& Units() { return FightServer(*f_); }
    EventBattleUnit& AddUnit(int32_t i, int32_t id, int32_t owner) {
        EventBattleUnit& u = Units().Unit(i);
        u.InUse = 1;
        u.UnitId = id;
        u.OwnerId = owner;
        return u;
    }
    // Sub-code then fields: (value, width) pairs.
    void Event(uint8_t sub, std::initializer_list<std::pair<int64_t, int>> fields) {
        ByteString p(1, static_cast<char>(sub));
        for (const auto& [v, n] : fields) BattlePut(p, static_cast<uint64_t>(v), n);
        Send(50, p);
    }
    uint64_t Dropped() { return client_.Context().Messages().DroppedRecords(); }

    TJq_Fight* f_ = nullptr;
};

TEST_F(EventUnitMessagesTest, StatusSetTakesValuesOnlyForStatusesThreeAndFour) {
    // 777's status 3 with values, then the own status 1 (its values not taken), then an
    // owner with no unit.
    Event(79, {{777, 4}, {3, 1}, {11, 2}, {70000, 4}, {13, 2},
               {kOwnId, 4}, {1, 1}, {21, 2}, {22, 4}, {23, 2},
               {888, 4}, {2, 1}, {31, 2}, {32, 4}, {33, 2}});
    const EventBattleUnit& first = Units().Unit(1);
    EXPECT_EQ(first.Status[2], 1);
    EXPECT_EQ(first.A, 11);
    EXPECT_EQ(first.B, 70000u);
    EXPECT_EQ(first.C, 13);
    EXPECT_EQ(Units().Unit(2).Status[2], 0) << "only the first unit of the owner";
    const EventBattleUnit& own = Units().Unit(0);
    EXPECT_EQ(own.Status[0], 1);
    EXPECT_EQ(own.A, 0);
    EXPECT_EQ(Units().OwnUnitStatus[0], 1);
    EXPECT_EQ(Units().Unit(3).Status[1], 0) << "a unit out of use is not looked at";

    // Cleared: mode 2 zeroes A and B; mode 1 clears the own flag too.
    Event(85, {{777, 4}, {3, 1}, {2, 1}, {kOwnId, 4}, {1, 1}, {1, 1}});
    EXPECT_EQ(first.Status[2], 0);
    EXPECT_EQ(first.A, 0);
    EXPECT_EQ(first.B, 0u);
    EXPECT_EQ(first.C, 13) << "mode 2 leaves C";
    EXPECT_EQ(own.Status[0], 0);
    EXPECT_EQ(Units().OwnUnitStatus[0], 0);
}

TEST_F(EventUnitMessagesTest, ValueBKeepsItsLastDecrease) {
    EventBattleUnit& u = Units().Unit(1);
    u.B = 500;
    u.Changed = 1;
    Event(81, {{9002, 4}, {420, 4}});
    EXPECT_EQ(u.B, 420u);
    EXPECT_EQ(u.Changed, 0);
    EXPECT_EQ(u.LastDecrease, 80u);
    u.Changed = 1;
    Event(81, {{9002, 4}, {4000000000LL, 4}});
    EXPECT_EQ(u.B, 4000000000u);
    EXPECT_EQ(u.Changed, 1) << "a rise leaves the changed flag";
    EXPECT_EQ(u.LastDecrease, 80u);
}

TEST_F(EventUnitMessagesTest, PairsDisplayBytesAndTheBattleByte) {
    Event(84, {{9003, 4}, {9001, 4}, {1234, 4}});
    EXPECT_EQ(Units().Unit(2).Paired, 1);
    EXPECT_EQ(Units().Unit(2).PairValue, 0u) << "the first unit gets no value";
    EXPECT_EQ(Units().Unit(0).Paired, 1);
    EXPECT_EQ(Units().Unit(0).PairValue, 1234u);
    Event(87, {{9002, 4}, {7, 1}, {9004, 4}, {8, 1}, {9001, 4}, {9, 1}});
    EXPECT_EQ(Units().Unit(1).Display, 7);
    EXPECT_EQ(Units().Unit(3).Display, 0);
    EXPECT_EQ(Units().Unit(0).Display, 9);
    Event(88, {{5, 1}});
    EXPECT_EQ(Units().BattleByte, 5);
}

TEST_F(EventUnitMessagesTest, BadStatusOrCountEndsTheMessageKeepingEarlierRecords) {
    const uint64_t dropped = Dropped();
    Event(79, {{777, 4}, {2, 1}, {0, 2}, {0, 4}, {0, 2}, {kOwnId, 4}, {5, 1}, {0, 2}, {0, 4}, {0, 2}});
    EXPECT_EQ(Units().Unit(1).Status[1], 1);
    EXPECT_EQ(Dropped(), dropped + 1);
    // A count past the 250 units: searching for an id no unit has reaches unit 250.
    for (int32_t i = 4; i < 250; ++i) AddUnit(i, 20000 + i, 0);
    Units().UnitCount = 255;
    Event(87, {{9002, 4}, {3, 1}, {1, 4}, {4, 1}});
    EXPECT_EQ(Units().Unit(1).Display, 3);
    EXPECT_EQ(Dropped(), dropped + 2);
}

TEST_F(EventUnitMessagesTest, NothingWithoutABattleRecord) {
    jq_.LeaveFightMode();
    ASSERT_EQ(jq_.Fight(), nullptr);
    const uint64_t dropped = Dropped();
    Event(79, {{777, 4}, {9, 1}, {0, 2}, {0, 4}, {0, 2}});
    Event(88, {{5, 1}});
    EXPECT_EQ(Dropped(), dropped) << "no record: not even the bad status is read";
}

}  // namespace
}  // namespace qc::test
