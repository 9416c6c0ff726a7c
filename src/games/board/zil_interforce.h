// Tzil_InterForce: the inner force game (mini-game kind 29). Six fighters carry a circle of
// inner force that drains over time; a click on a fighter refills it by one step. Keeping
// all six standing for 60 seconds wins; a fighter whose circle runs out loses. The result
// goes to the map event; the game leaves 6 s after either end.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/stopwatch.h"

namespace qc {

class Tzil_InterForce final : public SmallGame {
public:
    static constexpr int32_t kFighters = 6, kDownLevel = 15;
    static constexpr uint32_t kPlayMs = 60000, kEndShownMs = 6000;
    struct Fighter {
        int32_t X = 0, Y = 0;
        TRect Hit{};
        // 0 is a full circle; above 15 the fighter is down. Kept wider than the byte the
        // circle needs, so a long frame's many drain steps cannot wrap it.
        int32_t Level = 0;
    };

    Tzil_InterForce();

    void Draw(Tqo_PlainPic& work, int32_t, int32_t) override { DrawGame(work); }
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    void DrawGame(Tqo_PlainPic& work);
    void Drain();

    std::array<Fighter, kFighters> Fighters{};
    bool Started = false, Succeeded = false, Failed = false;
    uint32_t FailTick = 0, StartTick = 0, LastDrain = 0;
    int32_t FallX = 15, FallY = 10;

private:
    void Load();
    TvyTime successTimer_;
    Tqo_PlainPic background_;
    std::array<Tqo_Mem8bit, kFighters> standing_, falling_;
    Tqo_Mem8bit circles_, player_, round_;
};

}  // namespace qc
