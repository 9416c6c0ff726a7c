// The rule tables of the event subsystem: the progress utilities, the item-use and
// manual-learning rules, and the scene and battle restrictions, row by row and at their
// boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "base/random.h"
#include "features/events/event_fixture.h"
#include "support/item_table_scope.h"
#include "features/events/event_utils.h"
#include "features/events/scene_rules.h"
#include "world/own_status.h"

namespace qc::test {
namespace {

// Checks the event rules by calling them directly on a role and fight record filled by hand,
// mostly one step below a limit and then on it. The rules read shared state (own role, pinned
// fight, online time, client flags) and answer with a level, a yes or no, or the refusal text,
// where an empty text means allowed. State builds up within a test: arts, skills and equipment set
// for one check still hold for the next, so the order of the lines matters. Battle puts the role
// into a fight, and clearing the pinned record takes it out again.
class EventRulesTest : public EventTest {
protected:
    // Strength, courage, insight, fortune, composure, alertness, constitution.
    void Attrs(int str, int cou, int ins, int fortune, int com, int ale, int con) {
        role.Attr30 = static_cast<uint8_t>(str), role.Attr31 = static_cast<uint8_t>(cou);
        role.Attr32 = static_cast<uint8_t>(ins), role.Attr33 = static_cast<uint8_t>(fortune);
        role.Attr34 = static_cast<uint8_t>(com), role.Attr35 = static_cast<uint8_t>(ale);
        role.Attr36 = static_cast<uint8_t>(con);
    }
    void SkillAt(int n, int level) { role.Skills[static_cast<size_t>(n)].Level = static_cast<uint16_t>(level); }
    // Role and first fighter get the same id, 4321, which ties the own character to Side1[0]. The
    // record is not wiped first: battle number, status slots and the other side keep what an
    // earlier step wrote, while the inner force falls back to 0 unless it is passed.
    void Battle(uint8_t kind, int32_t innerForce = 0) {
        fight.FightKind = kind;
        fight.Side1Count = 1;
        fight.Side1[0].Active = 1;
        fight.Side1[0].Id = role.CharacterId = 4321;
        fight.Side1[0].InnerForce = innerForce;
        PinnedFightRecord() = &fight;
    }
};

// ---- progress utilities ---------------------------------------------------------------

TEST_F(EventRulesTest, ShuffledNumbersArePermutations) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random().Seed(seed);
        // Mode 1 writes each number two characters wide with a leading blank, so 22 numbers make
        // 44 bytes; cutting the text in pairs and finding 22 different ones shows that none
        // repeats.
        const ByteString t = ShuffledNumbers(22, 1);
        ASSERT_EQ(t.size(), 44u);
        std::set<std::string> seen;
        for (size_t i = 0; i < 44; i += 2) seen.insert(t.substr(i, 2));
        EXPECT_EQ(seen.size(), 22u);
        EXPECT_TRUE(seen.count(" 1") && seen.count("22") && seen.count(" 9"));
        // Mode 0 writes one digit per number, so sorting the characters must give back 1 to 9
        // whatever the seed.
        const ByteString plain = ShuffledNumbers(9, 0);
        std::string sorted = plain;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "123456789");
    }
    EXPECT_EQ(ShuffledNumbers(0, 0), "");
    EXPECT_EQ(ShuffledNumbers(5, 2), "");
}

TEST_F(EventRulesTest, WeatherPracticeMapAndThirdTurn) {
    EXPECT_EQ(BattleWeather(3, 5625), 3);
    EXPECT_EQ(BattleWeather(3, 5640), 3);
    EXPECT_EQ(BattleWeather(3, 5641), 0);
    EXPECT_EQ(BattleWeather(2, 5625), 0);
    EXPECT_TRUE(IsSpecialPracticeMap(10718));
    EXPECT_FALSE(IsSpecialPracticeMap(10717));
    for (int a : {1006, 1025, 1125, 3704, 2900}) EXPECT_TRUE(IsSpecialPracticeArt(a)) << a;
    // Each number lies one beside its partner in the line above, so a range that is one too wide
    // at that end shows up here.
    for (int a : {1005, 1026, 1126, 3705, 2899}) EXPECT_FALSE(IsSpecialPracticeArt(a)) << a;

    // All three arts must reach their own level at once: 349 of 350 in the first blocks it, and
    // later 269 of 270 in the third does so although the first is now high enough.
    Learn(0, 5503, 349);
    Learn(1, 4023, 138);
    Learn(2, 4247, 270);
    EXPECT_FALSE(ThirdTurnArtsReady());
    Learn(0, 5503, 350);
    EXPECT_TRUE(ThirdTurnArtsReady());
    Learn(2, 4247, 269);
    EXPECT_FALSE(ThirdTurnArtsReady());
}

// ---- item-use and manual rules --------------------------------------------------------

TEST_F(EventRulesTest, TimeOnlyManualsNeedTheOnlineTimeWhateverTheFlags) {
    // One unit short of the limit gives 0; at 216000 the same manual reads at 200 with no
    // attributes, skills or arts set up.
    online = 215999;
    EXPECT_EQ(ManualLevel(33612), 0);
    online = 216000;
    EXPECT_EQ(ManualLevel(33612), 200);
    EXPECT_EQ(ManualLevel(57974), 0);  // needs castration first
    role.Attr37 = 1;
    EXPECT_EQ(ManualLevel(57974), 200);
    EXPECT_EQ(ManualLevel(12345), 0);
}

TEST_F(EventRulesTest, Manual58668ReadsAt180WithoutPrerequisites) {
    Attrs(40, 33, 0, 60, 0, 45, 33);
    role.Attr43 = 80000000;
    role.Attr68 = 100000;
    SkillAt(11, 130);
    EXPECT_EQ(ManualLevel(58668), 180);
    // Courage 33 was exactly the minimum for reading without a prerequisite, so 32 drops the
    // answer from 180 to 0.
    role.Attr31 = 32;
    EXPECT_EQ(ManualLevel(58668), 0);
    // With a prerequisite art, courage 30 is enough for the full reading.
    role.Attr31 = 30;
    Learn(0, 1107, 180);
    EXPECT_EQ(ManualLevel(58668), 200);
    // The attribute gate passes through the client flags; without them it needs the time.
    RuleFlags().VariantA = RuleFlags().VariantB = false;
    // The online time is still 0, so with both flags off neither way through the gate is open and
    // the reading falls from 200 to 0.
    EXPECT_EQ(ManualLevel(58668), 0);
}

TEST_F(EventRulesTest, Manual58675NeedsUnarmed125AtFullAnd130AtPartial) {
    Attrs(60, 0, 0, 40, 0, 0, 50);
    role.Attr68 = 48000;
    role.SetFactionId(25);
    Learn(0, 3898, 180);
    SkillAt(11, 125);
    EXPECT_EQ(ManualLevel(58675), 200);
    // One point short of the full row does not fall back to 150: the partial row asks for more of
    // this skill, 130, so 124 fails both and gives 0.
    SkillAt(11, 124);
    EXPECT_EQ(ManualLevel(58675), 0);
    Attrs(50, 0, 0, 40, 0, 0, 45);  // only the partial row
    SkillAt(11, 129);
    EXPECT_EQ(ManualLevel(58675), 0);
    SkillAt(11, 130);
    EXPECT_EQ(ManualLevel(58675), 150);
    role.SetFactionId(26);  // the sect condition fails
    EXPECT_EQ(ManualLevel(58675), 0);
}

TEST_F(EventRulesTest, PrerequisitesBySectAndMode) {
    role.SetFactionId(26);
    role.Attr73 = 99;
    // Each art goes to a place of its own and stays learned, so later checks see all the earlier
    // arts as well. A check that relies on an art being absent has to stand before the line that
    // learns it.
    Learn(0, 2618, 180);
    EXPECT_FALSE(HasManualPrerequisite(5500, 1));
    role.Attr73 = 100;
    EXPECT_TRUE(HasManualPrerequisite(5500, 1));
    // 5510 in sect 26: mode 3 needs 2621 at 80 and one of the others.
    Learn(1, 2621, 80);
    EXPECT_TRUE(HasManualPrerequisite(5510, 1));
    EXPECT_FALSE(HasManualPrerequisite(5510, 3));
    Learn(2, 2623, 170);
    EXPECT_TRUE(HasManualPrerequisite(5510, 3));
    // 5503 partial needs 3810 at 150 first.
    Learn(3, 3874, 180);
    EXPECT_FALSE(HasManualPrerequisite(5503, 3));
    Learn(4, 3810, 150);
    EXPECT_TRUE(HasManualPrerequisite(5503, 3));
    // The arts that satisfy mode 3 are not enough for mode 1 of the same manual, so the two modes
    // need separate checks.
    EXPECT_FALSE(HasManualPrerequisite(5503, 1));
    // 5521: sect 33 needs the sect skill, others pass.
    Learn(5, 3305, 200);
    role.SetFactionId(33);
    role.Attr73 = 10;
    EXPECT_FALSE(HasManualPrerequisite(5521, 1));
    role.SetFactionId(12);
    EXPECT_TRUE(HasManualPrerequisite(5521, 1));
    EXPECT_FALSE(HasManualPrerequisite(5599, 1));
}

TEST_F(EventRulesTest, SpecialArtItems) {
    role.Attr43 = 100000000;
    EXPECT_EQ(CheckSpecialArtItem(58998), "");
    // Level 1 is enough: having this art at all refuses the item, although the experience still
    // suffices.
    Learn(0, 3801, 1);
    EXPECT_EQ(CheckSpecialArtItem(58998), "『条件不合，无法使用』！");
    // 58653: experience, the inner-force skill and the attributes or the token.
    role.Attr43 = 48000000;
    role.Attr68 = 45000;
    SkillAt(5, 130);
    Attrs(0, 0, 70, 50, 0, 0, 48);
    EXPECT_EQ(CheckSpecialArtItem(58653), "");
    // From here each step breaks one condition and then restores it, so a refusal has a single
    // cause. The worn token makes up for the missing attribute point, but not for the skill at
    // 129.
    role.Attr36 = 47;
    EXPECT_EQ(CheckSpecialArtItem(58653), "『条件不合，无法使用』！");
    role.EquipSlots[2].ItemId = 28207;  // the token, worn
    EXPECT_EQ(CheckSpecialArtItem(58653), "");
    SkillAt(5, 129);
    EXPECT_EQ(CheckSpecialArtItem(58653), "『条件不合，无法使用』！");
    SkillAt(5, 130);
    Learn(1, 4024, 1);  // already learned
    EXPECT_EQ(CheckSpecialArtItem(58653), "『条件不合，无法使用』！");
    // Art 4024 is still learned, so the item would be refused anyway; the different text shows
    // that the battle check comes first.
    Battle(1);
    EXPECT_EQ(CheckSpecialArtItem(58653), "战斗中不能使用此物品");
    PinnedFightRecord() = nullptr;
    EXPECT_EQ(CheckSpecialArtItem(50000), "『条件不合，无法使用』！");
}

TEST_F(EventRulesTest, ArtScrollsAndTheFullList) {
    // Arts 1000 to 1015 fill the capacity of 16, and 1003 is among them, so both refusals apply
    // and the text tells which is looked at first.
    for (int i = 0; i < 16; ++i) Learn(i, static_cast<uint16_t>(1000 + i), 1);
    EXPECT_EQ(CheckArtScroll(1003), "身上武功已满,不能习得");  // capacity 16 replaces "already"
    // This check goes by the places in the list, not by the capacity: 16 arts pass here, and it
    // refuses only once places 0 to 49 are all taken.
    EXPECT_EQ(CheckArtListFull(), "");
    EventRole().ArtCapacity = 40;
    EXPECT_EQ(CheckArtScroll(1003), "身上已有此套武学");
    EXPECT_EQ(CheckArtScroll(4010), "条件不足");
    role.Attr43 = 40000000;
    role.Attr68 = 30000;
    online = 192000;
    SkillAt(5, 130);
    SkillAt(13, 130);
    SkillAt(11, 130);
    EXPECT_EQ(CheckArtScroll(4010), "");
    EXPECT_EQ(CheckArtScroll(4247), "条件不足");  // spear below 130
    online = 191999;
    EXPECT_EQ(CheckArtScroll(4010), "条件不足");
    for (int i = 16; i < 50; ++i) Learn(i, static_cast<uint16_t>(2000 + i), 1);
    EXPECT_EQ(CheckArtListFull(), "身上武功已满,不能习得");
    // Emptying one place in the middle is enough, so the check looks for a free place anywhere and
    // not just at the end.
    Learn(7, 0, 0);
    EXPECT_EQ(CheckArtListFull(), "");
}

TEST_F(EventRulesTest, BattleArtItemsInOrderOfKindForceAuraAndWeapon) {
    EXPECT_EQ(CheckBattleArtItem(58603), "");  // outside a battle
    // Each step below removes the refusal before it, so the next check in the order comes to
    // light: fight kind, inner force, aura, weapon.
    Battle(10, 1000);
    EXPECT_EQ(CheckBattleArtItem(58603), "门派比武,无法使用");
    Battle(1, 249);
    role.Attr55 = 5000;
    EXPECT_EQ(CheckBattleArtItem(58603), "内力不足");
    // The inner force stays at 249: too little at the full price, enough for the reduced one. The
    // aura of 5000 is still short, so it is what refuses now.
    context.StageFlags().ReducedCostFlag1 = context.StageFlags().ReducedCostFlag2 = true;
    EXPECT_EQ(CheckBattleArtItem(58603), "煞气不足");  // 25 of inner force; aura not reduced
    role.Attr55 = 10000;
    role.EquipSlots[6].ItemId = 15904;  // class 12
    EXPECT_EQ(CheckBattleArtItem(58603), "手上武器不符");
    EXPECT_EQ(CheckBattleArtItem(58612), "");
    EXPECT_EQ(CheckBattleArtItem(58614), "煞气不足");  // third grade: 20,000
    // Other weapons take their class from the item record's weapon class (1-5: 11-15).
    ItemTableScope items(29600);
    items.Add(12001, 2);  // class 12
    items.Add(11001, 1);  // class 11
    items.Add(40001, 9);  // no weapon class: 0
    struct Case {
        uint16_t weapon, item;
        const char* answer;
    };
    // Force and aura suffice by now, so only the weapon decides. Class 0 is no general refusal:
    // 58603 accepts it and 58633 does not, and 58630 passes with the weapon slot empty.
    for (const Case c : {Case{12001, 58612, ""}, Case{12001, 58603, "手上武器不符"}, Case{11001, 58621, ""},
                         Case{11001, 58612, "手上武器不符"}, Case{40001, 58603, ""}, Case{40001, 58633, "手上武器不符"},
                         Case{0, 58630, ""}}) {
        role.EquipSlots[6].ItemId = c.weapon;
        EXPECT_EQ(CheckBattleArtItem(c.item), c.answer) << c.weapon << " " << c.item;
    }
}

TEST_F(EventRulesTest, SpecialBattlesAndUniforms) {
    EXPECT_FALSE(IsSpecialBattle());
    Battle(14);
    fight.BattleNumber = 127510;
    EXPECT_TRUE(IsSpecialBattle());
    fight.BattleNumber = 127511;
    EXPECT_FALSE(IsSpecialBattle());
    // The battle number is still 127511, which was refused for kind 14, so the yes comes from kind
    // 10 together with faction 101.
    Battle(10);
    role.SetFactionId(101);
    EXPECT_TRUE(IsSpecialBattle());
    EXPECT_TRUE(IsUniformEquipment(27174));
    EXPECT_FALSE(IsUniformEquipment(27175));
    EXPECT_FALSE(IsUniformEquipment(0));
    // For item 0 the answer depends on what is worn: no before this line, yes once 11177 is in
    // slot 9.
    role.EquipSlots[9].ItemId = 11177;
    EXPECT_TRUE(IsUniformEquipment(0));
}

// ---- scene and battle restrictions ------------------------------------------------------

TEST_F(EventRulesTest, SceneRestrictionsByKindAndFightKind) {
    struct Case {
        int fightKind;  // -1: no battle
        uint8_t kind;
        bool refused;
        const char* note;
    };
    // Refusal and note are separate results: kind 3 outside a battle refuses without a word, while
    // kind 9 lets everything through even in fight kind 6, which kinds 1 and 4 refuse.
    const Case cases[] = {
        {-1, 0, true, "非战斗中,无法使用"}, {1, 0, false, ""},
        {-1, 1, false, ""},  {6, 1, true, "武林大会,无法使用"}, {10, 1, true, "门派比武,无法使用"},
        {32, 1, true, "模拟比武,无法使用"}, {18, 1, false, ""},
        {-1, 2, false, ""}, {5, 2, false, ""}, {4, 2, true, "非总坛战,无法使用"},
        {-1, 3, true, ""}, {1, 3, false, ""}, {6, 4, true, "武林大会,无法使用"}, {18, 4, false, ""}, {6, 9, false, ""},
    };
    for (const Case& c : cases) {
        log.notes.clear();
        PinnedFightRecord() = nullptr;
        if (c.fightKind >= 0) Battle(static_cast<uint8_t>(c.fightKind));
        EXPECT_EQ(CheckSceneRestriction(c.kind), c.refused) << c.fightKind << "/" << int(c.kind);
        EXPECT_EQ(log.notes.empty() ? ByteString() : log.notes[0], ByteString(c.note)) << c.fightKind << "/" << int(c.kind);
    }
}

// The contest flag and the switch words are the battle's own: tests/root/battle_rule_wires.

TEST_F(EventRulesTest, FighterStatusFillsSlotsBySideAndKind) {
    Battle(1);
    fight.Side2[12].Active = 1;
    fight.Side2[12].Id = 101234567;  // (id mod 10^8) div 10^5 = 12
    // Two entries of nine bytes: a code, a four-byte fighter id and a four-byte value. The code
    // picks the slot: 24 fills slot 3 and copies its value, 7 fills slot 0 and leaves the copy at
    // 0.
    ApplyFighterStatus(EvB(24) + EvI32(4321) + EvI32(77) + EvB(7) + EvI32(101234567) + EvI32(5));
    EXPECT_EQ(fight.Side1[0].Slots[3].DisplayCode, 59);
    EXPECT_EQ(fight.Side1[0].Slots[3].ValueCopy, 77);
    EXPECT_EQ(fight.Side1[0].Slots[3].StartCounter, 1);
    EXPECT_EQ(fight.Side2[12].Slots[0].DisplayCode, 33);
    EXPECT_EQ(fight.Side2[12].Slots[0].Kind, 7);
    EXPECT_EQ(fight.Side2[12].Slots[0].StartCounter, 0);
    EXPECT_EQ(fight.Side2[12].Slots[0].ValueCopy, 0);
    // A negative value stops the update; the entries before it stay.
    EXPECT_THROW(ApplyFighterStatus(EvB(1) + EvI32(4321) + EvI32(3) + EvB(1) + EvI32(4321) + EvI32(-1)), RangeError);
    // Entries are applied as they are read and not rolled back, so the 3 from the first entry
    // survives the exception raised by the second.
    EXPECT_EQ(fight.Side1[0].Slots[0].Value, 3);
    EXPECT_THROW(ApplyFighterStatus(EvB(1) + EvI32(4321)), RangeError);
}

TEST_F(EventRulesTest, GunAndKiteReplacement) {
    role.EquipSlots[6] = {500, 1, 2, 0};
    // The old gun comes first (id 500, then 1 and 2), followed by the new one (600, 3, 4), each as
    // two, two and one bytes.
    ReplaceGun(EvI16(500) + EvI16(1) + EvB(2) + EvI16(600) + EvI16(3) + EvB(4));
    EXPECT_EQ(role.EquipSlots[6].ItemId, 500);  // outside a battle nothing happens
    Battle(1);
    ReplaceGun(EvI16(500) + EvI16(1) + EvB(2) + EvI16(600) + EvI16(3) + EvB(4));
    EXPECT_EQ(role.EquipSlots[6].ItemId, 600);
    // A new id of 0 means there is no replacement: the slot is emptied and the player gets the
    // note.
    ReplaceGun(EvI16(600) + EvI16(3) + EvB(4) + EvI16(0) + EvI16(0) + EvB(0));
    EXPECT_EQ(role.EquipSlots[6].ItemId, 0);
    EXPECT_EQ(log.notes.back(), ByteString("火枪已损坏"));
    PinnedFightRecord() = nullptr;
    // 45307 is beyond the signed 16-bit range and is stored as -20229; the kite must still be
    // recognised from that. Unlike the gun, it is replaced outside a battle too.
    role.EquipSlots[3] = {static_cast<int16_t>(45307), 0, 0, 0};
    EXPECT_EQ(KiteDisplayKind(), 6);
    ReplaceKite(EvB(0));
    EXPECT_EQ(role.EquipSlots[3].ItemId, 0);
    EXPECT_EQ(log.notes.back(), ByteString("风筝已损坏"));
    EXPECT_EQ(KiteDisplayKind(), 0);
    EXPECT_THROW(ReplaceKite(EvI16(700)), RangeError);
}

TEST_F(EventRulesTest, SupremeArtCosts) {
    EXPECT_EQ(CheckSupremeArtCost(5500, 150), "");  // no battle
    Battle(1, 200);
    role.Attr55 = 2000;
    EXPECT_EQ(CheckSupremeArtCost(5500, 0), "等级不符");
    EXPECT_EQ(CheckSupremeArtCost(5500, 1), "");  // counts as 150: exactly the base values
    // At 151 the art costs 201 inner force and 2080 aura, against 200 and 2000 at 150, so both are
    // short by a little.
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "煞气不足");  // both short: aura wins
    fight.Side1[0].InnerForce = 201;
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "煞气不足");
    role.Attr55 = 2080;
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "");
    // 201 x 1.05 = 211.05, cut to 211, so the 201 that was just enough no longer is.
    role.StatusSlots[23] = 1;  // + 5 %: 201 -> 211
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "内力不足");
    context.StageFlags().ReducedCostFlag1 = true;
    EXPECT_EQ(CheckSupremeArtCost(5500, 151), "");
    // An art outside the table needs level 600 and then costs nothing.
    EXPECT_EQ(CheckSupremeArtCost(5512, 599), "等级不符");
    EXPECT_EQ(CheckSupremeArtCost(5512, 600), "");
    // Above 250 with the meridian flag: the fixed costs of the group.
    context.StageFlags().ReducedCostFlag1 = false;
    role.StatusSlots[23] = 0;
    OwnStatus().ChannelOpened = 1;  // 舒精活脉 (188/63)
    fight.Side1[0].InnerForce = 100;
    role.Attr55 = 10000;
    EXPECT_EQ(CheckSupremeArtCost(5500, 251), "");
    fight.Side1[0].InnerForce = 99;
    EXPECT_EQ(CheckSupremeArtCost(5500, 251), "内力不足");
    // With the flag set, 251 is enough for this art, which needed 600 before; it still costs
    // nothing, as the 99 inner force shows.
    EXPECT_EQ(CheckSupremeArtCost(5512, 251), "");
    // The result goes into the argument only when the art has a weapon kind, so 99 marks "left
    // alone" for 5506.
    uint8_t kind = 99;
    SupremeArtWeaponKind(kind, 5506);
    EXPECT_EQ(kind, 99);
    SupremeArtWeaponKind(kind, 5522);
    EXPECT_EQ(kind, 1);
}

TEST_F(EventRulesTest, WarSceneAndSafeZone) {
    EXPECT_FALSE(IsInWarScene());
    Battle(11);
    // The flag alone is not enough: in fight kind 11 the answer stays no, and the same flag counts
    // once the kind is 5.
    role.WarSceneFlags[0] = 1;
    EXPECT_FALSE(IsInWarScene());
    Battle(5);
    EXPECT_TRUE(IsInWarScene());
    EXPECT_FALSE(IsInWarSafeZone());  // map 0
}

}  // namespace
}  // namespace qc::test
