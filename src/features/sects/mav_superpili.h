// TMav_SuperPiLi: the storage bag "百纳袋" beside the ordinary bags, holding up to 100
// item entries. Kind 1 stores items from the bags, kind 2 takes stored items out; the
// player moves items from the left grid to the right one and one message carries them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_Grid;
class Tqo_Button;
struct TGridEntry;

// Items the storage bag refuses (kinds 4, 8, 12 and item 40943, but 58404-58406 always go).
bool IsUnstorableItem(uint16_t itemId);

class TMav_SuperPiLi : public Tqo_Form {
public:
    explicit TMav_SuperPiLi(uint8_t kind);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // The stored entries, 5 bytes each, back to back.
    void FillStoredItems(const ByteString& entries);
    // Right-clicks on an item of a grid (the current tab's place).
    void ChooseItem(uint16_t code, uint16_t amount, uint8_t flags, int32_t place);
    void ReturnItem(uint16_t code, uint16_t amount, uint8_t flags, int32_t place);
    // The right grid's accept test for a dragged item.
    bool AcceptsDragged(uint16_t code);
    void Confirm();
    void Cancel();
    void CloseWindow();

    // Non-empty entries of the right grid / every place of its list.
    int32_t ChosenCount() const;
    int32_t ChosenPlaces() const;

    uint8_t Kind = 1;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    TMav_Grid* LeftGrid = nullptr;
    TMav_Grid* RightGrid = nullptr;
    std::vector<ByteString> StoredKeys;
    int32_t Remaining = 0;
    // The own character's carried weight when the window opened.
    int32_t CarriedWeight = 0;

private:
    bool OverWeightWith(uint16_t code) const;
    void UpdateRemaining(int32_t base);
};

TMav_SuperPiLi*& StorageBagWindow();
// Creates the window of `kind`, registers it and fills it with the stored entries.
void OpenStorageBagWindow(uint8_t kind, const ByteString& entries);

}  // namespace qc
