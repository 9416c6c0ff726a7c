// Tuvo_InputEditForm_Money: takes money out of the own portable stall. The amount is
// checked here against the stall's money and the 6,000,000 a character may carry before
// the request goes out; each refusal keeps the prompt open with the editor focused.
#pragma once

#include "base/bytestring.h"
#include "features/economy/stall_ctrl.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;
class TStallInOutItemForm;

class Tuvo_InputEditForm_Money : public Tqo_Form {
public:
    static constexpr uint32_t kCarryLimit = 6000000;

    explicit Tuvo_InputEditForm_Money(StallVariant variant);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open(TStallInOutItemForm* ownStall);
    void FocusEditor();
    void Confirm();
    static bool IsAllDigits(const ByteString& text);

    StallVariant Variant;
    Tqo_Editor* AmountEditor = nullptr;
    TStallInOutItemForm* OwnStall = nullptr;
};

Tuvo_InputEditForm_Money*& StallMoneyForm(StallVariant variant);
void OpenStallMoneyPrompt(StallVariant variant, TStallInOutItemForm* ownStall);
// Closes at the end of the tick, handing the modal state back to the own stall.
void CloseStallMoneyPrompt(StallVariant variant);

}  // namespace qc
