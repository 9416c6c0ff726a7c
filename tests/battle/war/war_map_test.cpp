// What lies on the war map: items on cells, placed skill effects, unit lives and states,
// the host role, teammates' markers and replayed cooldowns.
#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "battle/war/war_fixture.h"

namespace qc::test {
namespace {

// The id packs a slot and a kind above the 100000000 base: 660329 divided by 100000 gives slot 6,
// and the remainder 60329 is the unit's kind.
constexpr int32_t kWarUnit = 100000000 + 6 * 100000 + 60329;  // side-2 slot 6, base 2

class WarMap : public WarFixture {};

TEST_F(WarMap, PlacedEffectsFillTheirSkillsRecordAndListsAndLivesReplaceThem) {
    WarBattle();
    // One placed effect is seven bytes: cell x, cell y and skill as 16-bit fields, then a one-byte
    // value.
    auto placed = [](int x, int y, int skill, int value) { return W16(x) + W16(y) + W16(skill) + W8(value); };
    War(31, placed(5, 6, 4158, 3));
    War(31, placed(7, 8, 4254, 4));
    const WarEffectSlot& five = WarMode().WarEffectSlots[5];
    EXPECT_EQ(five.NpcKind, 60269);
    EXPECT_EQ(five.X, 7);
    EXPECT_EQ(five.Value, 4) << "4254 overwrites 4158's record";
    War(31, placed(1, 2, 4086, 9));
    EXPECT_EQ(WarMode().WarEffectSlots[1].NpcKind, 60267);
    EXPECT_LT(WarMode().WarEffectRandom[0], 30);
    War(31, placed(1, 2, 4000, 9));
    // The removal names skill 4086 at cell 0,0 although the effect was placed at 1,2, so the
    // record is found by its skill and not by its cell.
    War(32, W16(0) + W16(0) + W16(4086));
    EXPECT_EQ(WarMode().WarEffectSlots[1].NpcKind, 0);

    War(39, placed(3, 3, 4116, 1));
    EXPECT_EQ(WarMode().WarEffectSlots[5].NpcKind, 0) << "the list replaces every record";
    EXPECT_EQ(WarMode().WarEffectSlots[4].NpcKind, 60271);

    TJq_Fight& f = *service_.fight;
    f.S2(6).CharId = 60329;
    // A unit's entry is 24 bytes: id, life, a field left zero here, max life and eight more bytes.
    War(38, W32(kWarUnit) + W32(500) + W32(0) + W32(900) + std::string(8, '\0'));
    EXPECT_EQ(f.S2(6).Life, 500);
    EXPECT_EQ(f.S2(6).MaxLife, 900);
    EXPECT_EQ(WarMode().WarEffectSlots[4].NpcKind, 0) << "unit lives clear the placed effects";
    // This entry also has its full 24 bytes, so the refusal comes from the negative life and not
    // from a short read.
    WarRefused(38, W32(kWarUnit) + W32(-1) + std::string(16, '\0'));
}

TEST_F(WarMap, GroundItemsArePickedUpWithANoteOnlyForTheLocalPlayer) {
    TJq_Fight& f = WarBattle({5001});
    War(27, W16(700) + W16(10) + W16(11) + W8(2) + W16(701) + W16(12) + W16(13) + W8(1));
    EXPECT_EQ(WarMode().GroundItem(10, 11).ItemId, 700);
    EXPECT_EQ(WarMode().GroundItem(12, 13).Count, 1);
    EXPECT_EQ(f.Command.ShowGroundItems, 1);
    // The entry is complete; x 251 is what lies off the map's cells.
    WarRefused(27, W16(700) + W16(251) + W16(11) + W8(2));

    War(28, W32(5001) + W16(700) + W16(10) + W16(11));
    EXPECT_EQ(WarMode().GroundItem(10, 11).ItemId, 0);
    EXPECT_TRUE(notes_.notes.empty());
    War(28, W32(kOwnId) + W16(701) + W16(12) + W16(13));
    EXPECT_EQ(WarMode().GroundItem(12, 13).ItemId, 0);
    ASSERT_EQ(notes_.notes.size(), 1u);
    EXPECT_EQ(notes_.notes[0].substr(0, 4), "捡到");
    // The picker here is a unit id, not a player, so the count of notes stays at one.
    War(28, W32(100000001) + W16(701) + W16(1) + W16(1));
    EXPECT_EQ(notes_.notes.size(), 1u);
}

TEST_F(WarMap, UnitStatesHostFlagAndMarkers) {
    TJq_Fight& f = WarBattle();
    f.S2(6).Buffs[3] = 1;
    // Twelve state bytes follow the id. They are the unit's whole set of states, so state 3, set
    // beforehand and not listed, is cleared.
    War(43, W32(kWarUnit) + W8(5) + W8(74) + std::string(10, '\0'));
    EXPECT_EQ(f.S2(6).Buffs[3], 0);
    EXPECT_EQ(f.S2(6).Buffs[5], 1);
    EXPECT_EQ(f.S2(6).Buffs[74], 1);
    War(43, W32(kWarUnit) + std::string(12, '\0'));
    EXPECT_EQ(f.S2(6).Buffs[5], 0) << "twelve zero bytes clear every state";
    // State 74 was accepted above and 75 is refused, again with all twelve bytes present.
    WarRefused(43, W32(kWarUnit) + W8(75) + std::string(11, '\0'));

    f.Side2Count = 7;
    f.S2(6).Present = 1;
    f.S2(6).TargetIndex = 3;
    f.S2(6).ActionState = 2;
    War(29, W8(1));
    EXPECT_EQ(f.NpcHost, 1);
    EXPECT_EQ(f.S2(6).TargetIndex, -1);
    EXPECT_EQ(f.S2(6).ActionState, 0);

    // Sent before the war screen exists, this marker must pass without an error; the repeat after
    // the screen opens is the one checked.
    War(44, W32(5001) + W16(19) + W16(43) + W8(1));
    Tuvo_Warkind_19_Form& screen = ShowWarkindForm();
    War(44, W32(5001) + W16(19) + W16(43) + W8(1));
    EXPECT_EQ(screen.MapMarkers[1].PlayerId, 5001);
    EXPECT_EQ(screen.MapMarkers[1].Map, 17001);
    EXPECT_EQ(screen.MapMarkers[1].PixelX, 719);
    EXPECT_EQ(screen.MapMarkers[1].PixelY, 119);
}

TEST_F(WarMap, CooldownReplaysOnlyPassiveSkillsOfSlotsOneToFour) {
    WarBattle();
    Players({{kOwnId, 3}});
    Tuvo_Warkind_19_Form& screen = ShowWarkindForm();
    screen.OwnSlot = 1;
    screen.SkillSlots[2].Kind = 1;
    screen.SkillSlots[2].SkillId = 0;
    screen.SkillSlots[3].Kind = 2;
    War(49, W8(5));
    War(49, W8(3));
    EXPECT_EQ(screen.SkillSlots[3].LastUse, 0u);
    // Slot 2 has Kind 1, so its skill id is used and 70000 ends the message. Slot 3 has Kind 2 and
    // kept a LastUse of 0.
    screen.SkillSlots[2].SkillId = 70000;
    WarRefused(49, W8(2));
}

}  // namespace
}  // namespace qc::test
