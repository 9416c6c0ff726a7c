// TVy_CatchManHandle: the catching game of mini-game kinds 14, 47, 48, 52 and 60
// (variants 0-4). Thirty figures drop one every 2 s from five columns; the player moves
// the catcher with the mouse or the arrow keys. At most 2 of the 30 uncaught wins.
// Variants 1 and 4 also send the number caught to the server. The rules run in Draw.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

struct TCatchFigure {
    uint8_t column = 1, speed = 1;
    int32_t x = 0, y = 0;
    uint8_t state = 0;  // 0 falling, 1 caught, 2 dead, 3 gone
    uint32_t frameStamp = 0, groundStamp = 0;
    int32_t frame = 0;
};

class TVy_CatchManHandle final : public SmallGame {
public:
    explicit TVy_CatchManHandle(uint8_t variant);

    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void KeyDown(uint16_t& key, uint32_t shift) override;

    // The rules of a drawn frame; `work` may be null. True when the end was asked for
    // (the object is then freed).
    bool Step(Tqo_PlainPic* work);
    void Release(uint32_t now);
    void UpdateFigure(TCatchFigure& f, uint32_t now);
    void MoveCatcher(uint32_t now);
    int32_t ClampTarget(int32_t x) const;
    bool Succeeded() const { return 30 - caught <= 2; }
    std::string CounterText() const;
    std::string ClosingText() const;

    uint8_t variant = 0, missesAllowed = 3;
    int32_t catcherW = 0, catcherH = 0, fallW = 0, fallH = 0;
    uint8_t catcherState = 1;  // 0 left, 1 standing, 2 right, 3 catching
    int32_t catcherFrame = 1, catcherX = 300, catcherY = 320, targetX = 300;
    uint32_t animStamp = 0, moveStamp = 0, releaseStamp = 0, catchStamp = 0;
    int32_t released = 0, caught = 0, missed = 0;
    bool finished = false;
    uint32_t finishTime = 0;
    std::array<TCatchFigure, 30> figures{};

private:
    void Finish(uint32_t now);

    Tqo_PlainPic background_;
    std::array<Tqo_Mem8bit, 11> catcherPics_;
    std::array<Tqo_Mem8bit, 6> figurePics_;
};

}  // namespace qc
