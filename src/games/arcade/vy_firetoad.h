// TVy_FireToadHandle: the fire-toad maze of mini-game kind 15. The arrow keys steer a
// figure through a field of fire to the toad; space or the held left button squats under
// the two bats. Three frames on fire, a bat's touch while standing, or 120 seconds fail;
// reaching the toad succeeds. The rules run in Draw.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

struct TToadBat {
    int32_t x = 0, y = 0, frame = 0, direction = 0;
    TRect hit;
    uint32_t frameStamp = 0, directionStamp = 0;
};

class TVy_FireToadHandle final : public SmallGame {
public:
    TVy_FireToadHandle();
    ~TVy_FireToadHandle() override;

    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void KeyDown(uint16_t& key, uint32_t shift) override;
    void KeyUp(uint16_t& key, uint32_t shift) override;

    // The rules of a drawn frame; `work` may be null. True when the end was asked for
    // (the object is then freed).
    bool Step(Tqo_PlainPic* work);
    void MoveBat(TToadBat& b, uint32_t now);
    // Whether the foot point (x, y) lies inside a fire cell less its outer pixel ring.
    static bool FootOnFire(int32_t x, int32_t y);

    int32_t x = 145, y = 440;
    uint8_t direction = 1, posture = 0;
    int32_t walkFrame = 1;
    uint8_t state = 0;  // 0 waiting, 1 walking, 2 decided
    bool success = false;
    int32_t fireCount = 0;
    std::array<TToadBat, 2> bats{};
    uint32_t startMs = 0;  // the system clock's milliseconds
    uint32_t bgStamp = 0, toadStamp = 0, walkStamp = 0, fallStamp = 0, decidedAt = 0;
    int32_t bgIndex = 0, toadFrame = 0;
    bool decidedTaken = false;
    // The remaining seconds, shared by every game of this kind for the program's life.
    static int32_t remainingSeconds;

private:
    void Decide(bool won, uint32_t now);

    std::array<Tqo_PlainPic, 3> backgrounds_;
    std::array<Tqo_Mem8bit, 4> toad_;
    Tqo_Mem8bit walk_, squat_, fall_, bat_;
};

}  // namespace qc
