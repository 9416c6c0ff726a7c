// The online slot machine (TXq_Online_Laba): a ring of 22 item prizes that the server
// sends with the window, a spin button and a leave area. The server names the prize; the
// light runs along the ring and stops on it. After the first spin the player may spin
// once more.
#pragma once

#include <cstdint>

#include "base/payload_reader.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class TXq_Online_Laba : public Tqo_Form {
public:
    TXq_Online_Laba();
    ~TXq_Online_Laba() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open();
    static void Close();
    void SpinClick();
    // 50/112: the prize entries (the first 22 used) over the places in a random order;
    // makes the window when none exists.
    static void ShowPrizes(PayloadReader& r);
    // 50/113: the light's target is the first place holding this prize.
    static void BeginSpin(uint8_t kind, uint16_t id, uint8_t count);
    void ShowPlaceItemInfo(int32_t place);
    void RunTimers(uint32_t now);

    Tqo_Button* SpinButton = nullptr;
    uint8_t LitPlace = 1;
    int32_t FramePicture = -1, LeavePicture = -1, LeaveActivePicture = -1;
    uint8_t State = 0;  // 0 idle, 1 spinning, 2 result
    bool HoverInfo = false;
    uint8_t Target = 0;
    uint8_t Spins = 0;
    uint32_t StepStamp = 0, StartStamp = 0;
    int16_t LastTooltipPlace = -1;
};

TXq_Online_Laba*& OnlineLaba();
// The top-left corner of the 36x36 cell of place 1 to 22 (screen coordinates).
TPoint OnlineLabaCell(int32_t place);

}  // namespace qc
