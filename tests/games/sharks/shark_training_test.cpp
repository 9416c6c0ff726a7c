// The shark training as the scene hosts it (kind 57): touches while jumping, the steering
// field, which bombs ever launch, the one-byte result and the end 3 s after the time is up.
#include "games/sharks/lix_train_shark.h"
#include "games/sharks/shark_fixture.h"

namespace qc::test {
namespace {

class SharkTrainingTest : public SharkWiresTest {
protected:
    TLix_TrainShark& Started() {
        EXPECT_TRUE(scene_.StartSmallGame(57));
        sent_.Drain();
        auto* game = dynamic_cast<TLix_TrainShark*>(scene_.RunningSmallGame());
        EXPECT_NE(game, nullptr);
        return *game;
    }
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
    game.Tick();
    EXPECT_EQ(game.Touches, 0);
    EXPECT_EQ(bomb.Visible, 1);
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
    for (int step = 0; step < 500 && !game.Over; ++step) {
        clock_.AdvanceMs(100);
        scene_.UpdateSmallGame();
        for (int i = 0; i < TLix_TrainShark::kBombs; ++i) seen[i] = seen[i] || game.Bombs[i]->Visible;
    }
    ASSERT_EQ(game.Over, 1);
    for (int i = 21; i < TLix_TrainShark::kBombs; ++i) EXPECT_FALSE(seen[i]) << "bomb " << i + 1;
    EXPECT_TRUE(seen[0]);
    std::vector<ByteString> requests = SharkRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), B({0x9F, 0x0B, game.Touches}));
    EXPECT_EQ(static_cast<int>(requests.size()), game.Touches + 1);
    // The count is clamped, not cut to its low bits.
    game.Touches = 256;
    game.Finish();
    EXPECT_EQ(SharkRequests(), (std::vector<ByteString>{B({0x9F, 0x0B, 0xFF})}));
    clock_.AdvanceMs(3000);
    scene_.UpdateSmallGame();
    ASSERT_NE(scene_.RunningSmallGame(), nullptr);
    clock_.AdvanceMs(1);
    scene_.UpdateSmallGame();
    EXPECT_EQ(scene_.RunningSmallGame(), nullptr);
}

}  // namespace
}  // namespace qc::test
