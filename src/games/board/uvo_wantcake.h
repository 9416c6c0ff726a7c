// TUVO_WantCake: find the cake (mini-game kind 22). Twenty-four cakes flicker on a field;
// after a 5-second introduction the player has five tries and 100 seconds to click the
// cell that hides the token. The result goes to the map event that started the game; the
// game ends 3 s after it is decided.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/uvo_time.h"

namespace qc {

class TUVO_WantCake final : public SmallGame {
public:
    static constexpr int32_t kTotalSeconds = 105;
    static constexpr int64_t kIntroMs = 5000, kTokenMs = 3000, kOverlayMs = 400, kEndDelayMs = 3000;

    TUVO_WantCake();

    void Draw(Tqo_PlainPic& work, int32_t, int32_t) override { Run(work); }
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    void Run(Tqo_PlainPic& work);
    // The cell 1 to 24 under (x, y), numbered column by column; 0 outside every cell.
    static int32_t CellAt(int32_t x, int32_t y);

    int32_t Flicker = 1;
    uint8_t TriesLeft = 5;
    uint8_t State = 0;  // 0 playing, 2 over
    uint32_t StartTime = 0;
    bool Intro = true, TokenShown = true, ClicksAccepted = false, Clicked = false, MissOverlay = false;
    bool Found = false, EndingText = false;

private:
    void RunIntro(Tqo_PlainPic& work, uint32_t now);
    void Load();

    UVOTime overlay_, intro_, token_, endDelay_;
    Tqo_PlainPic background_;
    std::array<Tqo_Mem8bit, 6> cakes_;
    Tqo_Mem8bit open_, miss_, start_, tokenPic_;
};

}  // namespace qc
