// The prize-group choice (TUvo_Laba_Select2, "请挑选各组物品"): before playing the slot
// machine the player picks one item of group A, three of group B and five of group C.
// The confirmation tells the server the nine items and spreads them over the slot
// machine's 22 places in a random order (A once, B twice, C three times each).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "games/casino/casino_common.h"
#include "ui/qo_form.h"

namespace qc {

class TUvo_Laba_Select2 : public Tqo_Form {
public:
    struct Group {
        std::vector<uint16_t> Ids;
        std::vector<ByteString> Options;
        std::vector<uint8_t> Chosen;
        CasinoScroll Scroll;
    };
    static constexpr int32_t kQuota[3] = {1, 3, 5};

    TUvo_Laba_Select2();
    ~TUvo_Laba_Select2() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Makes and registers the window when none exists, fills the lists and opens it modal.
    static void ShowChoices();
    void Confirm();
    static void Close();
    // The rectangle of shown row `row` of group 0 to 2 (screen coordinates).
    platform::Rect RowRect(std::size_t group, int32_t row) const;

    std::array<Group, 3> Groups;
};

TUvo_Laba_Select2*& LabaSelect2();

}  // namespace qc
