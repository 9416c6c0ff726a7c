// The field-number lottery's entry (TVy_LotteryHandle): three fields of 0 to 31 and a
// purchase of 300 money. A map-event service opens it; the draw is the server's.
#pragma once

#include <array>
#include <cstdint>

#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "ui/qo_label.h"

namespace qc {

class TVy_LotteryHandle : public Tqo_Form {
public:
    TVy_LotteryHandle();
    ~TVy_LotteryHandle() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Made when none exists, registered, shown modal with field 1 focused.
    static void ShowEntry();
    static void Close();
    void ConfirmClick();

    std::array<Tqo_Editor*, 3> Fields{};
    Tqo_Button* ConfirmButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_Label* Prompt = nullptr;
    std::array<int32_t, 3> Numbers{};
};

TVy_LotteryHandle*& LotteryHandle();

}  // namespace qc
