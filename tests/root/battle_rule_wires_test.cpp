// The server's messages that the battle rules of the server events read, through the whole
// client: the reduced-cost flags of the contest message and the combatants' status slots
// of the exchange message.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/events/event_values.h"
#include "features/events/scene_rules.h"
#include "support/bytes.h"
#include "support/test_client.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

struct BattleRuleWires : ::testing::Test {
    BattleRuleWires() {
        role.CharacterId = 100;
        fight.Side1Count = 1;
        fight.Side1[0].Active = 1;
        fight.Side1[0].Id = 100;
    }
    void Send(uint8_t code, const ByteString& payload) { c.Messages().Dispatch(c, code, payload); }

    TestClient client;
    ClientContext& c = client.Context();
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    TFightRecord fight;
    ScopedGlobal<TFightRecord*> fightGlobal{FightRecord(), &fight};
};

// Contest message 47 switches the two reduced-cost flags: a supreme art then needs a tenth
// of its inner force and evil aura.
TEST_F(BattleRuleWires, TheReducedCostMessageReachesTheSupremeArtCosts) {
    fight.Side1[0].InnerForce = 100;
    role.Attr55 = 300;
    auto flags = [&](uint8_t op) { Send(169, B({47, op})); };
    // Art 5500 at level 151: 201 inner force and 2,080 evil aura, or 20 and 208.
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "煞气不足");
    flags(1);
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "");
    flags(3);
    flags(2);
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "") << "the second flag alone still reduces";
    flags(5);
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "");
    flags(4);
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "煞气不足");
}

// Exchange message 20: entries of (kind, combatant id, value) fill the combatants' status
// slots; a side-2 combatant always takes slot 1 without the copy, an unknown kind is
// skipped, and a negative value ends the message after the entries before it.
TEST_F(BattleRuleWires, TheStatusListFillsTheCombatantsStatusSlots) {
    const int32_t npc = 100000000 + 3 * 100000 + 58128;
    fight.Side2[3].Active = 1;
    fight.Side2[3].Id = npc;
    Send(189, B(20) + B(24) + I32(100) + I32(7) + B(2) + I32(npc) + I32(9) + B(5) + I32(100) + I32(1));
    const TFightStatusSlot& own = fight.Side1[0].Slots[3];
    EXPECT_EQ(own.DisplayCode, 59);
    EXPECT_EQ(own.Kind, 24);
    EXPECT_EQ(own.StartCounter, 1);
    EXPECT_EQ(own.Value, 7);
    EXPECT_EQ(own.ValueCopy, 7);
    const TFightStatusSlot& other = fight.Side2[3].Slots[0];
    EXPECT_EQ(other.DisplayCode, 33);
    EXPECT_EQ(other.Kind, 2);
    EXPECT_EQ(other.StartCounter, 0);
    EXPECT_EQ(other.Value, 9);
    EXPECT_EQ(other.ValueCopy, 0);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(fight.Side1[0].Slots[static_cast<size_t>(s)].Kind, 0) << "kind 5 is skipped";

    const uint64_t dropped = c.Messages().DroppedRecords();
    Send(189, B(20) + B(1) + I32(100) + I32(4) + B(2) + I32(100) + I32(-1) + B(3) + I32(100) + I32(6));
    EXPECT_EQ(c.Messages().DroppedRecords(), dropped + 1);
    EXPECT_EQ(fight.Side1[0].Slots[0].Value, 4) << "the entry before the negative value stays";
    EXPECT_EQ(fight.Side1[0].Slots[2].Value, 0);

    FightRecord() = nullptr;
    Send(189, B(20) + B(1) + I32(100) + I32(8));
    EXPECT_EQ(fight.Side1[0].Slots[0].Value, 4) << "without a battle the message is ignored";
}

}  // namespace
}  // namespace qc::test
