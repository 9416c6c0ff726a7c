// The shark training (kind 57) and the catch game (kind 58) as the scene hosts them:
// touches while jumping, the steering field, which bombs and items ever come into play,
// the scores, the one-byte results and the end 3 s after the time is up.
#include "engine/picture/plain_pic.h"
#include "games/sharks/lix_shark_game.h"
#include "games/sharks/lix_train_shark.h"
#include "games/sharks/shark_fixture.h"
#include "games/tables/lix_game_panels.h"

namespace qc::test {
namespace {

// Both games share this fixture. The catch tests use it through an alias and need only
// SharkRequests, since they build or start their own game.
class SharkTrainingTest : public SharkWiresTest {
protected:
    // Starts kind 57 through the scene, so clock steps and the ending go through the host. Use the
    // reference only while the scene still reports a running game.
    TLix_TrainShark& Started() {
        EXPECT_TRUE(scene_.StartSmallGame(57));
        // Discards whatever starting sent, so later checks see only what play itself sends.
        sent_.Drain();
        auto* game = dynamic_cast<TLix_TrainShark*>(scene_.RunningSmallGame());
        EXPECT_NE(game, nullptr);
        return *game;
    }
    // Empties the whole outbox but keeps only messages whose first byte is 0x9F. Each call
    // therefore covers just the time since the last one, and other messages drained with them are
    // gone.
    std::vector<ByteString> SharkRequests() {
        std::vector<ByteString> out;
        for (const ByteString& m : sent_.Drain())
            if (!m.empty() && static_cast<uint8_t>(m[0]) == 0x9F) out.push_back(m);
        return out;
    }
};

TEST_F(SharkTrainingTest, AJumpingSharkIsNotHitAndTheMouseSteersOnlyInsideTheField) {
    TLix_TrainShark& game = Started();
    TLix_GameUnit& bomb = *game.Bombs[30];  // never launched: it stays where it is put
    bomb.Visible = 1;
    bomb.Stopped = 1;
    bomb.X = game.Shark->X + 5;
    bomb.Y = game.Shark->Y + 15;
    game.Jump();
    ASSERT_EQ(game.Jumping, 1);
    // The bomb overlaps the shark here, so only the jump can keep this tick from counting a touch.
    game.Tick();
    EXPECT_EQ(game.Touches, 0);
    EXPECT_EQ(bomb.Visible, 1);
    // Ends the jump by hand, without moving the clock. Nothing else changes between the two ticks,
    // so the touch must come from landing.
    game.JumpAni->OnEnd();  // the jump ends with the bomb still on the shark
    game.Tick();
    EXPECT_EQ(game.Touches, 1);
    EXPECT_EQ(bomb.Visible, 0);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"误触炸弹"}));
    EXPECT_EQ(SharkRequests(), (std::vector<ByteString>{B({0x9F, 0x0A})}));
    const int32_t tx = game.Shark->TargetX, ty = game.Shark->TargetY;
    game.MouseMove(0, 50, 100);  // left of the field
    EXPECT_EQ(game.Shark->TargetX, tx);
    EXPECT_EQ(game.Shark->TargetY, ty);
    game.MouseMove(0, 400, 200);
    EXPECT_EQ(game.Shark->TargetX, 400);
    EXPECT_EQ(game.Shark->TargetY, 200);
}

TEST_F(SharkTrainingTest, ThirtySecondsLaunchOnlyTheFirstBombsAndEndWithOneResultByte) {
    TLix_TrainShark& game = Started();
    std::array<bool, TLix_TrainShark::kBombs> seen{};
    // The bound of 500 steps is 50 s of game time, so a game that never ends fails the assertion
    // below instead of hanging.
    for (int step = 0; step < 500 && !game.Over; ++step) {
        clock_.AdvanceMs(100);
        scene_.UpdateSmallGame();
        for (int i = 0; i < TLix_TrainShark::kBombs; ++i) seen[i] = seen[i] || game.Bombs[i]->Visible;
    }
    ASSERT_EQ(game.Over, 1);
    // Index 21 is bomb 22, so only bombs 1 to 21 may ever have been visible.
    for (int i = 21; i < TLix_TrainShark::kBombs; ++i) EXPECT_FALSE(seen[i]) << "bomb " << i + 1;
    EXPECT_TRUE(seen[0]);
    std::vector<ByteString> requests = SharkRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), B({0x9F, 0x0B, game.Touches}));
    // One 0x0A request per touch plus the closing 0x0B: four touches make five requests.
    EXPECT_EQ(static_cast<int>(requests.size()), game.Touches + 1);
    // The count is clamped, not cut to its low bits.
    game.Touches = 256;
    // 256 cut to a byte would be sent as 0; clamped it goes out as 0xFF.
    game.Finish();
    EXPECT_EQ(SharkRequests(), (std::vector<ByteString>{B({0x9F, 0x0B, 0xFF})}));
    // The limit is exclusive: at exactly 3000 ms the game still runs, and one more millisecond
    // ends it.
    clock_.AdvanceMs(3000);
    scene_.UpdateSmallGame();
    ASSERT_NE(scene_.RunningSmallGame(), nullptr);
    clock_.AdvanceMs(1);
    scene_.UpdateSmallGame();
    EXPECT_EQ(scene_.RunningSmallGame(), nullptr);
}

using SharkCatchTest = SharkTrainingTest;

TEST_F(SharkCatchTest, CatchesScoreAndTheResultIsOneClampedByte) {
    struct Case {
        int32_t score;
        uint8_t kind;
        int32_t after;
    };
    // Kind 4 takes 10 away but stops at 0, so 7 gives 0 and 12 gives 2. Kinds 1, 2 and 3 add 1, 3
    // and 5.
    for (const Case& c : {Case{7, 4, 0}, Case{12, 4, 2}, Case{9, 4, 0}, Case{10, 4, 0}, Case{0, 1, 1}, Case{10, 2, 13},
                          Case{10, 3, 15}})
        EXPECT_EQ(TLix_SharkGame::ScoreAfter(c.score, c.kind), c.after) << c.score << "+" << int(c.kind);
    struct End {
        int32_t score;
        uint8_t won, sent;
    };
    // 30 is the lowest winning score. The win is judged on the full score, and only the sent byte
    // is limited to 255.
    for (const End& e : {End{30, 1, 30}, End{29, 0, 29}, End{256, 1, 255}}) {
        TLix_SharkGame game;
        game.Score = e.score;
        game.Finish();
        EXPECT_EQ(game.Won, e.won) << e.score;
        EXPECT_EQ(SharkRequests(), (std::vector<ByteString>{B({0x9F, 0x0F, e.sent})})) << e.score;
    }
    // A meat in the catcher's mouth is caught in the drawn frame.
    TLix_SharkGame game;
    TLix_GameUnit& meat = *game.Items[29];
    meat.Place(game.Catcher->X + 30, game.Catcher->Y + 25, 40, 40, 0, TLix_GameUnit::kFall);
    // The tag is the item's kind: 3 scores 5 and is also the last byte of the catch request.
    meat.Tag = 3;
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    // No tick runs here, so painting alone must detect the catch, hide the item, score it and send
    // the request.
    game.Paint(work);
    EXPECT_EQ(meat.Visible, 0);
    EXPECT_EQ(game.Score, 5);
    EXPECT_EQ(SharkRequests(), (std::vector<ByteString>{B({0x9F, 0x0E, 3})}));
}

TEST_F(SharkCatchTest, MoreItemsComeIntoPlayAsTimeRunsOutAndTheHostEndsTheGame) {
    EXPECT_TRUE(scene_.StartSmallGame(58));
    auto* game = dynamic_cast<TLix_SharkGame*>(scene_.RunningSmallGame());
    ASSERT_NE(game, nullptr);
    game->MouseMove(0, 50, 400);  // outside the field
    // The ignored move leaves the target at 373.
    EXPECT_EQ(game->Catcher->TargetX, 315 + 58);
    std::array<int, 3> highest{};  // the highest item in play while t > 40, > 20, later
    for (int step = 0; step < 900 && !game->Over; ++step) {
        clock_.AdvanceMs(100);
        scene_.UpdateSmallGame();
        const int32_t t = game->Countdown->Value;
        for (int i = 0; i < TLix_SharkGame::kItems; ++i)
            if (game->Items[i]->Visible) {
                // The countdown is read after the update, so exactly 40 counts in the second span
                // and exactly 20 in the last.
                int& h = highest[t > 40 ? 0 : t > 20 ? 1 : 2];
                h = std::max(h, i + 1);
            }
    }
    ASSERT_EQ(game->Over, 1);
    EXPECT_LE(highest[0], 3);
    EXPECT_LE(highest[1], 4);
    EXPECT_LE(highest[2], 5);
    // The upper limits would also hold if no item ever appeared; this one proves that a fourth
    // really came into play.
    EXPECT_GE(highest[2], 4);
    clock_.AdvanceMs(3001);
    scene_.UpdateSmallGame();
    EXPECT_EQ(scene_.RunningSmallGame(), nullptr);
}

}  // namespace
}  // namespace qc::test
