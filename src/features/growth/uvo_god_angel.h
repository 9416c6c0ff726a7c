// The guardian-spirit windows: TUvo_God_Angel shows the spirit of the selected guardian
// slot (figure, name, level, six effects, experience and devotion) with its seven actions,
// and TUvo_God_Angel_Point spreads the spirit's free points over the six effects. The
// server keeps the spirits: the windows read the slot records every frame, check, ask and
// send; only the point window keeps state of its own (the allotments).
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;
class Tqo_Button;
class Tqo_CloseButton;
struct TFosterRecord;

// The selected slot's record when the slot is 1 or 2 and holds a usable spirit (kind
// 1-6), else null: every button and most of the drawing need one.
const TFosterRecord* SelectedGuardian();
// The shown value of an effect (1-6) with `points` points: "7" per point for the attack,
// "11" for the defence, tenths of a percent for the rates ("2.8%", "0%").
ByteString GuardianEffectValue(int32_t effect, int32_t points);

class TUvo_God_Angel : public Tqo_Form {
public:
    TUvo_God_Angel();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // Focuses the window and makes it modal (every frame while it is drawn).
    void Show();
    void Close();

    void OfferItem();
    void OfferFlower();
    void Follow();
    void Dismiss();
    void Possess();
    void EndPossession();
    void OpenPoints();

    Tqo_CloseButton* CloseButton = nullptr;
    std::array<Tqo_Button*, 7> Buttons{};
    uint8_t Frame = 0;          // the figure's frame, 0..6
    uint32_t LastFrameTime = 0;
};

class TUvo_God_Angel_Point : public Tqo_Form {
public:
    TUvo_God_Angel_Point();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void Show();
    void Close();
    void AddPoint(int32_t effect);
    void RemovePoint(int32_t effect);
    // Sends the allotments after a question; with none it only closes.
    void Confirm();
    void Answered(bool ok, const ByteString& message);

    std::array<uint8_t, 6> Allotments{};
    int32_t FreePoints = 0;
    Tqo_CloseButton* CloseButton = nullptr;
    Tqo_Button* OkButton = nullptr;
};

TUvo_God_Angel*& GodAngelWindow();
TUvo_God_Angel_Point*& GodAngelPointWindow();
// Creates and registers the window when there is none, then shows it.
void OpenGodAngelWindow();
void OpenGodAngelPointWindow();
// Makes the windows the item use's guardian window.
void InstallGuardianWindows(ClientContext& context);

}  // namespace qc
