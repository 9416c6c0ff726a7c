// TPoison: the poison-board game of mini-game kinds 7 and 49. Waves of one to four of five
// poisonous creatures run between hiding places; the player grabs one, carries it and
// drops it into the jar, which scores only the wanted kind (creature i scores i + 1).
// After 60 seconds the points are the result, and 3 s later the game ends itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "games/arcade/mav_number.h"
#include "scene/small_game_result.h"

namespace qc {

struct TPoisonCreature {
    int32_t x = 0, y = 0, drawY = 0, startX = 0, startY = 0;
    int16_t halfW = 46, halfH = 30;
    int16_t speed = 40;
    uint8_t number = 1;
    bool outOfPlay = true, facingLeft = false, facingRight = false;
    uint8_t currentPlace = 1, nextPlace = 1;
    int32_t targetX = 0, targetY = 0;
    uint32_t runStamp = 0, pauseStamp = 0;
    bool caught = false, paused = false, grabbed = false, rising = true, falling = false;
};

class TPoison final : public SmallGame, public SmallGameResultSource {
public:
    // `kind` 7 or 49: only kind 7's result is held against the guarded copy (the host
    // gives kind 49 a fixed result for a game master).
    explicit TPoison(int32_t kind);

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    bool HoldsResult(int32_t result) const override;

    // The rules of a drawn frame (countdown, walking frame, wave change, time up); `work`
    // may be null.
    void Step(Tqo_PlainPic* work, int32_t mx, int32_t my);
    void StartWave();
    void PickWantedKind();
    void PickNextPlace(TPoisonCreature& c);
    void StandAt(TPoisonCreature& c, int32_t place);
    void MoveCreature(int32_t i);
    bool InWave(int32_t i) const { return waveList.find(static_cast<char>('0' + i)) != std::string::npos; }

    static constexpr int32_t kSpeeds[5] = {40, 38, 40, 42, 44};
    static constexpr int32_t kBodyW[5] = {55, 54, 34, 57, 58}, kBodyH[5] = {35, 31, 29, 24, 19};
    static constexpr int32_t kBodyX[5] = {6, 17, 24, 17, 13}, kBodyY[5] = {6, 16, 19, 21, 24};

    int32_t kind = 7;
    std::array<TPoisonCreature, 5> creatures{};
    uint8_t waveSize = 0, waveDone = 0, wantedKind = 0;
    std::string waveList;
    uint16_t points = 0;
    int32_t secondsLeft = 60;
    uint32_t countdownStamp = 0, timeUpStamp = 0, animStamp = 0, hopFrameStamp = 0, jarStamp = 0, cursorStamp = 0;
    uint16_t animFrame = 1, jarFrame = 0, cursorState = 1, cursorFrame = 0, heldIndex = 7, hopSpeed = 40;
    int32_t pressX = 0, pressY = 0, releaseX = 0, releaseY = 0;
    bool pressed = false, holding = false, grabbedThisFrame = false;

private:
    void TryGrab(int32_t i);
    void TryDropInJar(int32_t i);
    void DrawCreature(Tqo_PlainPic& work, int32_t i) const;
    void DrawCursor(Tqo_PlainPic& work, int32_t mx, int32_t my, uint32_t now);

    // The guarded copy of the points: the points mixed with a key drawn at the start.
    uint32_t guardKey_ = 0, guarded_ = 0;
    Tqo_PlainPic background_;
    Tqo_Mem8bit creatureSheet_, scenery_, jar_, cursorSheet_, upDown_, leftRight_;
    TMav_Number number_;
};

}  // namespace qc
