// What the party portraits read of a running battle: the life gauge of a side-1 fighter
// (its last in-use record decides; a maximum life of -1 is passed over) and the holders of
// the order mark of battle 1739700.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_module.h"
#include "battle/record/jq_fight.h"

namespace qc::test {
namespace {

TEST(PartyGaugeTest, LifeGaugeOfTheLastInUseRecord) {
    TJq_Fight f;
    struct Rec {
        uint8_t present;
        int32_t id, life, maxLife;
    };
    const std::vector<Rec> recs{{1, 7, 50, 99}, {1, 8, 99, 99}, {1, 9, 40, -1}, {0, 8, 1, 99}, {1, 10, 5, 99},
                                {1, 10, 99, 99}};
    for (size_t i = 0; i < recs.size(); ++i) {
        Human& h = f.S1(static_cast<int32_t>(i));
        h.Present = recs[i].present;
        h.CharId = recs[i].id;
        h.Life = recs[i].life;
        h.MaxLife = recs[i].maxLife;
    }
    f.Side1Count = static_cast<uint8_t>(recs.size());
    const std::vector<std::pair<int32_t, int32_t>> expected{{7, 18}, {8, 35}, {9, 0}, {10, 35}, {11, 0}};
    for (const auto& [id, length] : expected) EXPECT_EQ(PartyLifeGaugeOf(f, id), length) << id;
    // Records past the side's count are not looked at.
    f.Side1Count = 5;
    EXPECT_EQ(PartyLifeGaugeOf(f, 10), 1);
}

TEST(PartyGaugeTest, OrderMarkOnlyInItsBattleAndForTheFourStoredIds) {
    TJq_Fight f;
    for (int32_t i = 0; i < 5; ++i) f.Mark(1, i).MarkId = 100 + i;
    struct Case {
        uint8_t kind;
        int32_t battle;
        int32_t id;
        bool holds;
    };
    const std::vector<Case> cases{{14, 1739700, 100, true}, {14, 1739700, 103, true}, {14, 1739700, 104, false},
                                  {14, 1739600, 100, false}, {13, 1739700, 100, false}};
    for (const Case& c : cases) {
        f.FightKind = c.kind;
        f.WarMapId = c.battle;
        EXPECT_EQ(HoldsBattleOrder(f, c.id), c.holds) << int{c.kind} << " " << c.battle << " " << c.id;
    }
}

}  // namespace
}  // namespace qc::test
