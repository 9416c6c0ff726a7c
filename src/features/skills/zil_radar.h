// Tzil_Radar: the resource radar in the lower right of the screen. While the player
// explores for a resource area the server reports how far and in which direction it lies;
// after one sweep a blip pulses faster and redder the nearer it is, with a sound per
// pulse, and an arrow shows the direction. Two buttons claim the area (once reached) or
// give up the search. Never modal; the world objects close it when the area is found.
#pragma once

#include <cstdint>

#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

class Tzil_Radar : public Tqo_Form {
public:
    static constexpr uint8_t kSweepSteps = 12;
    static constexpr uint32_t kSweepMs = 400;
    static constexpr uint32_t kCancelWaitMs = 300000;

    Tzil_Radar();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // A kind-1 report: level, target and times, then the direction.
    void Report(uint8_t level, uint8_t direction, uint16_t target);
    void ShowDirection(uint8_t direction);
    // The two buttons: 160/2 with the target and 1 (claim) or 2 (give up).
    void Apply();
    void CancelSearch();
    void Close();

    uint8_t Level = 5;
    uint16_t Target = 0;
    uint8_t Direction = 0;
    int32_t ArrowX = 0, ArrowY = 0;
    uint8_t Sweeps = 0;
    uint8_t BlipFrame = 0;
    uint32_t StepTime = 0, SoundTime = 0, MessageTime = 0;
    Tqo_Button* ApplyButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
};

Tzil_Radar*& Radar();
// The kind-1 report: the radar is made when there is none.
void ShowRadarReport(uint8_t level, uint8_t direction, uint16_t target);

}  // namespace qc
