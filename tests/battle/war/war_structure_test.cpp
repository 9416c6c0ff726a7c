// The damage pictures of the war map's structures: the names by life of a ten-element
// wall, the ruined state at life 0, the gate of map 17340 at life 0, and the bases a
// list of unit lives redraws on its map.
#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "base/globals.h"
#include "battle/war/war_fixture.h"
#include "scene/vy_scene.h"

namespace qc::test {
namespace {

class WarStructures : public WarFixture {
protected:
    WarStructures() { ShowWarkindForm(); }
    TVy_SceneHandle scene_{false};
    ScopedGlobal<TVy_SceneHandle*> sceneGlobal_{VySceneHandle(), &scene_};
};

TEST_F(WarStructures, TenElementWallFollowsItsLife) {
    TJq_Fight& f = WarBattle();
    f.S2(3).CharId = 60329;
    f.S2(3).MaxLife = 900;
    const struct {
        int32_t life, first;
    } rows[] = {{600, 1700206}, {599, 1700216}, {299, 1700226}};
    for (const auto& r : rows) {
        WarkindForm()->ShowStructureDamage(3, r.life, 0);
        EXPECT_EQ(scene_.Element(2, 2).Name, std::to_string(r.first)) << r.life;  // list A's first
        EXPECT_EQ(scene_.Element(3, 9).Name, std::to_string(r.first + 9)) << r.life;
    }
    WarkindForm()->ShowStructureDamage(3, 0, 0);
    EXPECT_EQ(scene_.Element(2, 0).ElementState, 5);
    EXPECT_EQ(scene_.Element(3, 9).ElementState, 5);
    EXPECT_EQ(scene_.Element(3, 9).Name, "1700235") << "no new picture at life 0";
    EXPECT_THROW(WarkindForm()->ShowStructureDamage(250, 1, 0), RangeError);
}

TEST_F(WarStructures, GateAtLifeZeroAndByTypeNumber) {
    TJq_Fight& f = WarBattle();
    f.S2(4).CharId = 60880;
    f.S2(4).MaxLife = 2;
    WarkindForm()->ShowStructureDamage(4, 0, 0);
    EXPECT_EQ(scene_.Element(3, 0).Name, "1734028");
    f.S2(5).CharId = 1;  // not a structure kind: the type names it
    f.S2(5).MaxLife = 30;
    WarkindForm()->ShowStructureDamage(5, 25, 7);
    EXPECT_EQ(scene_.Element(3, 8).Name, "1734029");
    WarkindForm()->ShowStructureDamage(5, 15, 1);
    EXPECT_EQ(scene_.Element(3, 0).Name, "1700102");
}

TEST_F(WarStructures, UnitLivesRedrawTheBasesOfTheMap) {
    own_.map = 17002;
    TJq_Fight& f = WarBattle();
    f.S2(6).CharId = 60329;  // base 2
    const int32_t unit = 100000000 + 6 * 100000 + 60329;
    War(38, W32(unit) + W32(500) + W32(0) + W32(900) + std::string(8, '\0'));
    EXPECT_EQ(scene_.Element(2, 2).Name, "1700216") << "base 2 by its own entry";
    EXPECT_EQ(scene_.Element(2, 3).ElementState, 5) << "base 3 without an entry: destroyed";

    scene_.Element(2, 2).ElementState = 1;
    Human& wall = f.S2(6);
    wall.Present = 1;
    wall.FighterId = unit;
    War(30, W32(unit));
    EXPECT_EQ(WarMode().WarBaseUnits[2], -1);
    EXPECT_EQ(scene_.Element(2, 2).ElementState, 5) << "a base that leaves its map is destroyed";
}

}  // namespace
}  // namespace qc::test
