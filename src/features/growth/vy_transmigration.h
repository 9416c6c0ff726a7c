// The rebirth attribute window: the server opens it with the character's seven base
// attributes and a mode (which item was used); the player moves points with the plus and
// minus buttons within the mode's limits and confirms; the server's result closes it.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

class TVyTransmigration : public Tqo_Form {
public:
    TVyTransmigration();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Show();
    // Fills the window from an opening sub-code of code 176 and its seven value bytes.
    void Fill(uint8_t subCode, const ByteString& values);
    void Close();
    void ConfirmClick();
    void ResetClick();
    void IncreaseAttribute(int32_t i);
    void DecreaseAttribute(int32_t i);
    void SetStepButtonsVisible(bool on);

    std::array<int32_t, 7> Values{};
    std::array<int32_t, 7> StartValues{};
    int32_t PointsLeft = 0;
    uint8_t RebirthMode = 0;
    Tqo_Button* ConfirmButton = nullptr;
    Tqo_Button* ResetButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    std::array<Tqo_Button*, 7> PlusButtons{};
    std::array<Tqo_Button*, 7> MinusButtons{};
};

TVyTransmigration*& TransmigrationWindow();

// Whether a step of one point up (or down) keeps attribute `value` within the allowance
// of its starting value `start`.
bool RebirthStepAllowed(int32_t start, int32_t value, bool up);

// Code 176's opening: creates, registers and shows the window, or refills the open one.
void OpenRebirthWindow(uint8_t subCode, const ByteString& values);
void CloseRebirthWindow();

}  // namespace qc
