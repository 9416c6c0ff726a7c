// The war heroes entering the battle and the moves, life changes and misses the server
// reports on the war field.
#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "battle/war/war_fixture.h"
#include "battle/war/war_handlers.h"

namespace qc::test {
namespace {

std::string WarEntry(int32_t id, int hero, int camp, int x, int y, int life = 100) {
    std::string stats = W8(1) + W8(hero) + W8(camp) + W8(4) + std::string(44, '\0');
    return W32(id) + stats + W32(life) + W32(life) + W32(50) + W32(50) + W16(x) + W16(y) + W32(0);
}

class WarFighters : public WarFixture {
protected:
    // A 20-cell grid on screen at 10 x column, 20 x row.
    TJq_Fight& Field(std::initializer_list<int32_t> others = {}) {
        TJq_Fight& f = WarBattle(others);
        f.GridSize = 20;
        for (int32_t x = 0; x <= 20; ++x)
            for (int32_t y = 0; y <= 20; ++y) {
                f.Cell(x, y).ScreenX = 10 * x;
                f.Cell(x, y).ScreenY = 20 * y;
                f.Flags(x, y).Passable = 1;
            }
        return f;
    }
};

TEST_F(WarFighters, WarStartPutsTheOwnHeroInSlotZeroAndTheOthersInMessageOrder) {
    TJq_Fight& f = NewFight(19, 1700100);
    f.GridSize = 20;
    std::string entries;
    for (int32_t i = 1; i <= 14; ++i) {
        const int32_t id = i == 7 ? kOwnId : 1000 + i;
        WarPlayerAt(i).PlayerId = id;
        entries += WarEntry(id, i, 1 + i % 2, i, 2 * i % 20);
    }
    War(4, W8(0) + entries);
    EXPECT_EQ(f.S1(0).FighterId, kOwnId);
    EXPECT_EQ(WarMode().Side1WarSlots[0], 7);
    EXPECT_EQ(f.S1(0).FigureCode, HeroFigure(7));
    for (int32_t s = 1; s <= 13; ++s) {
        const int32_t record = s < 7 ? s : s + 1;
        EXPECT_EQ(f.S1(s).FighterId, 1000 + record) << s;
        EXPECT_EQ(f.S1(s).CellX, record) << s;
        EXPECT_EQ(f.S1(s).Present, 1) << s;
    }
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
    WarRefused(4, W8(0) + WarEntry(2002, 2, 1, 251, 3));
}

TEST_F(WarFighters, TheGovernorsOfficeWarnsOnceInTenSeconds) {
    TJq_Fight& f = Field();
    const int32_t office = 100000000 + 4 * 100000 + 60328;
    Human& u = f.S2(4);
    u.Present = 1;
    u.FighterId = office;
    u.CharId = 60328;
    u.Life = u.MaxLife = 50000;
    struct Step { uint32_t at; size_t notes; };
    for (const Step& s : {Step{200000, 1}, Step{205000, 1}, Step{215001, 2}}) {
        SetTickNow(s.at);
        War(8, W32(office) + W32(u.Life - 100));
        EXPECT_EQ(notes_.notes.size(), s.notes) << s.at;
    }
    EXPECT_EQ(notes_.notes.back(), "「总督府」遭受攻击！");
    EXPECT_EQ(u.Life, 49700);
    War(8, W32(office) + W32(0));
    EXPECT_EQ(WarMode().WarBaseUnits[1], -1);
    EXPECT_EQ(u.Fallen, 1);
}

TEST_F(WarFighters, PlayerLifeRaisesTheMaximumAndFallenFightersStayDown) {
    TJq_Fight& f = Field({5001});
    Human& h = f.S1(1);
    h.Life = h.MaxLife = 100;
    War(8, W32(5001) + W32(130) + W32(777) + W32(5));
    EXPECT_EQ(h.Life, 130);
    EXPECT_EQ(h.MaxLife, 130);
    War(8, W32(5001) + W32(0));
    EXPECT_EQ(h.Fallen, 1);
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
    EXPECT_EQ(h.DestX, 50 - 81);
    EXPECT_EQ(h.DestY, 120 - 91);
    EXPECT_EQ(screen.MapMarkers[1].PlayerId, 5001);
    EXPECT_EQ(screen.MapMarkers[1].CellX, 5);

    f.S1(0).CellX = 1;
    War(22, W32(kOwnId) + W16(1) + W16(1) + W16(9) + W16(9));
    EXPECT_EQ(f.S1(0).CellX, 1) << "the own fighter's moves are not replayed";
    EXPECT_EQ(screen.MapMarkers[2].PlayerId, kOwnId);
    WarRefused(22, W32(5001) + W16(3) + W16(4) + W16(251) + W16(6));
    EXPECT_EQ(WarShopZone(17001, 73, 44), 0);
    EXPECT_EQ(WarShopZone(17001, 75, 44), -1);
    EXPECT_EQ(WarShopZone(17129, 72, 52), 4);
}

TEST_F(WarFighters, RemovalsClearTheSlotAndMissesFloatAboveTheFighter) {
    TJq_Fight& f = Field({5001});
    f.S1(1).PixelX = 40, f.S1(1).PixelY = 60;
    War(45, W32(5001));
    EXPECT_EQ(f.S1(1).Overlay.FloatText, "未命中");
    EXPECT_EQ(f.S1(1).Overlay.FloatTextX, 150);
    EXPECT_EQ(f.S1(1).Overlay.FloatTextY, 48);

    f.FightersChanged = 0;
    War(30, W32(9999));
    EXPECT_EQ(f.FightersChanged, 1) << "an unknown id still recounts";
    War(30, W32(5001));
    EXPECT_EQ(f.S1(1).Present, 0);
    EXPECT_EQ(f.S1(1).FighterId, 0);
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
    EXPECT_EQ(f.S1(1).ArtId, 409001);
    EXPECT_EQ(f.S1(1).TargetX, 3);
    EXPECT_EQ(WarMode().WarShotCount, 1);
    War(24, attack(unit, 4090));
    EXPECT_EQ(f.S2(2).ArtId, 409001);
    EXPECT_EQ(f.S2(2).Gauge, 0);
    EXPECT_EQ(WarMode().WarShotCount, 1) << "a unit's attack has no skill effect";
    War(24, attack(5001, 4098));
    EXPECT_EQ(WarMode().WarBaseUnits[0], 1);
    EXPECT_EQ(WarMode().WarMarkFlag, 1);
    WarRefused(24, W32(5001) + W16(4090) + W16(256) + W16(2) + W16(3) + W16(4));

    War(33, W32(unit) + W16(5) + W16(6) + W8(3));
    EXPECT_EQ(f.S2(2).ActionState, 2);
    EXPECT_EQ(f.S2(2).ArtStyle, 5);
    EXPECT_EQ(f.S2(2).Facing, 3);

    War(34, W32(5001) + W16(7) + W16(8));
    EXPECT_EQ(f.S1(1).CellX, 7);
    EXPECT_EQ(f.S1(1).PixelY, 160 - 91);
}

}  // namespace
}  // namespace qc::test
