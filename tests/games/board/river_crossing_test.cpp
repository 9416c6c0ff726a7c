// The river crossing as the scene hosts it: the three rules on the banks, the raft that
// only the hero, the master and the mistress can row, and a solution found by a search over
// the game's own rules and played as clicks from a map event's start to its end.
#include <deque>
#include <map>

#include "games/board/puzzle_fixture.h"
#include "games/board/zil_passriver.h"
#include "scene/small_game_result.h"

namespace qc::test {
namespace {

using River = Tzil_PassRiver;

void SetBanks(River& game, uint32_t rightMask) {
    for (int32_t i = 0; i < River::kPeople; ++i) {
        const bool right = (rightMask >> i) & 1u;
        game.People[static_cast<size_t>(i)].OnRight = right ? 1 : 0;
        game.People[static_cast<size_t>(i)].OnLeft = right ? 0 : 1;
    }
}

struct Crossing {
    std::vector<int32_t> people;
};

// The shortest list of crossings that takes everyone across without breaking a rule, found
// breadth first over (who is on the right bank, where the raft is).
std::vector<Crossing> SolveRiver(River& probe) {
    struct Node {
        uint32_t mask;
        uint8_t side;
    };
    auto key = [](uint32_t mask, uint8_t side) { return mask * 2 + side; };
    std::map<uint32_t, std::pair<uint32_t, std::vector<int32_t>>> from;  // key -> previous key, crossing
    std::deque<Node> queue{{0, 0}};
    from[key(0, 0)] = {~0u, {}};
    auto legal = [&probe](uint32_t mask) {
        SetBanks(probe, mask);
        probe.BrokenRule = 0;
        return probe.CheckRules() == 0;
    };
    while (!queue.empty()) {
        const Node n = queue.front();
        queue.pop_front();
        if (n.mask == 0xFF) break;
        for (int32_t a = 0; a < River::kPeople; ++a)
            for (int32_t b = a; b < River::kPeople; ++b) {
                if (((n.mask >> a) & 1u) != n.side || ((n.mask >> b) & 1u) != n.side) continue;
                auto rows = [](int32_t p) { return p == River::kHero || p == River::kMaster || p == River::kMistress; };
                if (!rows(a) && !rows(b)) continue;
                const uint32_t next = n.mask ^ (1u << a) ^ (a == b ? 0u : 1u << b);
                const uint8_t side = n.side ? 0 : 1;
                if (from.count(key(next, side)) || !legal(next)) continue;
                from[key(next, side)] = {key(n.mask, n.side), a == b ? std::vector<int32_t>{a} : std::vector<int32_t>{a, b}};
                queue.push_back({next, side});
            }
    }
    std::vector<Crossing> path;
    for (uint32_t k = key(0xFF, 1); from.count(k) && from[k].first != ~0u; k = from[k].first)
        path.insert(path.begin(), Crossing{from[k].second});
    return path;
}

class RiverTest : public PuzzleGameTest {
protected:
    // A point inside person i that lies on nobody else and off the go button.
    void ClickPerson(const River& game, int32_t i) {
        const TRect r = game.People[static_cast<size_t>(i)].Hit;
        for (int32_t y = r.Top + 50; y < r.Bottom; y += 5)
            for (int32_t x = r.Left + 25; x < r.Right; x += 5) {
                bool alone = !PuzzlePointInTest(River::kGoButton, x, y);
                for (int32_t j = 0; j < River::kPeople && alone; ++j)
                    alone = j == i || !PuzzlePointInTest(game.People[static_cast<size_t>(j)].Hit, x, y);
                if (alone) return Click(x, y);
            }
        ADD_FAILURE() << "no free point on person " << i;
    }
    static bool PuzzlePointInTest(const TRect& r, int32_t x, int32_t y) {
        return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    }
    void Go() { Click(450, 450); }
    void Cross(River& game, const std::vector<int32_t>& people) {
        for (int32_t p : people) ClickPerson(game, p);
        Go();
        for (int i = 0; i < 500 && game.Moving; ++i) Frames(1);
        EXPECT_FALSE(game.Moving);
    }
    River& Begin() {
        auto& game = Start<River>(31);
        Frames(1);
        Click(450, 450);  // the first click only starts the game
        EXPECT_TRUE(game.Started);
        EXPECT_FALSE(game.Moving);
        EXPECT_FALSE(game.NobodyCanRow);
        return game;
    }
};

TEST_F(RiverTest, TheRulesJudgeTheBanks) {
    auto& game = Begin();
    struct Case {
        uint32_t right;
        int32_t rule;
    };
    const Case cases[] = {
        {0x00, 0},
        {1u << 1, 0},                  // the bandit alone, the hero on the other bank
        {(1u << 1) | (1u << 3), 1},    // somebody with the bandit, the hero away
        {1u << 0, 1},                  // the hero leaves the bandit with the others
        {(1u << 0) | (1u << 1), 0},
        {1u << 5, 2},                  // the master alone with the male disciples
        {1u << 2, 3},                  // the mistress alone with the female disciples
        {(1u << 2) | (1u << 6), 2},    // the master takes a male disciple: rule 2 is tested first
        {(1u << 2) | (1u << 5) | (1u << 6) | (1u << 3), 0},
    };
    for (const Case& c : cases) {
        SetBanks(game, c.right);
        game.BrokenRule = 0;
        EXPECT_EQ(game.CheckRules(), c.rule == 0 ? 0 : 1) << std::hex << c.right;
        EXPECT_EQ(game.BrokenRule, c.rule) << std::hex << c.right;
    }
}

TEST_F(RiverTest, NonRowersCannotLeaveAndAFullRaftTakesNobodyMore) {
    auto& game = Begin();
    ClickPerson(game, 1);
    ClickPerson(game, 3);
    ASSERT_TRUE(game.RaftFull());
    Go();
    EXPECT_TRUE(game.NobodyCanRow);
    Frames(5);
    EXPECT_FALSE(game.Moving);
    EXPECT_TRUE(game.NobodyCanRow);  // the warning stays
    ClickPerson(game, 4);
    EXPECT_FALSE(game.People[4].OnRaft);
    ClickPerson(game, 3);  // steps off to his home
    EXPECT_FALSE(game.People[3].OnRaft);
    EXPECT_EQ(game.People[3].X, River::kLeftHomes[3].X);
    ClickPerson(game, 0);
    Go();
    EXPECT_FALSE(game.NobodyCanRow);
    EXPECT_TRUE(game.Moving);
    EXPECT_EQ(game.Side, 1);
}

TEST_F(RiverTest, EachRuleBrokenByACrossingFailsAndLeavesThreeSecondsLater) {
    for (auto [rower, rule] : {std::pair{River::kHero, 1}, std::pair{River::kMistress, 2}, std::pair{River::kMaster, 3}}) {
        auto& game = Begin();
        SmallGameResult() = 1;
        ClickPerson(game, rower);
        Go();
        Frames(3);  // judged at the raft's first step, its passenger already on the far bank
        EXPECT_TRUE(game.Moving);
        ASSERT_TRUE(game.Failed) << rule;
        EXPECT_EQ(game.BrokenRule, rule);
        EXPECT_EQ(SmallGameResult(), 0);
        const uint32_t before = game.People[0].OnRight;
        Go();  // nothing more after a failure
        EXPECT_EQ(game.People[0].OnRight, before);
        Frames(1, 2900);
        EXPECT_TRUE(Running());
        Frames(1, 200);
        EXPECT_FALSE(Running()) << rule;
        EXPECT_EQ(Sent(), PuzzleLeaveBytes());
    }
}

TEST_F(RiverTest, ASearchedSolutionPlayedAsClicksSucceedsAndLeavesSixSecondsLater) {
    River probe;
    const std::vector<Crossing> solution = SolveRiver(probe);
    ASSERT_FALSE(solution.empty());
    auto& game = StartByEvent<River>(31);
    Frames(1);
    Click(450, 450);
    for (size_t c = 0; c < solution.size(); ++c) {
        Cross(game, solution[c].people);
        ASSERT_FALSE(game.Failed) << "crossing " << c;
        if (c + 1 < solution.size())
            for (int32_t p : solution[c].people) ClickPerson(game, p);
    }
    EXPECT_EQ(game.AllAcross(), 1);
    EXPECT_EQ(SmallGameResult(), 1);
    Frames(1);
    EXPECT_TRUE(Sent().empty());
    Frames(299);  // 6 s of the success text
    EXPECT_FALSE(Running());
    EXPECT_EQ(SmallGameResult(), 1);
    std::vector<ByteString> expected = PuzzleLeaveBytes();
    expected.push_back(B({138, 19}));
    EXPECT_EQ(Sent(), expected);
    EXPECT_TRUE(scene.Effects.empty());
}

}  // namespace
}  // namespace qc::test
