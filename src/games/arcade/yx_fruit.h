// CFruit: the falling-fruit game of mini-game kinds 12 and 54. Fruit and bombs fall; the
// player clicks where the catcher should walk. A fruit caught scores 1, a bomb costs 5
// (never below 0). The game ends as the 60th fruit is released.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "scene/small_game_result.h"

namespace qc {

struct TFruitSlot {
    int32_t state = -1, kind = 0, x = 0, y = 0;  // state 1 falling, -1 free
};

// The catcher.
struct Role {
    int32_t x = 400, y = 405, state = 1, facing = 0, walkFrame = 0, targetX = 400, targetY = 405, effect = -1,
            effectFrame = -1;
};

class CFruit final : public SmallGame, public SmallGameResultSource {
public:
    CFruit();

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    // The end of kind 54 judges the score the object keeps.
    int32_t FruitScore() const override { return score; }

    void Fall();
    // Returns true when the 60th fruit was released and the end was asked for (the
    // object is then freed).
    bool Release();
    void Walk();
    void CatchTest();
    std::string ScoreText() const;

    // The step clocks are shared by every game of this kind for the program's life and
    // start at 0, so each step runs at once on a new game's first Run.
    static uint32_t fallStamp, releaseStamp, walkStamp, effectStamp;

    std::array<TFruitSlot, 20> slots{};
    int32_t fruitCount = 0, score = 0, splashX = 0, splashY = 0;
    Role catcher;

private:
    Tqo_PlainPic field_;
    Tqo_Mem8bit sheet_;
};

}  // namespace qc
