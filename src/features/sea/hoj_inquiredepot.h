// THoj_InquireDepotForm: the sea headquarters' depot, listing each of the five defences
// with the number placed plus left in the depot, and the number left.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class THoj_InquireDepotForm : public Tqo_Form {
public:
    THoj_InquireDepotForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    // Counts the placed defences of a stored layout (u16 count, 9-byte elements).
    void CountPlaced(const ByteString& layout);
    // 7-byte records (id, 3 bytes, amount) until the payload is used up; the lines are
    // rebuilt from their names.
    void SetRemaining(const ByteString& payload);
    void Show();
    void Close();

    std::array<ByteString, 20> Lines;
    int32_t Page = 0;
    std::array<uint16_t, 5> Placed{}, Remaining{}, Total{};
};

THoj_InquireDepotForm*& InquireDepotForm();
// Creates and registers the window when missing, its placed counts from the layout.
void OpenInquireDepotForm(const ByteString& layout);

}  // namespace qc
