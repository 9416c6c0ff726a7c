// The battle keys' rules that the composition root installs: a hot-key command takes the
// range marks off the cells around the local fighter before it runs, the special arts
// are read from the own character's learned arts, and a pending message's check value is
// the check rule's selector of the seed, the own id and the code.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/fake_grid_links.h"
#include "base/globals.h"
#include "battle/battle_fixture.h"
#include "battle/input/fight_input.h"
#include "battle/input/fight_input_rules.h"
#include "battle/marks/grid_links.h"

namespace qc::test {
namespace {

class FightInputRulesTest : public BattleFixture {
protected:
    FightInputRulesTest() = default;

    FakeGridLinks gridLinks_;
    ScopedGridLinks links_{gridLinks_};
    BuiltFightInputRules built_;
    ScopedGlobal<FightInputRules*> rules_{InputRules(), &built_};
};

// Ctrl + S while the local fighter chooses: the command is taken and every mark within
// the fighter's reach is cleared (the cells farther away keep theirs).
TEST_F(FightInputRulesTest, AHotKeyCommandClearsTheMarksWithinReach) {
    TJq_Fight& f = Enter(1, 100);
    f.GridSize = 10;
    for (int x = 0; x <= 10; ++x)
        for (int y = 0; y <= 10; ++y) {
            f.Flags(x, y).Passable = 1;
            GridCell& c = f.Cell(x, y);
            c.MoveMark = c.AttackMark = c.AreaMark = 1;
        }
    Human& own = f.S1(0);
    own.Present = own.Arrived = 1;
    own.FighterId = kOwnId;
    own.CellX = own.CellY = 5;
    own.MoveRange = 2;
    own.Gauge = 43;
    f.CtrlHeld = 1;
    f.Command.CommandEntryState = 1;
    f.Command.PendingCommand = 1;
    HandleFightHotkey(jq_, 'S');
    EXPECT_EQ(f.Command.CommandState, 3);
    // The command runs and its check refuses it (no art chosen on its button): nothing is
    // pending, and the marks stay cleared.
    EXPECT_EQ(f.Command.PendingCommand, 0);
    for (int x = 0; x <= 10; ++x)
        for (int y = 0; y <= 10; ++y) {
            const bool inReach = x >= 3 && x <= 7 && y >= 3 && y <= 7;
            const GridCell& c = f.Cell(x, y);
            EXPECT_EQ(c.MoveMark, inReach ? 0 : 1) << x << "," << y;
            EXPECT_EQ(c.AreaMark, inReach ? 0 : 1) << x << "," << y;
        }
}

TEST_F(FightInputRulesTest, SpecialArtsComeFromTheLearnedArts) {
    struct Case {
        std::vector<uint16_t> arts;
        bool special;
    };
    const Case cases[] = {
        {{}, false}, {{1203, 5499}, false}, {{1203, 5500}, true}, {{5529}, true}, {{5530, 2618}, false},
    };
    for (const Case& c : cases) {
        role_.MartialArts = {};
        // The places need not be packed: a special art in the last place counts.
        for (size_t i = 0; i < c.arts.size(); ++i) role_.MartialArts[49 - i].ArtId = c.arts[i];
        EXPECT_EQ(InputRules()->HasSpecialArt(), c.special) << c.arts.size();
    }
    ScopedGlobal<Tqo_Role*> none{OwnRole(), nullptr};
    EXPECT_FALSE(InputRules()->HasSpecialArt());
}

TEST_F(FightInputRulesTest, PendingCheckIsTheSelectorOfSeedOwnIdAndCode) {
    struct Case {
        int32_t seed, own;
        uint16_t code, want;
    };
    const Case cases[] = {
        {5, 4321, 33, 4359},
        {-1, 0, 1, 0},           // the sum is taken as unsigned 32 bits
        {70000, 0, 0, 4464},     // then modulo 65,536
        {0, 100000000, 33, 57633},
    };
    for (const Case& c : cases) EXPECT_EQ(InputRules()->PendingCheck(c.seed, c.own, c.code), c.want) << c.seed;
}

}  // namespace
}  // namespace qc::test
