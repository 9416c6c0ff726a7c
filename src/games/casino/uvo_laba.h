// The slot machine (TUvo_Laba): a ring of 22 prize places around a spin button, two
// double-up boxes and a collect area. The server names the prize; the light runs along
// the ring, slowing down, until it stops on the first place holding that prize. A
// double-up blinks between the boxes and then doubles the multiplier or drops it to 0.
// The prizes are the own character's slot-machine table, read when the window is made.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

// The slot machine's picture name of a prize item ("Lab1", "Lab58181", the fixed names of
// some ids, else "Lab" and the id).
ByteString LabaPlacePicture(uint16_t id);
// The name of a prize item as the windows show it; `underMouse` names ids 2 to 4 and
// 58181 by their fixed texts as well.
ByteString LabaPrizeName(uint16_t id, bool underMouse);
// The top-left corner of the 60x60 cell of place 1 to 22 (screen coordinates).
TPoint LabaPlaceCell(int32_t place);

class TUvo_Laba : public Tqo_Form {
public:
    TUvo_Laba();
    ~TUvo_Laba() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open();
    static void Close();
    // Spins in the idle state; in the result state, with something left to bet, asks the
    // big/small double-up on the chosen box.
    void SpinClick();
    void BeginSpin(uint16_t itemId);
    void BeginDoubleUp(uint8_t outcome);
    // The light and blink timers of one frame.
    void RunTimers(uint32_t now);

    Tqo_Button* SpinButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    uint8_t LitPlace = 1;
    uint8_t ChosenSide = 0;
    uint8_t BlinkSide = 1;
    int32_t FramePicture = -1;
    int32_t MarkerPicture = -1;
    std::array<int32_t, 26> Pictures{};
    std::array<uint16_t, 22> Prizes{};
    uint8_t State = 0;
    uint8_t Target = 0;
    uint8_t Outcome = 0;
    uint8_t Multiplier = 1;
    uint32_t StepStamp = 0;
    uint32_t StartStamp = 0;
    // Off while the double-up question shows: the machine then neither takes clicks nor
    // takes the focus back.
    bool InputOn = true;
};

TUvo_Laba*& Laba();

}  // namespace qc
