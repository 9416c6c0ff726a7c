// The server's messages that the battle rules of the server events read, through the whole
// client: the reduced-cost flags of the contest message and the combatants' status slots
// of the exchange message.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "battle/jq_main.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/events/event_values.h"
#include "features/events/scene_rules.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/own_status.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

struct BattleRuleWires : ::testing::Test {
    BattleRuleWires() {
        role.CharacterId = 100;
        fight.Side1Count = 1;
        fight.Side1[0].Active = 1;
        fight.Side1[0].Id = 100;
        c.messageLog.Set(&notes);
    }
    void Send(uint8_t code, const ByteString& payload) { c.Messages().Dispatch(c, code, payload); }

    TestClient client;
    ClientContext& c = client.Context();
    NoteRecorder notes;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    TFightRecord fight;
    ScopedGlobal<TFightRecord*> fightGlobal{PinnedFightRecord(), &fight};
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

    PinnedFightRecord() = nullptr;
    Send(189, B(20) + B(1) + I32(100) + I32(8));
    EXPECT_EQ(fight.Side1[0].Slots[0].Value, 4) << "without a battle the message is ignored";
}

// Personal message 22 puts the server's new gun into slot 6 during a battle (none: the gun
// is broken) and is ignored outside one; message 23 does the same for the kite in slot 3
// with or without a battle, its single byte 0 meaning no new kite.
TEST_F(BattleRuleWires, TheGunAndTheKiteAreReplacedByTheServer) {
    role.EquipSlots[6] = TEquipSlot{15101, 3, 1, 0};
    Send(190, B(22) + U16(15101) + U16(3) + B(1) + U16(15102) + U16(9) + B(4));
    EXPECT_EQ(role.EquipSlots[6].ItemId, 15102);
    EXPECT_EQ(role.EquipSlots[6].Variant, 9);
    EXPECT_EQ(role.EquipSlots[6].Durability, 4);
    EXPECT_EQ(role.EquipSlots[6].State, 0);
    Send(190, B(22) + U16(15102) + U16(9) + B(4) + U16(0) + U16(0) + B(0));
    EXPECT_EQ(role.EquipSlots[6].ItemId, 0);
    ASSERT_EQ(notes.notes.size(), 1u);
    EXPECT_EQ(notes.notes[0], "火枪已损坏");

    PinnedFightRecord() = nullptr;
    role.EquipSlots[6] = TEquipSlot{15101, 3, 1, 0};
    Send(190, B(22) + U16(15101) + U16(3) + B(1) + U16(15102) + U16(9) + B(4));
    EXPECT_EQ(role.EquipSlots[6].ItemId, 15101) << "outside a battle the gun stays";

    notes.notes.clear();
    Send(190, B(23) + U16(45307) + U16(2) + B(5));
    EXPECT_EQ(static_cast<uint16_t>(role.EquipSlots[3].ItemId), 45307);
    EXPECT_EQ(KiteDisplayKind(), 6);
    EXPECT_TRUE(notes.notes.empty());
    Send(190, B(23) + B(0));
    EXPECT_EQ(role.EquipSlots[3].ItemId, 0);
    ASSERT_EQ(notes.notes.size(), 1u);
    EXPECT_EQ(notes.notes[0], "风筝已损坏");

    // A cut message changes nothing and is dropped.
    const uint64_t dropped = c.Messages().DroppedRecords();
    Send(190, B(23) + U16(45307) + U16(2));
    EXPECT_EQ(role.EquipSlots[3].ItemId, 0);
    EXPECT_EQ(c.Messages().DroppedRecords(), dropped + 1);
}

// Without a record pinned, the rules work on the running client's own battle: from the
// battle's entry to its end they reach its kind, its combatants as they stand, and keep
// what the server's messages write in the battle record (the timed text of the item-effect
// message too); after the end there is none.
TEST(BattleRuleRecordWires, TheRulesWorkOnTheRunningBattlesOwnRecord) {
    TestClient client;
    ClientContext& c = client.Context();
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    SentCapture sent;
    NoteRecorder notes;
    c.messageLog.Set(&notes);
    Tqo_Role role;
    role.CharacterId = 100;
    role.Attr55 = 300;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    const auto send = [&](uint8_t code, const ByteString& payload) { c.Messages().Dispatch(c, code, payload); };
    ASSERT_EQ(FightRecord(), nullptr);

    c.Battle().CreateBattle();
    ASSERT_NE(Jq(), nullptr);
    Jq()->EnterFightMode();
    TJq_Fight* f = c.Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(FightRecord(), nullptr);
    EXPECT_TRUE(CheckSceneRestriction(1) == false && !CheckSceneRestriction(0)) << "a battle runs";
    // The fighters as the battle's roster placed them (the own one first), joined after the
    // rules first looked.
    f->Side1Count = 2;
    f->S1(0).Present = 1;
    f->S1(0).FighterId = 100;
    f->S1(0).InnerForce = 100;
    f->S1(1).Present = 1;
    f->S1(1).FighterId = 200;
    const int32_t npc = 100000000 + 3 * 100000 + 58128;
    f->S2(3).Present = 1;
    f->S2(3).FighterId = npc;

    send(189, B(20) + B(24) + I32(100) + I32(7) + B(2) + I32(npc) + I32(9) + B(1) + I32(200) + I32(5));
    EXPECT_EQ(f->RuleFields.Side1[0].Slots[3].Value, 7);
    EXPECT_EQ(f->RuleFields.Side1[0].Slots[3].DisplayCode, 59);
    EXPECT_EQ(f->RuleFields.Side1[1].Slots[0].Value, 5);
    EXPECT_EQ(f->RuleFields.Side2[3].Slots[0].Value, 9);

    // The supreme arts' cost reads the own fighter's inner force; the contest message's
    // reduced-cost flag takes a tenth.
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "煞气不足");
    send(169, B({47, 1}));
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "");
    f->S1(0).InnerForce = 19;  // a tenth of 201 is 20
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "内力不足");

    f->FightKind = 10;
    send(190, B(18));
    ASSERT_FALSE(notes.notes.empty());
    EXPECT_EQ(notes.notes.back(), "门派比武,无法使用") << "the battle's own kind";
    f->FightKind = 0;

    role.EquipSlots[6] = TEquipSlot{15101, 3, 1, 0};
    send(190, B(22) + U16(15101) + U16(3) + B(1) + U16(15102) + U16(9) + B(4));
    EXPECT_EQ(role.EquipSlots[6].ItemId, 15102);

    // The item-effect message's timed text is the battle's own floating text.
    send(93, B({11, 1}) + B(1) + I32(90));
    EXPECT_EQ(f->JumpText.Running, 1);
    EXPECT_EQ(f->JumpText.Kind, 1);
    EXPECT_EQ(f->JumpText.Seconds, 90);

    Jq()->LeaveFightMode();
    EXPECT_EQ(c.Battle().FightRecord(), nullptr);
    EXPECT_EQ(FightRecord(), nullptr);
    send(190, B(22) + U16(15102) + U16(9) + B(4) + U16(15103) + U16(0) + B(0));
    EXPECT_EQ(role.EquipSlots[6].ItemId, 15102) << "no battle, no gun change";
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "");
    c.Battle().FreeBattle();
}

// The server's character state flags (185/29) raise a fighter's contest flag, its state
// byte, and set its switch words 21-27; the personal message's match restriction (190/18)
// then turns every raised flag of side 1 into 2. Both reach the running battle's fighters,
// and the contest battles keep the flags with their note.
TEST(BattleRuleRecordWires, TheMatchRestrictionAdvancesTheFlagsTheStateMessageRaised) {
    TestClient client;
    ClientContext& c = client.Context();
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    NoteRecorder notes;
    c.messageLog.Set(&notes);
    Tqo_Role role;
    role.CharacterId = 31;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    men.AddMan(31);
    men.OwnAvatarId = 31;
    for (int32_t id : {41, 42, 43, 44}) men.AddMan(id);
    const auto send = [&](uint8_t code, const ByteString& payload) { c.Messages().Dispatch(c, code, payload); };
    const auto stateFlag = [](int32_t id, uint8_t kind, uint8_t value) { return I32(id) + B(kind) + B(value); };

    c.Battle().CreateBattle();
    ASSERT_NE(Jq(), nullptr);
    Jq()->EnterFightMode();
    TJq_Fight* f = c.Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    f->Side1Count = 4;
    const int32_t ids[] = {31, 41, 42, 43};
    for (int32_t i = 0; i < 4; ++i) {
        f->S1(i).Present = 1;
        f->S1(i).CharId = f->S1(i).FighterId = ids[i];
    }
    // A fighter beyond the side-1 count, its flag raised before the count fell: no message
    // reaches it.
    f->S1(4).Present = 1;
    f->S1(4).CharId = f->S1(4).FighterId = 44;
    FightServer(*f).S1(4).StateA = 1;
    const auto state = [&](int32_t slot) { return FightServer(*f).S1(slot).StateA; };

    send(185, B(29) + stateFlag(31, 3, 1) + stateFlag(41, 3, 1) + stateFlag(42, 3, 2) + stateFlag(44, 3, 0) +
                  stateFlag(41, 4, 1) + stateFlag(42, 10, 1));
    EXPECT_EQ((std::vector<int>{state(0), state(1), state(2), state(3), state(4)}), (std::vector<int>{1, 1, 0, 0, 1}));
    EXPECT_EQ(f->S1(1).Status[21], 1) << "switch 4 is word 21";
    EXPECT_EQ(f->S1(2).Status[27], 1) << "switch 10 is word 27";
    send(185, B(29) + stateFlag(42, 3, 7) + stateFlag(41, 4, 3));
    EXPECT_EQ(f->S1(1).Status[21], 0) << "a value other than 1 clears the switch";

    send(190, B(18));
    EXPECT_EQ((std::vector<int>{state(0), state(1), state(2), state(3), state(4)}), (std::vector<int>{2, 2, 7, 0, 1}))
        << "1 becomes 2 within the side-1 count; 0, 2 and other values stay";
    EXPECT_TRUE(notes.notes.empty());
    send(185, B(29) + stateFlag(41, 3, 2));
    EXPECT_EQ(state(1), 0) << "2 is stored as 0";

    const struct {
        uint8_t kind;
        const char* note;
    } contests[] = {{6, "武林大会,无法使用"}, {18, "武林大会,无法使用"}, {10, "门派比武,无法使用"}, {32, "模拟比武,无法使用"}};
    for (const auto& k : contests) {
        f->FightKind = k.kind;
        FightServer(*f).S1(1).StateA = 1;
        notes.notes.clear();
        send(190, B(18));
        EXPECT_EQ(state(1), 1) << int(k.kind);
        send(185, B(29) + stateFlag(41, 3, 0));
        EXPECT_EQ(state(1), 1) << int(k.kind);
        ASSERT_EQ(notes.notes.size(), 2u) << int(k.kind);
        EXPECT_EQ(notes.notes[0], k.note);
        EXPECT_EQ(notes.notes[1], k.note);
    }

    Jq()->LeaveFightMode();
    notes.notes.clear();
    send(190, B(18));
    EXPECT_TRUE(notes.notes.empty()) << "without a battle nothing happens";
    c.Battle().FreeBattle();
}

// The supreme arts above level 250 take the fixed costs of their group once the server
// has listed the own character among the meridian-opened ones (188/63).
TEST_F(BattleRuleWires, AboveLevel250TheMeridianListGivesTheFixedCosts) {
    fight.Side1[0].InnerForce = 99;
    role.Attr55 = 10000;
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    players.AddPlayer(100);
    // Without the flag, level 251 costs 301 inner force and 10,080 evil aura.
    EXPECT_EQ(CheckSupremeArtCost(5500, 251), "煞气不足");
    Send(188, B(63) + I32(100));
    ASSERT_EQ(OwnStatus().ChannelOpened, 1);
    EXPECT_EQ(CheckSupremeArtCost(5500, 251), "内力不足") << "the group's fixed 100";
    fight.Side1[0].InnerForce = 100;
    EXPECT_EQ(CheckSupremeArtCost(5500, 251), "");
    EXPECT_EQ(CheckSupremeArtCost(5512, 251), "") << "an art without a cost row costs nothing";
}

}  // namespace
}  // namespace qc::test
