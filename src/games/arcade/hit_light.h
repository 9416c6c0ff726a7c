// THitLight: the acupoint memory game of mini-game kinds 2, 18 and 46. Each stage lights
// a random sequence of distinct acupoints, one a second; the player then clicks them in
// the same order. A wrong acupoint fails the game at once; a completed final stage wins.
// Kind 2 plays stages of 3 to 11 points, kind 46 of 3 to 7, kind 18 one stage whose
// length the carried items choose.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

class THitLight final : public SmallGame {
public:
    struct Point {
        int32_t x = 0, y = 0;
        uint32_t time = 0;
        uint16_t frame = 0;
    };
    // The twenty acupoints, in game-area coordinates (the top-left of the 22 x 22 light).
    static const std::array<std::pair<int32_t, int32_t>, 20> kPoints;

    THitLight(uint8_t level, uint8_t variant);

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    // The host hands the press in game-area coordinates.
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    void CheckClick();
    // The lighting and the stage changes of one drawn frame; `work` null runs the rules only.
    void Step(Tqo_PlainPic* work);
    // Whether (x, y) lies in point `i`'s box (x - 3, y - 3)-(x + 21, y + 21).
    bool InBox(int32_t i, int32_t x, int32_t y) const;
    static TRect NumberRect(int32_t row, int32_t n) { return TRect{18 * (n - 1), 18 * (row - 1), 18 * n, 18 * row}; }
    // The length of kind 18's single stage by the carried items 50657-50659.
    static uint8_t LevelOfCarriedItems();

    std::array<Point, 20> points;
    std::vector<int32_t> sequence, marked;
    uint16_t stageLength = 3;
    uint8_t finalLength = 11;
    uint8_t level = 0;
    uint16_t shown = 0, next = 0, stageResult = 0, flashFrame = 0;
    int16_t wrongX = 0, wrongY = 0;
    int32_t clickX = 0, clickY = 0;
    bool playing = false, stageOver = false, failed = false, complete = false;
    uint32_t revealTimer = 0, stageTimer = 0, flashTimer = 0, endTimer = 0;

private:
    void NewSequence();
    void Text(Tqo_PlainPic* work, int32_t x, int32_t y, uint16_t second, const char* text) const;

    Tqo_PlainPic background_;
    Tqo_Mem8bit lights_, numbers_;
};

}  // namespace qc
