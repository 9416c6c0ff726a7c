// The lotto exchange (TUvo_Lotto2, "乐透兑换选单"): after a win the player picks one
// reward per prize tier; the confirmation sends the prize-claim window's claim with the
// chosen options.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "games/casino/casino_common.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class TUvo_Lotto2 : public Tqo_Form {
public:
    struct Group {
        std::vector<ByteString> Options;
        std::vector<uint8_t> Chosen;
        // First shown row, up and down buttons and thumb.
        CasinoScroll Scroll;
    };

    TUvo_Lotto2();
    ~TUvo_Lotto2() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Makes and registers the window when none exists, refills the option lists from the
    // lotto amounts (the choices made stay) and opens it modal.
    static void ShowChoices();
    void Confirm();
    static void Close();
    // The rectangle of row `row` of group 0 to 3 (screen coordinates).
    platform::Rect RowRect(std::size_t group, int32_t row) const;

    std::array<Group, 4> Groups;
    Tqo_Button* ConfirmButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
};

TUvo_Lotto2*& Lotto2();
// The four amounts of the last 151/42 (Tqo_ControlForm.LottoAmounts).
std::array<int32_t, 4>& LottoAmounts();

}  // namespace qc
