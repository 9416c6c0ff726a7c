// The New Year greeting card (a random one of six, closed by any click) and the
// unique-skill point window: the own portrait and walking status figure, the points of the
// five unique skills against the points left, and a plus button per skill that asks
// through the OK/Cancel window.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"
#include "ui/random_path.h"

namespace qc {

class Tqo_Button;
class Tqo_AddButton;
class Tqo_FixedLabel;

class TUvo_ReadBeatifyCard : public Tqo_Form {
public:
    TUvo_ReadBeatifyCard();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open();
    void Close();

    int32_t CardNumber = 1;  // 1..6
};

class Tuvo_ExchangePoint : public Tqo_Form {
public:
    Tuvo_ExchangePoint();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Close();
    void AddPointClick(int32_t skill);

    Tqo_Button* CloseButton = nullptr;
    Tqo_FixedLabel* NameLabel = nullptr;
    std::array<Tqo_AddButton*, 5> PlusButtons{};
    Tqo_RandomPath Walker;
};

TUvo_ReadBeatifyCard*& BeatifyCardWindow();
Tuvo_ExchangePoint*& ExchangePointWindow();

// The portrait group and number of the unique-skill window: merchants' base figures give
// group 4, every other figure group 1 with the portrait number byte (128 and above count
// as byte - 127).
struct PortraitChoice {
    int32_t group, number;
};
PortraitChoice ExchangePortrait(int32_t baseFigure, uint8_t portraitByte);

// The greeting card item: a card window when none is open (false: one was open).
bool OpenBeatifyCard();
// The map-event effect: creates the window when none exists and registers it.
void OpenExchangePoint();

}  // namespace qc
