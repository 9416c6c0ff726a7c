// CBee: the bee-netting game of mini-game kind 13. Bees fly about the meadow; a press on
// a bee nets it, a release over the open hive delivers it (+1). One minute. The net's
// state is the screen cursor: 19 ready, 20 empty swing, 21 a bee in the net.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

struct TBeeSlot {
    int32_t state = -1, x = 0, y = 0, direction = 1, wingFrame = 0, targetX = 0, targetY = 0;
};

class CBee final : public SmallGame {
public:
    static constexpr int32_t kNetReady = 19, kNetEmpty = 20, kNetFull = 21;
    static constexpr int32_t kHiveX[3] = {210, 400, 600}, kHiveY = 86;

    CBee();
    ~CBee() override;

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    void MoveBees();
    void ReleaseBee();
    void SetNet(int32_t cursor);

    // The step clocks and the seconds are shared by every game of this kind for the
    // program's life; the clocks start at 0, so each step runs on a new game's first Run.
    static uint32_t hiveStamp, moveStamp, secondStamp;
    static int32_t remainingSeconds;

    std::array<TBeeSlot, 5> bees{};
    int32_t openHive = 0, hiveFrame = 0, score = 0, net = kNetReady;

private:
    void CheckBee(TBeeSlot& b);
    static void RandomPoint(int32_t& x, int32_t& y);

    Tqo_PlainPic meadow_;
    Tqo_Mem8bit sheet_;
};

}  // namespace qc
