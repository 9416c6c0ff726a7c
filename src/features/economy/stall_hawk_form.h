// The own stall's hawking-lines window (b TB_SetHawkString, k TK_SetHawkString, one class
// with the variant as a field): five one-line editors over the own character's five lines;
// OK sends each changed line and stores it, unchanged lines are not sent.
#pragma once

#include <array>
#include <cstdint>

#include "features/economy/stall_ctrl.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;
class TStallInOutItemForm;

class TSetHawkStringForm : public Tqo_Form {
public:
    explicit TSetHawkStringForm(StallVariant variant);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open(TStallInOutItemForm* ownStall);
    void OkClick();

    StallVariant Variant;
    std::array<Tqo_Editor*, 5> Editors{};
    TStallInOutItemForm* OwnStall = nullptr;
};

TSetHawkStringForm*& SetHawkStringForm(StallVariant variant);

void OpenStallHawkLines(StallVariant variant, TStallInOutItemForm* ownStall);
// Closes at the end of the tick (its own buttons close it from their handlers).
void CloseStallHawkLines(StallVariant variant);

}  // namespace qc
