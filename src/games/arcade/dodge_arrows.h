// The dodge-the-arrows game of mini-game kind 3: seven archers walk about the upper left
// of the field and keep shooting arrows diagonally down and to the right; the player's
// figure follows the pointer inside the lower right part. One arrow that reaches the
// figure loses; surviving the countdown from 62 seconds wins. TPlayer is the figure,
// TEnemyFight the background, the archers, their arrows and the countdown; the host runs
// and draws them as one game.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "games/arcade/mav_number.h"

namespace qc {

struct TArcher {
    int32_t targetX = 0, targetY = 0, dx = 0, dy = 0, x = 0, y = 0, startX = 0, startY = 0;
    uint16_t shotStep = 0;
    bool shooting = false;
    uint8_t shotFrame = 0;
    uint32_t moveStart = 0, arrowStart = 0, shotTimer = 0;
    int32_t arrowX = 0, arrowY = 0, arrowStartX = 0, arrowStartY = 0;
    bool arrowDone = false;
    int32_t group = 0;
};

// The straight-line step: the start coordinate moved along (dx, dy) by e x s x 0.007
// pixels, each axis truncated toward zero.
void StraightStep(int32_t startX, int32_t startY, int32_t dx, int32_t dy, uint32_t elapsed, int32_t speed,
                  int32_t& x, int32_t& y);

class TPlayer {
public:
    TPlayer();
    void Run(int32_t x, int32_t y, int32_t seconds);
    // Draws the figure and tests the arrows; `work` may be null.
    void Draw(Tqo_PlainPic* work, const std::vector<TArcher>& archers, int32_t seconds,
              const Tqo_PlainPic& background);
    void CheckHit(const std::vector<TArcher>& archers);

    int32_t x = 0, y = 0, prevX = 0, prevY = 0, dx = 0, dy = 0;
    int32_t speed = 50;
    uint32_t stepTime = 0;
    uint16_t walkFrame = 1, fallFrame = 0;
    uint32_t walkTimer = 0, fallTimer = 0, endTimer = 0;
    bool hit = false, soundPending = true;

private:
    Tqo_Mem8bit sheet_;
};

class TEnemyFight {
public:
    // The 55 archer places (game-area top-left of the 108 x 108 frame); archers 1-3 walk
    // on 0-19, archers 4-6 on 20-40, archer 7 on 41-54.
    static const std::array<std::pair<int32_t, int32_t>, 55> kPlaces;

    TEnemyFight();
    // The archers' walk and their arrows; true when the game ended (the objects are gone).
    bool Run(const TPlayer& player);
    void RunArrows();
    void Draw(Tqo_PlainPic* work, const TPlayer& player);

    std::vector<TArcher> archers;
    int32_t seconds = 62;
    uint32_t secondTimer = 0;
    uint16_t walkFrame = 1;
    uint32_t walkTimer = 0;
    std::vector<int32_t> drawOrder;
    bool arrowsStarted = false;
    uint32_t arrowTimer = 0;
    Tqo_PlainPic background;

private:
    int32_t PlaceIn(int32_t group);
    void NewTarget(TArcher& a, int32_t oldX, int32_t oldY);

    Tqo_Mem8bit sheet_;
    TMav_Number number_;
};

class TDodgeArrows final : public SmallGame {
public:
    TDodgeArrows();
    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;

    TPlayer player;
    TEnemyFight enemy;
};

}  // namespace qc
