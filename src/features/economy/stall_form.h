// The own-stall window (b variant TB_StallInOutItemForm, k variant TK_StallInOutItemForm,
// one class with the variant as a field): the own bags on the left, the goods on the stall
// on the right as one line per kind, and a menu that opens the price list and the hawking
// lines, sets the stall up where the own character stands or packs it up. Pieces reach the
// stall side only when the server answers (UpdateOwnStallRow).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "features/economy/stall_ctrl.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;

class TStallInOutItemForm : public Tqo_Form {
public:
    explicit TStallInOutItemForm(StallVariant variant);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void FillFromGoods();
    void UpdateRow(const TStallGoods& goods, bool giveBack);
    void RefreshRowPrice(int16_t itemId, int16_t variant, const TPendingStallPrices& pending);
    int32_t IndexOfRow(int16_t itemId, int16_t variant) const;
    int32_t CountOnRow(int16_t itemId, int16_t variant) const;
    // Menu entries 0 prices, 1 hawking lines, 2 set up, 3 pack up, 5 (k) withdraw takings.
    void MenuAction(int32_t kind);
    // A left-button release on a bag cell: one piece goes on the stall.
    void PutOne(uint16_t itemId, int16_t variant, uint8_t itemByte);
    // A left click on a stall line: one piece comes back.
    void TakeOne(int32_t line);
    // Whether the own stall stands (the own avatar's stall mark; k also standing).
    bool StallStands() const;

    struct Line {
        ByteString text;
        uint16_t colour = 0;
        TStallGoods goods;
    };
    StallVariant Variant;
    std::vector<Line> Lines;  // one per goods kind, at most 50
    std::array<ByteString, 4> MenuTexts{};
    std::array<platform::Rect, 4> MenuRects{};
    int32_t LastHoveredRow = -1;
    // Pieces the bag side shows as taken away while their put is pending.
    std::vector<std::pair<uint32_t, int32_t>> Held;  // (item id << 16 | variant, pieces)
};

TStallInOutItemForm*& OwnStallFormB();
TStallInOutItemForm*& OwnStallFormK();

void OpenOwnStallWindow(StallVariant variant);
// The item use opens the own stall windows by name: "TB_StallInOutItemForm" (the b
// variant) and "TK_StallInOutItemForm" (the k variant), operation "Open".
void InstallOwnStallOpeners(ClientContext& context);

// The own stall's child windows (price list, hawking lines): made and registered on first
// use, then opened over `ownStall`; closing hands the modal state back to the own stall
// when it is the one still open, and frees the child at the end of the tick.
void RegisterStallChild(Tqo_GrBasic* child);
void EndStallChildModal(Tqo_GrBasic* child, StallVariant variant, TStallInOutItemForm* ownStall);
template <class Form>
void OpenStallChild(Form*& slot, StallVariant variant, TStallInOutItemForm* ownStall) {
    if (slot == nullptr) {
        slot = new Form(variant);
        slot->BindGlobal(slot);
        RegisterStallChild(slot);
    }
    slot->Open(ownStall);
}
template <class Form>
void CloseStallChild(Form*& slot, StallVariant variant) {
    if (slot == nullptr) return;
    EndStallChildModal(slot, variant, slot->OwnStall);
    CloseAndFreeLater(slot);
}
// Closes at the end of the tick (its own menu entries close it from their handlers).
void CloseOwnStallWindow(StallVariant variant);

// Called by the stall model on the open windows of both variants.
void UpdateOwnStallRow(const TStallGoods& goods, bool giveBack);
void RefreshOwnStallRowPrice(int16_t itemId, int16_t variant, const TPendingStallPrices& pending);

// Whether an item may go on the own stall by its id and transfer class: 58276 always,
// 58257 never, otherwise classes 1, 2, 10 and 11.
bool StallTakesItem(uint16_t itemId);
// The free-area test around (x, y) in map pixels for a stall of `variant`; the refusal
// text in `refusal` when false. Scene mode 0 tile cells of 16 pixels, mode 1 scene cells of
// 20 pixels; any other mode refuses.
bool StallAreaFree(StallVariant variant, int32_t sceneMode, int32_t mapId, int32_t x, int32_t y, ByteString& refusal);

}  // namespace qc
