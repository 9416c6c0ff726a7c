// TRud_Hos: the clinic game of mini-game kind 16. Four patients lose health; angels come
// down to take them. The right button switches between the needle (chases angels away,
// kills a patient it touches) and the medicine jar (+30 health). Surviving 60 seconds
// with a patient alive wins.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

struct TRudPatient {
    int32_t kind = 0, health = 200, frame = 0;
    uint32_t timer = 0;
    int32_t x = 0, y = 0;
};

struct TRudAngel {
    int32_t target = 0, x = 0, y = -200, frame = 0, state = 2;
};

class TRud_Hos final : public SmallGame {
public:
    TRud_Hos();

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    // Decides the outcome on the first call; true once it has asked the host for the end
    // (the object is then freed).
    bool FinishGame();
    // The width of patient i's picture (the click box grows with it).
    int32_t PatientWidth(int32_t i) const;

    int32_t level = 1, tool = 1, cursorFrame = 0;
    uint32_t startStamp = 0, lastFrameStamp = 0, endStamp = 0;
    bool over = false, lost = false;
    std::array<TRudPatient, 4> patients{};
    std::array<TRudAngel, 20> angels{};
    int32_t activeAngels = 0;

private:
    Tqo_PlainPic background_;
    std::array<Tqo_Mem8bit, 3> patientPics_, skeletons_;
    Tqo_Mem8bit angel_, jar_, needle_, ghost_, lifeBar_, upDown_, leftRight_;
};

}  // namespace qc
