// The war heroes entering the battle and the moves, life changes and misses the server
// reports on the war field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "battle/war/war_fixture.h"
#include "battle/view/battle_animations.h"
#include "battle/war/war_handlers.h"
#include "core/event_rule_links.h"
#include "engine/tables/npc_table.h"
#include "scene/qo_scenectrl.h"
#include "scene/weather.h"

namespace qc::test {
namespace {

// One entry of message 4: the id, a 48-byte block with hero and camp in its second and third
// bytes, life and maximum life (both set from the same argument), two more values, then the cell
// as two 16-bit numbers.
std::string WarEntry(int32_t id, int hero, int camp, int x, int y, int life = 100) {
    std::string stats = W8(1) + W8(hero) + W8(camp) + W8(4) + std::string(44, '\0');
    return W32(id) + stats + W32(life) + W32(life) + W32(50) + W32(50) + W16(x) + W16(y) + W32(0);
}

// Because the cells lie on a regular screen grid, the pixel checks can be worked out by hand: cell
// (5, 6) is at 50, 120. The unit tests further down derive from this class to reuse the field.
class WarFighters : public WarFixture {
protected:
    // A 20-cell grid on screen at 10 x column, 20 x row.
    TJq_Fight& Field(std::initializer_list<int32_t> others = {}) {
        TJq_Fight& f = WarBattle(others);
        f.GridSize = 20;
        // The loops include 20 itself, so the row and column just at GridSize are set up as well.
        for (int32_t x = 0; x <= 20; ++x)
            for (int32_t y = 0; y <= 20; ++y) {
                f.Cell(x, y).ScreenX = 10 * x;
                f.Cell(x, y).ScreenY = 20 * y;
                f.Flags(x, y).Passable = 1;
            }
        return f;
    }
};

// The own hero is deliberately seventh of fourteen entries, so slot 0 can only come from its id
// and not from its place in the message.
TEST_F(WarFighters, WarStartPutsTheOwnHeroInSlotZeroAndTheOthersInMessageOrder) {
    TJq_Fight& f = NewFight(19, 1700100);
    f.GridSize = 20;
    std::string entries;
    for (int32_t i = 1; i <= 14; ++i) {
        const int32_t id = i == 7 ? kOwnId : 1000 + i;
        WarPlayerAt(i).PlayerId = id;
        // Camps alternate between 2 and 1, yet every hero is expected on side 1: the camp does not
        // pick the side. The row wraps at 20, so entry 14 gets row 8.
        entries += WarEntry(id, i, 1 + i % 2, i, 2 * i % 20);
    }
    War(4, W8(0) + entries);
    EXPECT_EQ(f.S1(0).FighterId, kOwnId);
    // The link back from a fighter slot to its war player, whose numbers start at 1.
    EXPECT_EQ(WarMode().Side1WarSlots[0], 7);
    EXPECT_EQ(f.S1(0).FigureCode, HeroFigure(7));
    for (int32_t s = 1; s <= 13; ++s) {
        // Taking the own hero out closes the gap: entries 1 to 6 keep their number as slot, and
        // entries 8 to 14 move down by one, so slot 7 holds id 1008.
        const int32_t record = s < 7 ? s : s + 1;
        EXPECT_EQ(f.S1(s).FighterId, 1000 + record) << s;
        EXPECT_EQ(f.S1(s).CellX, record) << s;
        EXPECT_EQ(f.S1(s).Present, 1) << s;
    }
    // Fourteen entries fill slots 0 to 13, which leaves 14 as the first empty one.
    EXPECT_EQ(f.S1(14).FighterId, 0);
    EXPECT_EQ(WarMode().WarStarted, 1);
    EXPECT_EQ(WarPlayerAt(3).Life, 100);

    // A unit's id fills its record but gets no fighter; a record without a hero stops
    // the message.
    WarPlayerAt(1).PlayerId = 100000001;
    War(4, W8(0) + WarEntry(100000001, 2, 1, 3, 3, 77));
    EXPECT_EQ(WarPlayerAt(1).Life, 77);
    EXPECT_EQ(f.S1(14).FighterId, 0);
    WarPlayerAt(2).PlayerId = 2002;
    WarRefused(4, W8(0) + WarEntry(2002, 0, 1, 3, 3));
    // Column 251 is refused here just as it is in the move and spawn messages.
    WarRefused(4, W8(0) + WarEntry(2002, 2, 1, 251, 3));
}

TEST_F(WarFighters, TheGovernorsOfficeWarnsOnceInTenSeconds) {
    TJq_Fight& f = Field();
    // A unit's id packs its slot and its NPC id: 100460328 less 100000000 is 460328, which gives
    // slot 4 and NPC id 60328.
    const int32_t office = 100000000 + 4 * 100000 + 60328;
    Human& u = f.S2(4);
    u.Present = 1;
    u.FighterId = office;
    u.CharId = 60328;
    u.Life = u.MaxLife = 50000;
    struct Step { uint32_t at; size_t notes; };
    // The hit at 205000 falls within ten seconds of the first warning and stays silent. The one at
    // 215001 is more than ten seconds after both earlier hits, so it warns again whichever of them
    // the wait is counted from.
    for (const Step& s : {Step{200000, 1}, Step{205000, 1}, Step{215001, 2}}) {
        SetTickNow(s.at);
        // The message carries the life that is left, not the damage, so three hits of 100 take the
        // office from 50000 to 49700.
        War(8, W32(office) + W32(u.Life - 100));
        EXPECT_EQ(notes_.notes.size(), s.notes) << s.at;
    }
    EXPECT_EQ(notes_.notes.back(), "「总督府」遭受攻击！");
    EXPECT_EQ(u.Life, 49700);
    War(8, W32(office) + W32(0));
    // A fallen base is entered as -1, the same mark a base gets when it is removed from the map.
    EXPECT_EQ(WarMode().WarBaseUnits[1], -1);
    EXPECT_EQ(u.Fallen, 1);
}

TEST_F(WarFighters, PlayerLifeRaisesTheMaximumAndFallenFightersStayDown) {
    TJq_Fight& f = Field({5001});
    Human& h = f.S1(1);
    h.Life = h.MaxLife = 100;
    // The two values after the life must not end up in the fighter: the maximum rises to 130
    // because the new life is above the old 100, not to 777.
    War(8, W32(5001) + W32(130) + W32(777) + W32(5));
    EXPECT_EQ(h.Life, 130);
    EXPECT_EQ(h.MaxLife, 130);
    War(8, W32(5001) + W32(0));
    EXPECT_EQ(h.Fallen, 1);
    // Life sent after the fall must not revive the fighter, so a late message cannot bring it back
    // up.
    War(8, W32(5001) + W32(60));
    EXPECT_EQ(h.Life, 0) << "a fallen fighter is left alone";
    WarRefused(8, W32(5001) + W32(-1));
}

TEST_F(WarFighters, MovesWalkOtherHeroesAndMarkTeammatesOnTheMinimap) {
    TJq_Fight& f = Field({5001});
    Tuvo_Warkind_19_Form& screen = ShowWarkindForm();
    Human& h = f.S1(1);
    h.CellX = 3, h.CellY = 4, h.Gauge = 9, h.MoveRange = 5;
    War(22, W32(5001) + W16(3) + W16(4) + W16(3) + W16(4));
    EXPECT_EQ(h.Gauge, 9) << "a move to the same cell keeps the gauge";
    War(22, W32(5001) + W16(3) + W16(4) + W16(5) + W16(6));
    EXPECT_EQ(h.CellX, 5);
    EXPECT_EQ(h.CellY, 6);
    EXPECT_EQ(h.Gauge, 0);
    // A fighter's drawing position lies 81 left of and 91 above its cell's screen point, so cell
    // (5, 6) gives -31 and 29.
    EXPECT_EQ(h.DestX, 50 - 81);
    EXPECT_EQ(h.DestY, 120 - 91);
    EXPECT_EQ(screen.MapMarkers[1].PlayerId, 5001);
    EXPECT_EQ(screen.MapMarkers[1].CellX, 5);

    f.S1(0).CellX = 1;
    War(22, W32(kOwnId) + W16(1) + W16(1) + W16(9) + W16(9));
    EXPECT_EQ(f.S1(0).CellX, 1) << "the own fighter's moves are not replayed";
    // The own move still reaches the minimap although the fighter itself stays where it is.
    EXPECT_EQ(screen.MapMarkers[2].PlayerId, kOwnId);
    WarRefused(22, W32(5001) + W16(3) + W16(4) + W16(251) + W16(6));
    // Zones count from 0 and -1 means no shop, so a caller must compare with -1 and not test for
    // zero.
    EXPECT_EQ(WarShopZone(17001, 73, 44), 0);
    EXPECT_EQ(WarShopZone(17001, 75, 44), -1);
    EXPECT_EQ(WarShopZone(17129, 72, 52), 4);
}

TEST_F(WarFighters, RemovalsClearTheSlotAndMissesFloatAboveTheFighter) {
    TJq_Fight& f = Field({5001});
    f.S1(1).PixelX = 40, f.S1(1).PixelY = 60;
    War(45, W32(5001));
    EXPECT_EQ(f.S1(1).MissText, "未命中");
    EXPECT_EQ(f.S1(1).MissShown, 1);
    // The text floats at an offset from the fighter's pixel position: 40 + 110 across and 60 - 12
    // down.
    EXPECT_EQ(f.S1(1).MissX, 150);
    EXPECT_EQ(f.S1(1).MissY, 48);

    // Both flags are cleared first, so what is seen below comes from the removal messages alone.
    f.FightersChanged = 0;
    f.ResultCheckRequested = 0;
    War(30, W32(9999));
    EXPECT_EQ(f.FightersChanged, 1) << "an unknown id still recounts";
    EXPECT_EQ(f.ResultCheckRequested, 0) << "nobody left";
    War(30, W32(5001));
    EXPECT_EQ(f.ResultCheckRequested, 1) << "a player left";
    EXPECT_EQ(f.S1(1).Present, 0);
    EXPECT_EQ(f.S1(1).FighterId, 0);
    // The emptied slot is left marked as fallen, not reset to a standing fighter.
    EXPECT_EQ(f.S1(1).Fallen, 1);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

TEST_F(WarFighters, AttacksStartTheMoveAndTheOwnSkillsCooldownAndCountTheirSkills) {
    TJq_Fight& f = Field({5001});
    const int32_t unit = 100000000 + 2 * 100000 + 777;
    f.S2(2).Present = 1;
    f.S2(2).FighterId = unit;
    f.S2(2).Gauge = 8;
    auto attack = [](int32_t id, int skill) { return W32(id) + W16(skill) + W16(1) + W16(2) + W16(3) + W16(4); };
    War(24, attack(5001, 4090));
    EXPECT_EQ(f.S1(1).ActionState, 3);
    // The art number is the skill number times 100 plus 1, so 4090 becomes 409001.
    EXPECT_EQ(f.S1(1).ArtId, 409001);
    // The target column is the third of the four coordinates in the message, not the first.
    EXPECT_EQ(f.S1(1).TargetX, 3);
    EXPECT_EQ(WarMode().WarShotCount, 1);
    War(24, attack(unit, 4090));
    EXPECT_EQ(f.S2(2).ArtId, 409001);
    EXPECT_EQ(f.S2(2).Gauge, 0);
    EXPECT_EQ(WarMode().WarShotCount, 1) << "a unit's attack has no skill effect";
    War(24, attack(5001, 4098));
    // Entry 0 of WarBaseUnits is not one of the bases, which use 1 to 7; here skill 4098 writes
    // it.
    EXPECT_EQ(WarMode().WarBaseUnits[0], 1);
    EXPECT_EQ(WarMode().WarMarkFlag, 1);
    WarRefused(24, W32(5001) + W16(4090) + W16(256) + W16(2) + W16(3) + W16(4));

    War(33, W32(unit) + W16(5) + W16(6) + W8(3));
    // Message 33 puts the unit in action state 2, whereas the skill attacks of message 24 use
    // state 3.
    EXPECT_EQ(f.S2(2).ActionState, 2);
    EXPECT_EQ(f.S2(2).ArtStyle, 5);
    EXPECT_EQ(f.S2(2).Facing, 3);

    War(34, W32(5001) + W16(7) + W16(8));
    EXPECT_EQ(f.S1(1).CellX, 7);
    // Message 34 changes the drawn position at once, while a move by message 22 sets a destination
    // to walk to. Row 8 is at 160 on screen.
    EXPECT_EQ(f.S1(1).PixelY, 160 - 91);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

constexpr int32_t kSpawnedBase = 100000000 + 6 * 100000 + 60329;  // side-2 slot 6, base 2

// A spawned unit: camp, cell, facing, a byte not read, move range, owner, then the 20-byte
// life block (life at 0, maximum at 8).
std::string SpawnEntry(int32_t id, int x, int y, int32_t owner, int32_t life = 800, int32_t most = 900) {
    // The entry is 34 bytes long: 4 for the id, 6 single bytes, 4 for the owner and 20 for the
    // life block. Camp 2, facing 3 and move range 4 are fixed here and expected by the spawn test.
    return W32(id) + W8(2) + W8(x) + W8(y) + W8(3) + W8(0) + W8(4) + W32(owner) + W32(life) + W32(0) + W32(most) +
           std::string(8, '\0');
}

// Gives the spawn messages an NPC record to read. The NPC table and its index are shared by the
// whole program, so the constructor keeps copies and the destructor puts them back; otherwise the
// changed row would leak into later tests.
class WarUnits : public WarFighters {
protected:
    WarUnits() {
        savedNpcs_ = NpcTable();
        savedIndex_ = NpcIdIndex();
        NpcRd& npc = NpcTable()[5];
        // The name is a counted string: its length stands in byte 2 and its characters follow from
        // byte 3.
        npc.Bytes[2] = 4;
        std::copy_n("Fort", 4, npc.Bytes.begin() + 3);
        // The figure is stored low byte first.
        npc.Bytes[25] = 0x34, npc.Bytes[26] = 0x12;  // figure 0x1234
        npc.Bytes[54] = 33;                          // footprint shape 3, size 3
        // The index leads from an NPC id to its row in the table, so a unit with id 60329 is built
        // from row 5.
        NpcIdIndex()[60329] = 5;
    }
    ~WarUnits() override {
        NpcTable() = savedNpcs_;
        NpcIdIndex() = savedIndex_;
    }
    std::vector<NpcRd> savedNpcs_;
    std::vector<uint16_t> savedIndex_;
};

TEST_F(WarUnits, SpawnedUnitsComeFromTheirNpcRecordAndBasesKeepTheirSlotOnTheWarMaps) {
    // Bases are only registered on the war maps; the same spawn is repeated on map 17200 below and
    // must leave no entry.
    own_.map = 17002;
    TJq_Fight& f = Field({5001});
    War(35, SpawnEntry(kSpawnedBase, 10, 12, 5001));
    const Human& u = f.S2(6);
    EXPECT_EQ(u.Present, 1);
    EXPECT_EQ(u.FighterId, kSpawnedBase);
    EXPECT_EQ(u.CharId, 60329);
    EXPECT_EQ(u.FigureCode, 0x1234);
    EXPECT_EQ(u.FootShape, 3);
    EXPECT_EQ(u.FootWidth, 2);
    EXPECT_EQ(u.FootVariant, 3);
    EXPECT_EQ(u.Name, "Fort");
    EXPECT_EQ(u.Camp, 2);
    EXPECT_EQ(u.CellX, 10);
    EXPECT_EQ(u.CellY, 12);
    EXPECT_EQ(u.Facing, 3);
    EXPECT_EQ(u.MoveRange, 4);
    EXPECT_EQ(u.LinkedIndex, 1) << "the owner's side-1 slot";
    EXPECT_EQ(u.TargetIndex, -1);
    EXPECT_EQ(u.Life, 800);
    EXPECT_EQ(u.MaxLife, 900);
    EXPECT_EQ(u.PixelX, 100 - 81);
    // The entry for base 2 holds the side-2 slot of the unit, here 6, not its id.
    EXPECT_EQ(WarMode().WarBaseUnits[2], 6);

    War(35, SpawnEntry(100000000 + 7 * 100000 + 777, 1, 1, 9999));
    EXPECT_EQ(f.S2(7).LinkedIndex, -1) << "an owner without a fighter";
    War(30, W32(kSpawnedBase));
    EXPECT_EQ(f.S2(6).Present, 0);
    EXPECT_EQ(f.S2(6).FighterId, 0);
    EXPECT_EQ(WarMode().WarBaseUnits[2], -1) << "a base taken off its map is gone";

    own_.map = 17200;
    War(35, SpawnEntry(kSpawnedBase, 10, 12, 0));
    for (size_t b = 1; b <= 7; ++b) EXPECT_EQ(WarMode().WarBaseUnits[b], -1) << "no bases off the war maps: " << b;

    // Refused are an id that unpacks to slot 0 and NPC id 99999, a column of 251, a negative life,
    // and an entry one byte short of its 34.
    for (const std::string& bad : {SpawnEntry(100099999, 1, 1, 0), SpawnEntry(kSpawnedBase, 251, 1, 0),
                                   SpawnEntry(kSpawnedBase, 1, 1, 0, -5), SpawnEntry(kSpawnedBase, 1, 1, 0).substr(0, 33)})
        WarRefused(35, bad);
}

TEST_F(WarFighters, WatchModeTakesTheOwnHeroOutOfPlayButKeepsItInUse) {
    TJq_Fight& f = Field({5001});
    Human& own = f.S1(0);
    own.Camp = 1, own.CellX = 5, own.CellY = 6, own.PixelX = 70;
    // The pending command and LocalLeft start at non-zero values, so the zeros expected below show
    // that the message cleared them.
    f.Command.PendingCommand = 3;
    f.LocalLeft = 1;
    War(48);
    // Two flags have to be read together: the slot stays in use through Present, while
    // Overlay.Absent takes the hero out of play.
    EXPECT_EQ(own.Present, 1);
    EXPECT_EQ(own.Overlay.Absent, 1);
    EXPECT_EQ(own.Camp, 0);
    EXPECT_EQ(own.CellX, 0);
    EXPECT_EQ(own.PixelX, 0);
    EXPECT_EQ(f.ViewMode, 6);
    EXPECT_EQ(f.LocalLeft, 0);
    EXPECT_EQ(f.Command.PendingCommand, 0);
    EXPECT_EQ(f.S1(1).Overlay.Absent, 0);
}

// The speed reset sets the own hero's speed back to 1 and, in a war scene only, marks
// the battle record; another hero in slot 0 is left alone.
TEST_F(WarFighters, TheSpeedResetMarksTheRecordOnlyInAWarScene) {
    struct WarScene : EventRuleLinks {
        bool IsInWarScene() override { return war; }
        bool war = false;
    } scene;
    ScopedLinks<EventRuleLinks> scope(EventRuleSlot(), scene);
    struct Row {
        int32_t slot0;
        bool war;
        int speed;
        uint8_t seen;
    };
    for (const Row& row : {Row{kOwnId, false, 1, 0}, Row{kOwnId, true, 1, 1}, Row{5001, true, 4, 0}}) {
        // The battle is set up again for each row. The second row sets the mark and the third
        // expects 0, so a battle carried over would spoil it.
        TJq_Fight& f = Field();
        f.S1(0).FighterId = row.slot0;
        f.S1(0).Speed = 4;
        scene.war = row.war;
        War(40);
        EXPECT_EQ(f.S1(0).Speed, row.speed) << row.slot0 << " " << row.war;
        EXPECT_EQ(f.SpeedResetSeen, row.seen) << row.slot0 << " " << row.war;
    }
}

TEST_F(WarFighters, ReenteringRebuildsTheOwnHeroEvenWhereNoBattleIsEntered) {
    // The own hero is war player 2 here but must still be rebuilt in fighter slot 0.
    Players({{5001, 1}, {kOwnId, 3}});
    WarPlayerAt(2).Life = WarPlayerAt(2).LifeMax = 70;
    WarStartRecorder work;
    // The recorder is a local object behind a global pointer, so the pointer has to be cleared
    // again before the test ends.
    SetBattleWork(&work);
    own_.map = 17200;
    TJq_Fight& f = Field({5001});
    // The unit starts with target 4, so the -1 expected later can only come from the message.
    f.S2(0).Present = 1, f.S2(0).TargetIndex = 4;
    f.Side2Count = 1;
    War(42, W16(6) + W16(7) + W8(1));
    SetBattleWork(nullptr);
    EXPECT_TRUE(work.stored.empty()) << "map 17200 enters no battle";
    EXPECT_EQ(WarPlayerAt(2).CellX, 6);
    EXPECT_EQ(f.S1(0).FighterId, kOwnId);
    EXPECT_EQ(f.S1(0).CellY, 7);
    EXPECT_EQ(f.S1(0).FigureCode, HeroFigure(3));
    EXPECT_EQ(f.S1(0).Life, 70);
    EXPECT_TRUE(f.NpcHost);
    EXPECT_EQ(f.S2(0).TargetIndex, -1) << "the units drop their orders";
    EXPECT_EQ(WarMode().WarStarted, 1);
}

TEST_F(WarFighters, SkillsBringTheirWeatherAndTheOwnStepIntoAShopTurnsTheCursor) {
    TJq_Fight& f = Field({5001});
    struct Case { int skill; uint8_t kind; };
    for (const Case& c : {Case{4083, 8}, Case{4117, 8}, Case{4109, 7}, Case{4118, 9}}) {
        // Each case gets its own tick, 5083 for skill 4083 for example, so the stored weather time
        // proves that this very attack set it.
        SetTickNow(1000 + c.skill);
        War(24, W32(5001) + W16(c.skill) + W16(1) + W16(2) + W16(3) + W16(4));
        ASSERT_TRUE(SceneWeather()) << c.skill;
        EXPECT_EQ(SceneWeather()->WeatherKind, c.kind) << c.skill;
        EXPECT_EQ(WarMode().WarWeatherTime, 1000u + c.skill);
    }
    // The weather left by the last case is removed, so any weather found after the next attack
    // would be that attack's own.
    SceneWeather().reset();
    War(24, W32(5001) + W16(4090) + W16(1) + W16(2) + W16(3) + W16(4));
    EXPECT_FALSE(SceneWeather()) << "other skills leave the weather alone";

    Tuvo_Warkind_19_Form& screen = ShowWarkindForm();
    screen.CursorMode = 1;
    f.S1(0).CellX = 70;
    // The step goes from column 70 to 74 in row 44. The cursor follows the destination in the
    // message, since the fighter's own cell stays at 70.
    War(22, W32(kOwnId) + W16(70) + W16(44) + W16(74) + W16(44));
    EXPECT_EQ(screen.CursorMode, 2);
    EXPECT_EQ(f.S1(0).CellX, 70) << "the own move is not replayed";
    screen.CursorMode = 1;
    War(22, W32(5001) + W16(70) + W16(44) + W16(74) + W16(44));
    EXPECT_EQ(screen.CursorMode, 1) << "another hero in the shop zone";
}

// Skill 4118 lights the scene; the battle's animation tick puts the flash out once more
// than 3 seconds have passed since the attack.
TEST_F(WarFighters, TheLightningOfItsSkillGoesOutAfterThreeSeconds) {
    TJq_Fight& f = Field({5001});
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    SetTickNow(50000);
    War(24, W32(5001) + W16(4118) + W16(1) + W16(2) + W16(3) + W16(4));
    ASSERT_TRUE(scene.LightningOn);
    // The counters take the time as an argument, while the attack is dated by the tick set to
    // 50000. At exactly 3000 ms the flash is still lit; 3001 ms puts it out.
    AdvanceBattleAnimationCounters(jq_, f, 53000);
    EXPECT_TRUE(scene.LightningOn) << "3 seconds have not passed";
    AdvanceBattleAnimationCounters(jq_, f, 53001);
    EXPECT_FALSE(scene.LightningOn);
}

}  // namespace
}  // namespace qc::test
