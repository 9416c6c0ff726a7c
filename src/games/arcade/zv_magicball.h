// Tzv_MagicBall: the falling-ball puzzle of mini-game kind 20. Two wells of 8 columns by
// 15 rows side by side; the player steers the left well's falling ball with the arrow
// keys, the computer plays the right well. Groups of four or more vanish and score, larger
// groups push garbage into the other well, the balls fall faster by the minute and from
// the third minute both wells rise by a garbage row every minute. The first well whose
// top row holds a ball loses; the game ends itself 31 frames after its outcome.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "games/arcade/zv_magicball_rules.h"
#include "scene/small_game_result.h"

namespace qc {

class Tzv_MagicBall final : public SmallGame, public SmallGameResultSource, public Tzv_MagicBallRules {
public:
    static constexpr int32_t kMaxDrop = 350;
    static constexpr uint8_t kRunning = 4, kOver = 5;
    static constexpr uint8_t kNoOutcome = 255;

    // `human` is the player that the keys steer; the host passes 0 and switches the
    // computer opponent on.
    explicit Tzv_MagicBall(uint8_t human = 0);
    ~Tzv_MagicBall() override;

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void KeyDown(uint16_t& key, uint32_t shift) override;
    // The host's result: 1 (won) when GetResult is 0, else 0.
    std::optional<int32_t> HostResult() const override { return GetResult() == 0 ? 1 : 0; }

    // -1 while the game runs; 1 lost, 0 won (equal scores in a same-column end count as won).
    int32_t GetResult() const;
    // Whether a ball already lies lower than where it would land in `column`.
    bool ColumnBlocked(int32_t player, int32_t column) const;
    void SpawnBall(int32_t player);
    void LandBall(int32_t player);
    void RunOpponent();

    struct Falling {
        Tzv_Ball ball, preview;
        uint8_t column = 3;
        int32_t dropOffset = 0;
        uint8_t fallStep = 1;
        uint16_t fallPeriod = 150;
        uint32_t fallTimer = 0;
    };
    std::array<Falling, 2> falling;
    uint8_t human = 0;
    uint8_t opponent = 0;
    uint8_t gamePhase = kRunning;
    uint8_t outcome = kNoOutcome;
    uint32_t startTime = 0;
    uint32_t elapsedSeconds = 0;
    uint32_t decisionTimer = 0, dropTimer = 0;
    uint16_t decisionPeriod = 500, dropPeriod = 100;
    uint8_t target = 3;
    uint32_t riseTimer = 0;
    uint8_t endSoundAllowed = 1;
    uint16_t endFrames = 0;

private:
    void Speed(uint32_t now);
    void Rise(uint32_t now);
    void Fall(uint32_t now);
    void DrawBall(Tqo_PlainPic& work, Tzv_Ball& ball, uint32_t now);
    void DrawTexts(Tqo_PlainPic& work, uint32_t now);
    const Tqo_Mem8bit& BallPicture(uint8_t colour) const;

    Tqo_PlainPic background_;
    // The ball pictures by colour (0-10) and the four burst pictures, loaded once.
    std::array<Tqo_Mem8bit, 11> ballPics_;
    std::array<Tqo_Mem8bit, 5> boomPics_;
};

}  // namespace qc
