// TBird: the bird-grabbing game of mini-game kinds 5, 25 and 64. Birds fly about the
// field in waves; the player presses on a bird to grab it, drags it to the blinking cage
// and releases it there, which opens another cage. Catching every bird within 60 seconds
// wins. Kind 64 is the contest version and sends its own result.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "games/arcade/mav_number.h"

namespace qc {

struct TBirdRecord {
    int32_t x = 0, y = 0, startX = 0, startY = 0, targetX = 0, targetY = 0, dx = 0, dy = 0;
    bool caged = false, held = false;
    uint8_t direction = 3;  // 1 right, 2 left, 3 straight
    uint32_t moveTime = 0;
};

class TBird final : public SmallGame {
public:
    // The cages' boxes in game-area coordinates, cages 1 to 4.
    static constexpr std::array<TRect, 4> kCages = {
        TRect{35, 35, 145, 151}, TRect{490, 35, 600, 151}, TRect{35, 345, 145, 461}, TRect{490, 345, 600, 461}};

    // `variant` 1-5 sets the speed and the sound period; `birds` is the length of the
    // bird list (9, 18, 27 or 36 for kind 5, 15 for kinds 25 and 64).
    TBird(int32_t kind, int32_t variant, int32_t birds);

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    bool CheckGrab(int32_t x, int32_t y);
    bool CheckDrop();
    // The bird count of kind 5 by the level of martial art 2503.
    static int32_t BirdsOfArt();
    // The rules of a drawn frame (the seconds, the outcome, the wings); `work` may be null.
    void Step(Tqo_PlainPic* work);

    int32_t kind = 5;
    int32_t speedFactor = 8;
    uint16_t soundPeriod = 7;
    int32_t birdCount = 9;
    int32_t inPlay = 3;
    int32_t remaining = 9;
    int32_t seconds = 63;
    uint16_t openCage = 1;
    uint8_t wingFrame = 1, cageFrame = 1;
    int32_t pressX = 0, pressY = 0, releaseX = 0, releaseY = 0;
    bool grabbedThisFrame = false;
    bool resultPending = true;
    uint32_t wingTimer = 0, secondTimer = 0, cageTimer = 0, endTimer = 0;
    std::vector<TBirdRecord> birds;

private:
    void NewTarget(TBirdRecord& b, uint32_t now);
    void Fly(TBirdRecord& b, uint32_t now);
    void DrawCages(Tqo_PlainPic& work, uint32_t now);
    void LargeText(Tqo_PlainPic* work, int32_t x, int32_t y, uint16_t colour, uint16_t second, const ByteString& text) const;

    Tqo_PlainPic background_;
    Tqo_Mem8bit birdSheet_, cageSheet_;
    TMav_Number number_;
};

}  // namespace qc
