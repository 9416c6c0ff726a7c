// TRud_DrinkWine: the drinking contest of mini-game kinds 1 and 62. Holding the left
// button pours wine into the cup, releasing it drinks; each drink raises the drinker's
// gauge by a quarter of the height poured, and the first full gauge decides (a tie is a
// loss). Pouring past the brim spills and leaves 24 pixels. The computer opponent pours
// to a random level and drinks by itself. Kind 62 is the contest version and sends its
// result itself.
#pragma once

#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

class TRud_DrinkWine final : public SmallGame {
public:
    static constexpr int32_t kOppCupBottom = 290, kCupBottom = 53, kGaugeEmpty = 228;

    explicit TRud_DrinkWine(int32_t kind = 1);

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    // The drawing step in which the drinks advance (phases 1 and 2); `work` may be null
    // when only the rules are to run.
    void DrawActors(Tqo_PlainPic* work);

    // A pour level of the opponent, 241 to 263.
    static uint16_t NewTarget();

    struct Side {
        int32_t cupTop = 0;
        int8_t pourStep = 0, pourTicks = 0;
        uint32_t pourTimer = 0;
        bool drinking = false;
        uint16_t frame = 0;
        uint32_t frameTimer = 0;
        bool pourSoundPending = false;
        int32_t gaugeTop = kGaugeEmpty;
        int16_t fullLevel = 7;
        bool Full() const { return gaugeTop == fullLevel; }
        void PourTick(uint32_t now);
    };

    int32_t kind = 1;
    uint8_t phase = 0;
    uint32_t phaseTime = 0;
    Side opp, own;
    uint16_t oppTarget = 0;
    uint16_t brim = 0;
    uint16_t spillFrame = 0;
    uint32_t spillTimer = 0;
    bool buttonHeld = false;
    bool releasePending = false;

private:
    void Sheet(Tqo_PlainPic* work, const Tqo_Mem8bit& pic, const TRect& r, int32_t x, int32_t y) const;
    void Resting(Tqo_PlainPic* work) const;

    Tqo_PlainPic background_;
    Tqo_Mem8bit oppSheet_, ownSheet_, gaugeSheet_;
};

}  // namespace qc
