// TLix_Inlay: the gem inlay and strengthening workbench. The player drags an item from the
// bag view into the item slot and a material into the material slot and presses OK; the
// window checks what it can and sends the request, the server does the work. Kind 4
// (stone strengthening) stays open and shows each result with its level marks.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_Grid;
struct TGridEntry;

// The strengthening stones a level needs, by the item's level (0 = any material).
uint16_t StrengthenStoneForLevel(int32_t level);

class TLix_Inlay final : public Tqo_Form {
public:
    // 1 attribute inlay, 2 diligence strengthening, 3 arms inlay, 4 stone strengthening.
    explicit TLix_Inlay(uint8_t kind = 1);
    ~TLix_Inlay() override;

    void Show();
    void Close();
    void Submit();
    bool AcceptItem(uint16_t id, uint16_t value);
    bool AcceptMaterial(uint16_t id);
    bool AcceptIntoBag(bool ontoEmptyCell) const { return ontoEmptyCell; }
    void ShowResult(uint8_t result, uint8_t level);
    void UpdateLevelTexts(int32_t level);
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // The slots' single entries (item id 0 = empty).
    TGridEntry& ItemEntry() const;
    TGridEntry& MaterialEntry() const;

    struct LevelLine {
        ByteString text;
        int32_t x = 0, y = 0, width = 0, height = 18;
    };

    uint8_t Kind = 1;
    int32_t MaxLevel = 0;
    int32_t MarksX = 0;
    int32_t SuitStone = -1;  // 1..100, -1 when the item has no suit-stone record
    LevelLine Current, Next;
    int32_t MarksPicture = -1;
    TMav_Grid* Bag = nullptr;
    TMav_Grid* ItemSlot = nullptr;
    TMav_Grid* MaterialSlot = nullptr;
};

TLix_Inlay*& InlayWindow();
// Closes an open inlay window, then creates, registers and shows one of `kind`.
void OpenInlay(uint8_t kind);
void CloseInlay();

}  // namespace qc
