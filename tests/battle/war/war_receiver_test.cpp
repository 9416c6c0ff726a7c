// The 252 receiver: its frame and entry rules, and the messages that keep the war-player
// table current. Payloads are written by hand.
#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "battle/war/war_fixture.h"
#include "support/log_lines.h"
#include "world/npcs.h"
#include "world/world_module.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

constexpr int32_t kWarMate = 5001;
constexpr int32_t kWarFoe = 6002;

// Builds the 48-byte record block that follows the id in sub-code 5: four bytes, thirteen 16-bit
// values, three 32-bit values and six bytes (4 + 26 + 12 + 6). The distinct numbers let a test
// notice a field read from the wrong offset, and the size check catches an edit that shifts the
// layout.
std::string WarStats48(int level, int hero, int camp, int moveRange) {
    std::string s = W8(level) + W8(hero) + W8(camp) + W8(moveRange) + W16(7) + W16(0) + W16(30) + W16(45) + W16(12) +
                    W16(20) + W16(21) + W16(22) + W16(-3) + W16(4) + W16(5) + W16(6) + W16(7) + W32(100) + W32(200) +
                    W32(300) + W8(1) + W8(2) + W8(0) + W8(3) + W8(9) + W8(2);
    EXPECT_EQ(s.size(), 48u);
    return s;
}
// Life, its maximum, force and its maximum, as four 32-bit fields; sub-code 7 carries them after
// the id.
std::string WarLife16(int life, int most, int force, int forceMost) { return W32(life) + W32(most) + W32(force) + W32(forceMost); }

class WarReceiver : public WarFixture {};

TEST_F(WarReceiver, TheFrameTakesASubCodeAndEndsOnlyOnItsRangeError) {
    Players({{kWarMate, 3}});
    // Sub-codes without a row are passed over without an error, even when fields follow. Only the
    // empty message fails, since it lacks the sub-code byte itself.
    War(255);
    War(0);
    War(1, W32(kWarMate));
    EXPECT_THROW(HandleWarModePacket(""), RangeError);
    // 10: an id no player holds is passed over whole; the next entry still lands.
    War(10, W32(777) + W32(50) + W32(kWarMate) + W32(60));
    EXPECT_EQ(WarPlayerAt(1).Gold, 60);
    // A negative id ends the message.
    WarRefused(10, W32(-5) + W32(1));
    // 7 cut in its last entry: the first entry is stored, then the message stops.
    Players({{kWarMate, 3}, {kWarFoe, 4}});
    WarRefused(7, W32(kWarMate) + WarLife16(10, 20, 30, 40) + W32(kWarFoe) + WarLife16(1, 2, 3, 4).substr(0, 15));
    EXPECT_EQ(WarPlayerAt(1).LifeMax, 20);
    // The cut entry still held a readable max life of 2. The zero shows that an entry is read to
    // its end before any of it is stored.
    EXPECT_EQ(WarPlayerAt(2).LifeMax, 0);
    // Every sub-code 2..54 has a row; the codes outside do nothing.
    for (int code = 2; code <= 54; ++code) {
        const WarSubCode* row = FindWarSubCode(static_cast<uint8_t>(code));
        ASSERT_NE(row, nullptr) << code;
        EXPECT_NE(row->handler, nullptr) << code;
    }
    for (int code : {0, 1, 55, 255}) EXPECT_EQ(FindWarSubCode(static_cast<uint8_t>(code)), nullptr) << code;
}

TEST_F(WarReceiver, LookupsTakeTheLowerRecordAndUnitIdsSplitIntoSlotAndKind) {
    // The same id stands in records 1 and 2, and the lookup must answer 1.
    Players({{kWarMate, 3}, {kWarMate, 4}});
    EXPECT_EQ(WarSlotOf(kWarMate), 1);
    EXPECT_EQ(WarSlotOf(0), 0) << "a free record is nobody's";
    EXPECT_TRUE(IsWarUnitId(100234567));
    EXPECT_FALSE(IsWarUnitId(99999999));
    EXPECT_EQ(WarUnitSlot(100234567), 2);
    EXPECT_EQ(WarUnitKind(100234567), 34567);
    // 24999999 divided by 100000 is 249, the last slot accepted; one id higher gives 250 and the
    // range error.
    EXPECT_EQ(WarUnitSlot(124999999), 249);
    EXPECT_THROW(WarUnitSlot(125000000), RangeError);
    EXPECT_EQ(HeroNpcKind(12), 20262);
    EXPECT_EQ(HeroFigure(51), 10749);
    // Hero indexes run from 1 to 51 in these lookups, so 0 and 52 fall just outside.
    EXPECT_THROW(HeroFigure(0), RangeError);
    EXPECT_THROW(HeroNpcKind(52), RangeError);
}

TEST_F(WarReceiver, TeamsFillTheirRecordsAndAnOverlongSideIsRefusedWhole) {
    WarPlayerAt(4).Gold = 44;
    WarPlayerAt(10).PlayerId = 999;
    // Mode 2 sends two sides, each a count followed by id and hero pairs. The first side fills
    // records from 1 and the second from 8, so three and two entries land in 1 to 3 and 8 to 9.
    // Records 4 and 10 are not named and keep what the test put there.
    War(3, W8(2) + W8(3) + W32(11) + W8(1) + W32(12) + W8(2) + W32(13) + W8(3) + W8(2) + W32(21) + W8(4) + W32(22) + W8(5));
    for (int k : {1, 2, 3, 8, 9}) EXPECT_NE(WarPlayerAt(k).PlayerId, 0) << k;
    EXPECT_EQ(WarPlayerAt(3).PlayerId, 13);
    EXPECT_EQ(WarPlayerAt(3).HeroIndex, 3);
    EXPECT_EQ(WarPlayerAt(9).PlayerId, 22);
    EXPECT_EQ(WarPlayerAt(4).Gold, 44);
    EXPECT_EQ(WarPlayerAt(10).PlayerId, 999);

    // A side has seven records, since the second starts at 8. The eighth entry would run into the
    // other side, so the count must be refused before the first entry is stored.
    std::string eight = W8(2) + W8(8);
    for (int i = 0; i < 8; ++i) eight += W32(30 + i) + W8(1);
    WarRefused(3, eight + W8(0));
    EXPECT_EQ(WarPlayerAt(1).PlayerId, 11) << "nothing of the refused message is stored";
    EXPECT_EQ(WarPlayerAt(8).PlayerId, 21);

    // Modes 1 and 3 take the free records in order; with none left an entry is dropped.
    WarClearPlayers();
    // Mode 1 has no count: the entries run to the end of the message. Fifteen are sent for
    // fourteen records, so id 114 takes the last one and 115 finds no place.
    std::string many = W8(1);
    for (int i = 1; i <= 15; ++i) many += W32(100 + i) + W8(i);
    War(3, many);
    EXPECT_EQ(WarPlayerAt(14).PlayerId, 114);
    EXPECT_EQ(WarSlotOf(115), 0);
    // Sub-code 47 carries no fields and empties the player table.
    War(47);
    EXPECT_EQ(WarPlayerAt(1).PlayerId, 0);
}

TEST_F(WarReceiver, RecordBlocksAndValuesLandInTheirFields) {
    Players({{kOwnId, 3}, {kWarMate, 4}});
    TJq_Fight& f = WarBattle({kWarMate});
    War(5, W32(kWarMate) + WarStats48(6, 9, 2, 4));
    const WarPlayer& p = WarPlayerAt(2);
    EXPECT_EQ(p.Level, 6);
    EXPECT_EQ(p.HeroIndex, 9);
    EXPECT_EQ(p.Camp, 2);
    EXPECT_EQ(p.DamageLow, 30);
    EXPECT_EQ(p.DamageHigh, 45);
    EXPECT_EQ(p.DamageBonus, -3);
    EXPECT_EQ(p.WisdomBonus, 7);
    EXPECT_EQ(p.Gold, 300);
    EXPECT_EQ(p.SkillLevels[4], 3);
    EXPECT_EQ(p.AllStatPoints(), 9);
    EXPECT_EQ(p.FreePoints, 2);
    EXPECT_EQ(f.S1(1).Camp, 2) << "the fighter takes the camp";

    // Life goes to the fighter on the field as well as to the war-player record, so both have to
    // be kept in step.
    War(7, W32(kWarMate) + WarLife16(120, 150, 33, 60));
    EXPECT_EQ(f.S1(1).Life, 120);
    EXPECT_EQ(f.S1(1).MaxLife, 150);
    EXPECT_EQ(p.ForceMax, 60);
    WarRefused(7, W32(kWarMate) + WarLife16(-1, 150, 0, 0));

    // Each row sets just one of the two member pointers: wide for a 32-bit field, narrow for a
    // 16-bit one. The loop picks its comparison by which is not null.
    struct Value { int sub; int32_t value; int32_t WarPlayer::*wide; int16_t WarPlayer::*narrow; };
    const Value values[] = {{10, -7, &WarPlayer::Gold, nullptr},
                            {17, 555, &WarPlayer::Exp, nullptr},
                            {18, 900, &WarPlayer::ExpNext, nullptr},
                            {12, 0x12345, nullptr, &WarPlayer::DamageBonus},
                            {13, -2, nullptr, &WarPlayer::ArmourBonus},
                            {14, 11, nullptr, &WarPlayer::StrengthBonus},
                            {15, 12, nullptr, &WarPlayer::AgilityBonus},
                            {16, 13, nullptr, &WarPlayer::WisdomBonus}};
    for (const Value& v : values) {
        War(v.sub, W32(kWarMate) + W32(v.value));
        if (v.wide) EXPECT_EQ(p.*v.wide, v.value) << v.sub;
        else EXPECT_EQ(p.*v.narrow, static_cast<int16_t>(v.value & 0xFFFF)) << v.sub;
    }

    // An item takes three bytes, a 16-bit id and a count. The twelve zero bytes are therefore the
    // empty slots 2 to 5, and item 700 lands in slot 6.
    War(11, W32(kWarMate) + W16(32229) + W8(3) + std::string(12, '\0') + W16(700) + W8(1));
    EXPECT_EQ(p.Items[1].ItemId, 32229);
    EXPECT_EQ(p.Items[1].Count, 3);
    EXPECT_EQ(p.Items[6].ItemId, 700);

    War(26, W32(kWarMate) + W8(1) + W16(0) + W8(9));
    EXPECT_EQ(p.Items[1].ItemId, 0);
    EXPECT_EQ(p.Items[1].Count, 0) << "an emptied slot keeps no count";
    // Six item slots exist, so slot 7 is out of range.
    WarRefused(26, W32(kWarMate) + W8(7) + W16(1) + W8(1));
}

TEST_F(WarReceiver, ForceRangeAndSpeedGoThroughTheFighter) {
    // The foe has a war-player record but is not put into the battle below, which gives the force
    // message an entry without a fighter.
    Players({{kOwnId, 3}, {kWarMate, 4}, {kWarFoe, 5}});
    TJq_Fight& f = WarBattle({kWarMate});
    WarPlayerAt(3).Force = 8;
    War(9, W32(kWarMate) + W32(40) + W32(kWarFoe) + W32(50));
    EXPECT_EQ(f.S1(1).InnerForce, 40);
    EXPECT_EQ(WarPlayerAt(2).Force, 40);
    EXPECT_EQ(WarPlayerAt(3).Force, 8) << "no fighter: the record stays";
    WarRefused(9, W32(kWarMate) + W32(-1));

    War(19, W32(kWarMate) + W8(6));
    EXPECT_EQ(f.S1(1).MoveRange, 6);
    EXPECT_EQ(WarPlayerAt(2).MoveRange, 6);

    // The fighter starts at 9 so that the 1 expected below can only come from the message. The
    // record keeps the sent 321 unchanged, while the fighter's speed is a different, derived
    // value.
    f.S1(1).Speed = 9;
    War(20, W32(kWarMate) + W16(321));
    EXPECT_EQ(WarPlayerAt(2).SpeedSetting, 321);
    EXPECT_EQ(f.S1(1).Speed, 1);
}

TEST_F(WarReceiver, LevelsCountTheOwnLevelUpsAndSkillLevelsAreChecked) {
    Players({{kOwnId, 3}, {kWarMate, 4}});
    WarPlayerAt(1).Level = 3;
    WarPlayerAt(2).Level = 3;
    struct Case { int32_t id; int level; int want; };
    // The cases run in order on the same records. The own level going 3 to 4 counts once; the
    // mate's rise, a repeated 4 and a fall to 2 add nothing. Going from 2 to 5 then adds one, not
    // three, because the count follows messages that raise the level and not the levels gained.
    for (const Case& c : {Case{kOwnId, 4, 1}, Case{kWarMate, 4, 1}, Case{kOwnId, 4, 1}, Case{kOwnId, 2, 1}, Case{kOwnId, 5, 2}}) {
        War(41, W32(c.id) + W8(c.level) + W8(1));
        EXPECT_EQ(WarMode().LevelUpCount, c.want) << c.id << " to " << c.level;
    }
    EXPECT_EQ(WarPlayerAt(2).Level, 4);

    // Number 5 comes after the four skills and addresses the all-stat points; 6 is refused.
    War(21, W32(kWarMate) + W8(5) + W8(4) + W8(0));
    EXPECT_EQ(WarPlayerAt(2).AllStatPoints(), 4);
    WarRefused(21, W32(kWarMate) + W8(6) + W8(1) + W8(0));
}

TEST_F(WarReceiver, HeroChoiceNeedsAListedPlayerAndMarksTheOwnChoice) {
    Tqo_PlayerManager players;
    // The message looks its player up in this manager, so the list has to be in place before the
    // first message is sent.
    ScopedGlobal<Tqo_PlayerManager*> useplayers{PlayerManager(), &players};
    War(2, W32(kOwnId) + W8(0) + W8(1));
    EXPECT_EQ(WarMode().HeroChosenFlag, 0) << "the own character is not in the player list";
    EXPECT_TRUE(notes_.notes.empty());

    players.AddPlayer(kOwnId);
    War(2, W32(kOwnId) + W8(0) + W8(1));
    EXPECT_EQ(WarMode().HeroChosenFlag, 1);
    ASSERT_EQ(notes_.notes.size(), 1u);
    // Hero 0 is a valid choice here and is announced as the random hero.
    EXPECT_NE(notes_.notes[0].find(" 选择了  随机英雄"), std::string::npos);
    WarRefused(2, W32(kOwnId) + W8(52) + W8(1));

    // On a hero-choice map the chosen hero's statue is hidden (hero 12's is kind 20262);
    // the hero byte is looked at only when there is an NPC to compare it with.
    own_.map = 17004;
    Tqo_NPCManager& npcs = context_.AddModule<WorldModule>().CreateNpcManager();
    // The flag is cleared so that the check after the next message proves that message set it.
    WarMode().HeroChosenFlag = 0;
    War(2, W32(kOwnId) + W8(0) + W8(0));
    EXPECT_EQ(WarMode().HeroChosenFlag, 1) << "no NPC: hero 0 is not looked up";
    // Both NPCs carry the same name and differ in kind, so hiding only the first shows that the
    // match is made by kind.
    Tqo_NPC* statue = npcs.At(npcs.AddNpc(1, 20262, "statue"));
    Tqo_NPC* other = npcs.At(npcs.AddNpc(2, 60257, "statue"));
    ASSERT_TRUE(statue && other);
    statue->Shown = other->Shown = 1;
    War(2, W32(kOwnId) + W8(12) + W8(12));
    EXPECT_EQ(statue->Shown, 0);
    EXPECT_EQ(other->Shown, 1);
    // The same payload passed while there were no NPCs; now hero 0 has to be turned into a kind
    // and is refused.
    WarRefused(2, W32(kOwnId) + W8(0) + W8(0));
    own_.map = 17001;
    statue->Shown = 1;
    War(2, W32(kOwnId) + W8(12) + W8(12));
    EXPECT_EQ(statue->Shown, 1) << "off the hero-choice maps the statues stay";
}

TEST_F(WarReceiver, ItemChecksTellOnlyGameMastersAndShiftsAreDroppedWithOneLine) {
    Players({{kWarMate, 4}});
    WarPlayerAt(1).Items[2].ItemId = 500;
    War(23, W32(kWarMate) + W8(2) + W16(501));
    EXPECT_TRUE(notes_.notes.empty());
    own_.gameMaster = true;
    // Even a game master gets no line when the id matches. Only the following message, which names
    // 501 while the slot holds 500, leaves a note.
    War(23, W32(kWarMate) + W8(2) + W16(500));
    War(23, W32(kWarMate) + W8(2) + W16(501));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"物品号码不对"});

    LogLines log;
    WarPlayerAt(1).StrengthBonus = 5;
    // Five messages leave the bonus at 5 and produce a single log line between them, not one each.
    for (int sub = 50; sub <= 54; ++sub) War(sub, W32(kWarMate) + W16(100) + W16(0));
    EXPECT_EQ(WarPlayerAt(1).StrengthBonus, 5);
    EXPECT_EQ(log.Count("bonus shifts"), 1);

    // The complete message is taken without an error, and a negative id in the same layout is
    // refused.
    War(25, W32(1) + W16(2) + W32(3));
    WarRefused(25, W32(-1) + W16(2) + W32(3));
}

TEST_F(WarReceiver, TeamRecordsNeedTheScreenOnTheTeamMaps) {
    std::string entries;
    // An entry is 27 bytes: id, level, gold, then six items of three bytes after one more
    // byte-sized or wider field each; the 15 zero bytes are item slots 2 to 6. The mate comes
    // first, so the own character lands in record 2.
    for (int32_t id : {kWarMate, kOwnId}) entries += W32(id) + W8(7) + W32(250) + W16(600) + W8(2) + std::string(15, '\0');
    War(46, entries);
    EXPECT_EQ(WarPlayerAt(1).PlayerId, 0) << "no war screen";
    Tuvo_Warkind_19_Form& screen = ShowWarkindForm();
    War(46, entries);
    EXPECT_EQ(WarPlayerAt(1).PlayerId, 0) << "map 17001 is not a team map";
    own_.map = 17050;
    War(46, entries);
    EXPECT_EQ(WarPlayerAt(2).PlayerId, kOwnId);
    EXPECT_EQ(WarPlayerAt(2).Gold, 250);
    EXPECT_EQ(WarPlayerAt(2).Items[1].ItemId, 600);
    // Storing the own record also points the screen at it, so both slots follow the position of
    // the own id in the message.
    EXPECT_EQ(screen.ShownSlot, 2);
    EXPECT_EQ(screen.OwnSlot, 2);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

TEST_F(WarReceiver, TheWarsInvisibilityHidesOtherPlayersOnly) {
    Players({{kOwnId, 3}, {kWarMate, 4}});
    // Builds one entry with a single effect, the rest zero. The id is left as four zero bytes for
    // the loop to overwrite in place, which keeps the entry's length.
    auto effects = [](int kind, int id) { return W32(0) + W8(kind) + W16(id) + W8(0) + W16(0) + std::string(66, '\0'); };
    struct Case { int32_t id; int kind; int effect; bool has, hides; };
    // An effect counts when its kind is 1 or 2, not 0. Of those present, 4167 and 4222 hide a
    // fighter and 4110 does not, and the own character stays visible even with 4167. The mate's
    // cases also rely on each message replacing the effects of the one before.
    for (const Case& c : {Case{kWarMate, 1, 4167, true, true}, Case{kWarMate, 2, 4222, true, true}, Case{kWarMate, 0, 4167, false, false},
                          Case{kWarMate, 1, 4110, true, false}, Case{kOwnId, 1, 4167, true, false}}) {
        std::string entry = effects(c.kind, c.effect);
        entry.replace(0, 4, W32(c.id));
        War(6, entry);
        EXPECT_EQ(HasWarStatusEffect(c.id, static_cast<uint16_t>(c.effect)), c.has) << c.id << " " << c.effect;
        EXPECT_EQ(WarHidesFighter(c.id), c.hides) << c.id << " " << c.effect;
    }
    EXPECT_FALSE(HasWarStatusEffect(kWarFoe, 4167));
}

}  // namespace
}  // namespace qc::test
