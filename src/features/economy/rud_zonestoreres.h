// The headquarters materials shop: a small modal window in which the player buys stone,
// charcoal, steel and wood for the guild headquarters in steps of 10,000 units, paid with
// the money carried. A map event opens it; the purchase goes out as one message and the
// window closes. One window exists at a time.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;

class TRud_ZoneStoreResForm : public Tqo_Form {
public:
    static constexpr int32_t kStep = 10000;

    TRud_ZoneStoreResForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Shows the window focused and modal.
    void Show();
    // Row i's amount up or down one step (never below 0), then the total again.
    void Step(int32_t row, bool more);
    // The sum of unit price x amount over the rows (an overflow raises).
    void ComputeTotal();
    void BuyClick();
    void CancelClick();

    // Stone, charcoal, steel, wood.
    std::array<int32_t, 4> Amounts{};
    int32_t Total = 0;
};

TRud_ZoneStoreResForm*& RudZoneStoreResForm();

// The purchase's records after the sub-code: (kind code, LE32 amount) for each row whose
// amount is not 0, in the window's row order.
ByteString ZoneStoreResPayload(const std::array<int32_t, 4>& amounts);

// The map event's opener of the window.
void InstallZoneStoreResOpener(ClientContext& context);

}  // namespace qc
