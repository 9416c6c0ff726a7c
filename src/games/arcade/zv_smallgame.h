// The needle game of mini-game kinds 9 (carving: bees fly over the board) and 19
// (acupuncture: a snake, a centipede and a spider crawl over it). The player grips the
// golden needle and drags its point along the painted groove; touching the six
// checkpoints in any order wins, within five minutes and five tries. Leaving the groove or
// pricking a creature costs a try and puts the needle back on the last checkpoint reached.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "scene/small_game_result.h"

namespace qc {

// The needle: its point is its position (the picture's top-left corner); the grip is the
// 8 x 8 box around the needle's middle.
class Tzv_Needle {
public:
    Tzv_Needle();
    void SetPosition(int32_t px, int32_t py);
    void Draw(Tqo_PlainPic& work) const;
    bool InGrip(int32_t px, int32_t py) const { return px >= gripL && px < gripR && py >= gripT && py < gripB; }

    int32_t x = 0, y = 0;
    int32_t gripL = 0, gripT = 0, gripR = 0, gripB = 0;

private:
    Tqo_Mem8bit picture_;
};

// A creature of the acupuncture board: kind 1 snake, 2 centipede (long bodies of seven
// segments), 3 spider (one compact body). Its sheet holds 4 frames across by 8 headings.
class Tzv_Insect {
public:
    explicit Tzv_Insect(uint8_t kind);
    void SetPosition(int32_t px, int32_t py);
    bool HitTest(int32_t px, int32_t py) const;
    void Draw(Tqo_PlainPic* work);

    uint8_t kind = 1, shape = 0, heading = 0, frame = 1;
    int32_t x = 0, y = 0;
    uint32_t frameTimer = 0;
    uint16_t framePeriod = 300;
    bool shown = false;
    int32_t sheetW = 0, sheetH = 0;  // the sheet's size, as loaded
    std::array<TRect, 7> segments{};
    TRect body{};

private:
    Tqo_Mem8bit sheet_;
};

class Tzv_CarveBee final : public SmallGame, public SmallGameResultSource, public SmallGamePointerHost {
public:
    Tzv_CarveBee();
    ~Tzv_CarveBee() override;

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void KeyDown(uint16_t& key, uint32_t shift) override;

    // Won (1) only in state 88.
    std::optional<int32_t> HostResult() const override { return state == 88 ? 1 : 0; }
    void RequestPoint(int32_t mouseX, int32_t mouseY) override {
        requestX = mouseX + gripOffsetX;
        requestY = mouseY + gripOffsetY;
    }
    bool OverGrip(int32_t mouseX, int32_t mouseY) const override { return needle.InGrip(mouseX, mouseY); }
    // Kind 19 switches a running needle game to the creatures.
    bool ReuseForKind(int32_t kind) override;

    // The frame's consequences (outcome, tries, restarts, sounds, movers); `work` may be
    // null. Drawing and rules share one pass, as the frame does them in one order.
    void Step(Tqo_PlainPic* work);
    void Restart();

    uint8_t mode = 0;  // 0 bees, 1 creatures
    uint8_t state = 0;
    uint8_t tries = 5;
    bool dragging = false;
    int32_t requestX = 0, requestY = 250, gripOffsetX = 0, gripOffsetY = 0;
    std::array<uint8_t, 6> touched{};
    bool hit = false;
    ByteString hitText;
    uint32_t playEnd = 0, secondsLeft = 300;
    bool ending = false;
    uint32_t endTime = 0;
    uint32_t missFrames = 0;
    int32_t soundRequests = 0;
    std::array<int32_t, 3> counters{};
    std::array<int32_t, 3> moverX{}, moverY{-20, -5, 70};
    std::array<TRect, 3> beeHit{};
    int32_t offset1 = 0, offset2 = 0, offset3 = 0;
    uint8_t side1 = 0, side2 = 0;
    uint8_t wingFrame = 0;
    uint32_t wingTimer = 0;
    uint16_t wingPeriod = 80;
    uint8_t figureFrame = 0;
    uint32_t figureTimer = 0;
    uint16_t figurePeriod = 150;
    int32_t figureX = 655, figureY = 355;
    int32_t beeW = 0, beeH = 0;  // the bee sheet's size, as loaded
    Tzv_Needle needle;
    std::array<Tzv_Insect, 3> insects{Tzv_Insect(1), Tzv_Insect(2), Tzv_Insect(3)};

private:
    void DrawPanel(Tqo_PlainPic* work, bool missTexts);
    void ExitMove(Tqo_PlainPic* work, int32_t step);
    void BeginEnding();
    void DrawBee(Tqo_PlainPic* work, int32_t x, int32_t y, int32_t heading, int32_t phase) const;
    void MoveBees(Tqo_PlainPic* work);
    void MoveInsects(Tqo_PlainPic* work);
    void Text(Tqo_PlainPic* work, int32_t x, int32_t y, const ByteString& text) const;

    Tqo_PlainPic background_;
    Tqo_Mem8bit figure_, bees_, lostFigure_, word_, pricked_, offPath_;
};

}  // namespace qc
