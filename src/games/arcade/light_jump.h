// The light-foot jump of mini-game kind 4: logs and rocks rise slowly from the bottom of
// the field while sliding sideways; the figure stands on them, walks towards the pointer
// and jumps with the mouse buttons. Spikes hang along the top. Surviving 60 seconds wins;
// losing all life or leaving the field at the top or the bottom loses. TFlyStone holds
// the stones and the countdown, TPlayerJump the figure; the host runs them as one game.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "games/arcade/mav_number.h"

namespace qc {

struct TStone {
    int32_t x = 0, y = 0, startX = 0, startY = 0, left = 0, right = 0, target = 0;
    int32_t kind = 1;
    uint16_t frame = 1;
    uint32_t slideTime = 0, riseTime = 0, frameTimer = 0;
};

class TPlayerJump;

class TFlyStone {
public:
    // The stone kinds to draw from, one digit each.
    static constexpr const char* kKinds = "121131411311311141141211141121";
    struct KindInfo {
        int32_t width, height, stand;
    };
    static KindInfo Kind(int32_t kind);

    TFlyStone();
    void Run(TPlayerJump& player);
    void Draw(Tqo_PlainPic* work, TPlayerJump& player);
    void Respawn(size_t i);

    std::array<TStone, 6> stones;
    // The measures of the stone kind last looked at (the figure's contact test sets them).
    int32_t stoneWidth = 168, stoneHeight = 34;
    int32_t active = 1;
    int32_t seconds = 60;
    uint32_t spawnTimer = 0, secondTimer = 0;
    bool collapse = false;
    uint32_t collapseTime = 0;

    Tqo_PlainPic background;

private:
    void Place(TStone& s, int32_t targetDraw);

    Tqo_Mem8bit trunk_, rock1_, rock2_, spikes_;
    TMav_Number number_;
    friend class TPlayerJump;
};

class TPlayerJump {
public:
    explicit TPlayerJump(const TFlyStone& stones);
    // One step with the pointer's game-area x; true when the game ended (objects gone).
    bool Run(int32_t px, TFlyStone& stones);
    void Draw(Tqo_PlainPic* work, const TFlyStone& stones);
    // The 37 x 3 life bar above the figure: red for the life left, pale for the rest.
    void DrawLifeBar(Tqo_PlainPic& work) const;

    int32_t x = 0, y = 0, startX = 0, startY = 0;
    uint32_t moveTime = 0;
    int32_t dx = 0;
    int32_t life = 37;
    uint32_t lifeTimer = 0;
    uint16_t fallSpeed = 7;
    uint16_t walkFrame = 1, standFrame = 1;
    uint32_t frameTimer = 0;
    bool airborne = false, over = false, resultPending = true;
    bool walkingRight = false, walkingLeft = false;
    bool jumpLeft = false, jumpRight = false;
    uint32_t endTimer = 0;

private:
    void Restart(uint32_t now);
    Tqo_Mem8bit sheet_;
};

class TLightJump final : public SmallGame {
public:
    TLightJump();
    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void DrawOverScene(Tqo_PlainPic& screen) override;
    // Left down asks for a jump to the left, right down for one to the right.
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    TFlyStone stones;
    TPlayerJump player;
};

}  // namespace qc
