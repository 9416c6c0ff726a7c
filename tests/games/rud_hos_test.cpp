// The clinic: the needle and the jar on a patient, how many angels come by the level,
// and the outcome (all patients dead before 60 s lose, even past 60 s at the end).
#include <gtest/gtest.h>

#include <memory>

#include "arcade_fixture.h"
#include "base/random.h"
#include "games/arcade/rud_hos.h"
#include "scene/qo_scenectrl.h"

namespace qc::test {
namespace {

struct ClinicTest : ArcadeGameTest {
    ClinicTest() : ArcadeGameTest(900000) { game = std::make_unique<TRud_Hos>(); }
    // A click inside patient i's box.
    void ClickPatient(size_t i, int32_t button = 0) {
        game->MouseDown(button, 0, game->patients[i].x + 70, game->patients[i].y + 50);
    }
    std::unique_ptr<TRud_Hos> game;
};

TEST_F(ClinicTest, TheJarHealsThirtyBelow180AndTheNeedleKills) {
    const struct {
        int32_t health, after;
    } jar[] = {{150, 180}, {179, 200}, {180, 180}, {199, 199}, {0, 0}, {1, 31}};
    EXPECT_EQ(game->tool, 1);
    for (const auto& r : jar) {
        game->patients[1].health = r.health;
        ClickPatient(1);
        EXPECT_EQ(game->patients[1].health, r.after) << r.health;
    }
    ClickPatient(0, 1);  // the right button switches to the needle
    EXPECT_EQ(game->tool, 0);
    game->patients[2].health = 190;
    ClickPatient(2);
    EXPECT_EQ(game->patients[2].health, 0);
}

TEST_F(ClinicTest, AtMostOneAngelInTheFirstTenSecondsAndUpToSixFrom50) {
    ScopedRandom seeded(16);
    for (TRudPatient& p : game->patients) p.health = 100000;  // nobody dies meanwhile
    int32_t most = 0;
    for (int f = 0; f < 450; ++f) {
        Advance(20);
        game->Run(0, 0);
        for (TRudAngel& a : game->angels) a.y = std::min(a.y, -90);  // none arrives
        most = std::max(most, game->activeAngels);
    }
    EXPECT_EQ(most, 1);
    Advance(50000 - 9000);
    game->Run(0, 0);
    EXPECT_EQ(game->level, 6);
    most = 0;
    for (int f = 0; f < 400; ++f) {
        Advance(20);
        game->Run(0, 0);
        for (TRudAngel& a : game->angels) a.y = std::min(a.y, -90);
        most = std::max(most, game->activeAngels);
    }
    EXPECT_GT(most, 1);
    EXPECT_LE(most, 6);
}

TEST_F(ClinicTest, AnAngelTakesItsPatientAndAllDeadBefore60SecondsLoses) {
    game->patients[3].health = 100000;
    game->Run(0, 0);  // the first run takes its frame time
    TRudAngel& a = game->angels[0];
    a.target = 3;
    a.state = 0;
    a.y = 210;
    game->activeAngels = 1;
    Advance(100);
    game->Run(0, 0);
    EXPECT_EQ(game->patients[3].health, 0);
    EXPECT_EQ(a.state, 2);
    // Everybody dead at second 58: lost, and still lost when 60 s pass in the closing pause.
    game->startStamp = now - 58000;
    for (TRudPatient& p : game->patients) p.health = 0;
    game->Run(0, 0);
    EXPECT_TRUE(game->over);
    EXPECT_TRUE(game->lost);
    EXPECT_EQ(SmallGameResult(), 0);
    Advance(2500);
    game->Run(0, 0);
    EXPECT_EQ(SmallGameResult(), 0);
}

TEST_F(ClinicTest, ADeadPatientsAngelsStayAwayAndHisGhostRises) {
    ScopedRandom seeded(7);
    // Patient 2 dies at once; the others cannot die in this test.
    for (TRudPatient& p : game->patients) p.health = 100000;
    game->patients[2].health = 0;
    game->Run(0, 0);
    const int32_t ghostStart = game->patients[2].y;
    int32_t comingForTwo = 0;
    for (int f = 0; f < 1500; ++f) {  // 30 s: levels 1 to 3
        Advance(20);
        game->Run(0, 0);
        for (TRudAngel& a : game->angels) {
            if (a.state == 0 && a.target == 2) ++comingForTwo;
            a.y = std::min(a.y, -90);  // none arrives
        }
    }
    EXPECT_EQ(comingForTwo, 0);
    EXPECT_GT(game->activeAngels, 0);  // the living patients' angels do come
    // The ghost rose 15 pixels a step until it passed -99, then stopped.
    EXPECT_LT(game->patients[2].y, -99);
    EXPECT_GE(game->patients[2].y, -99 - 15);
    EXPECT_EQ((ghostStart - game->patients[2].y) % 15, 0);
    EXPECT_FALSE(game->over);
}

TEST_F(ClinicTest, SurvivingSixtySecondsWins) {
    for (TRudPatient& p : game->patients) p.health = 100000;
    Advance(60001);
    game->Run(0, 0);
    EXPECT_TRUE(game->over);
    EXPECT_FALSE(game->lost);
    EXPECT_EQ(SmallGameResult(), 1);
}

}  // namespace
}  // namespace qc::test
