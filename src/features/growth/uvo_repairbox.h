// The repair box: a paged list of the carried items a box (or pack) of one repair class
// can mend, with their durability rate and condition; the player ticks up to the box's
// uses left and sends one repair request.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

struct RepairEntry {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t Durability = 0;
    ByteString Name;
    ByteString RateText;
    int32_t Rate = 0;
    bool Selected = false;
};

// The condition word and its colour for durability d of maximum m.
struct RepairCondition {
    const char* word;
    uint16_t colour;
};
RepairCondition RepairConditionOf(int32_t d, int32_t m);
// The durability rate in percent; a maximum of 0 counts as whole (100).
int32_t RepairRate(int32_t d, int32_t m);

class Tuvo_RepairBox : public Tqo_Form {
public:
    Tuvo_RepairBox();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void SetBox(uint16_t boxId, uint8_t usesLeft);
    void CollectItems();
    void FillRows();
    void PageUp();
    void PageDown();
    void RepairClick();
    void Close();
    // Ticks or unticks row r (1..10) of the page, with the refusals of a tick.
    void ClickRow(int32_t r);

    uint16_t BoxId = 0;
    uint8_t UsesLeft = 0;
    int32_t RepairClass = 0;
    std::vector<RepairEntry> Entries;
    int32_t Page = 1;
    int32_t PageCount = 1;
    int32_t SelectedCount = 0;
    std::array<const RepairEntry*, 10> Rows{};
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* PageUpButton = nullptr;
    Tqo_Button* PageDownButton = nullptr;
    Tqo_Button* RepairButton = nullptr;
};

Tuvo_RepairBox*& RepairBoxWindow();

// The item use of a box or pack: a window when none is shown (packs have one use).
void OpenRepairBox(uint16_t boxId, uint8_t itemByte);

}  // namespace qc
