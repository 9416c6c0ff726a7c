// The small OK/Cancel window of three questions: a point for a unique skill (kind 0), the
// two stance flags of the control bar, switched by clicking their lines (kind 1), and the
// slot machine's big/small double-up (kind 2). One window at most; modal while shown and
// freed when it closes.
#pragma once

#include <cstdint>
#include <functional>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

class Tuvo_OkCancelForm : public Tqo_Form {
public:
    Tuvo_OkCancelForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Stores the question and shows it focused and modal; Draw runs it again every frame.
    void Ask(uint8_t kind, uint8_t value);
    void OkClick();
    void CloseWindow();
    // The text of kind 1's line 0 or 1 as the control bar's flags stand.
    ByteString StanceLine(int32_t line) const;

    uint8_t Kind = 0;
    uint8_t Value = 0;
    uint8_t SavedReinforce = 0, SavedActive = 0;
    // Kind 2: the slot machine's input flag, cleared while the question shows (set by the
    // opener; none: nothing to switch).
    std::function<void(bool)> SlotInput;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
};

Tuvo_OkCancelForm*& OkCancelWindow();

// The control bar's two stance flags that kind 1 switches: "战斗中(增援)" and
// "行动状态(主动)" when set. They are the bar's two yes/no event bytes, which the server's
// event-bar messages set; read as clear and left alone while the bar does not exist.
struct StanceFlags {
    uint8_t Reinforce = 0, Active = 0;
};
StanceFlags ControlStanceFlags();
void SetControlStanceFlags(StanceFlags flags);

// Creates and registers the window when none exists; the existing one otherwise.
Tuvo_OkCancelForm& EnsureOkCancelWindow();
// The stance items (63026, 63027): the window keeps the control bar's two flags as they
// are now and asks kind 1.
void OpenStanceQuestion();
// The slot machine's double-up: the window, made or reused, takes the machine's input
// switch and asks kind 2 with the big/small choice.
void AskSlotDoubleUp(uint8_t choice, std::function<void(bool)> slotInput);

}  // namespace qc
