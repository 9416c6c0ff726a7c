// The item giving window (TMav_ItemForm), one class in four modes: donating building
// materials to the gang's headquarters (1), poisoning a weapon (2), storing herbs in the
// medicine chest (3) and storing items in the sect store (4). Items are taken from the
// own bags into slots (modes 1 to 3) or counted by a right click, then sent.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "windows/vy_itemcell.h"

namespace qc {

class TMav_ItemForm;
class Tqo_ScrollBar;
class Tqo_TabButton;

struct ItemFormEntry {
    uint16_t ItemId = 0;
    int16_t Variant = 0;
    uint8_t ItemByte = 0;
    uint8_t BagState = 0;
    uint8_t ShowState = 0;  // 1 available, 2 in a slot, 3 not available, 4 given away
};

class TMav_ItemImage : public TVy_ItemCell {
public:
    TMav_ItemImage(TMav_ItemForm* form, int32_t column, int32_t row, int32_t x, int32_t y);
    Shown What() const override;
    int32_t Index() const;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

private:
    TMav_ItemForm* form_;
};

class TMav_PutOnImage : public TVy_ItemCell {
public:
    TMav_PutOnImage(TMav_ItemForm* form, int32_t slot, int32_t x, int32_t y);
    Shown What() const override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;

    uint16_t ItemId = 0;
    int16_t Variant = 0;
    uint8_t Tab = 0;
    uint8_t ItemByte = 0;
    bool Filled = false;
    int32_t Slot = 0;

private:
    TMav_ItemForm* form_;
};

class TMav_ItemForm : public Tqo_Form {
public:
    static constexpr int32_t kListSize = 310;
    static constexpr int32_t kSlots = 24;
    explicit TMav_ItemForm(uint8_t mode);
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void ShowWithAmounts(const ByteString& text);
    void UpdateAmounts(const ByteString& text);
    void RebuildLists();
    void UpdateScrollRange();
    void TabClick(int32_t tab);
    // A grid cell was released (a drop on slot `DropSlot`, or a plain click).
    void TakeEntry(int32_t index);
    bool PutIntoSlot(int32_t slot, int32_t index, int32_t tab);
    void ReleaseSlot(int32_t slot);
    void MarkEntry(uint16_t itemId, int16_t variant, uint8_t newState, int32_t tab, uint8_t itemByte);
    void AddDonationValue(uint16_t itemId, int32_t count);
    void OnConfirm();
    void OnCancel();
    void RightClick(int32_t index);
    void OnDonateCount(int32_t count);
    void OnStoreHerbCount(int32_t count);
    void OnStoreSectItemCount(int32_t count);
    void CloseForm();
    // The entry of a tab's list, null past its end.
    ItemFormEntry* Entry(int32_t tab, int32_t index);
    // Whether the item may go where this mode sends it (the shared transfer rule: never
    // classes 4, 5, 8, 12; class 9 only into the own stores of modes 3 and 4).
    // Whether an item of this kind may be given: a slot refuses kinds 4, 5, 8, 9 and 12, a
    // counted (right-click) gift only 4, 5, 8 and 12.
    static bool MayGive(uint16_t itemId, bool counted);
    static bool IsDonatable(uint16_t itemId);
    static bool IsHerbItem(uint16_t itemId);
    // The material (0 wood .. 3 charcoal) and unit value of a donatable id; false for others.
    static bool DonationValue(uint16_t itemId, int32_t& material, int32_t& value);
    int32_t AvailableCount(int32_t tab) const;
    // Marks up to `count` available entries of the selected item in a tab as given away.
    int32_t MarkSelected(int32_t tab, int32_t count, bool addValues);

    int32_t DropSlot = -1;
    int32_t CurrentTab = 4;
    std::array<int32_t, 4> TabScroll{}, TabMaxScroll{};
    std::vector<Tqo_TabButton*> Tabs;
    std::vector<TMav_ItemImage*> GridCells;
    std::vector<TMav_PutOnImage*> PutOnSlots;
    std::array<std::vector<ItemFormEntry>, 4> Lists;
    std::array<int64_t, 4> Amounts{};
    uint32_t LastSendTick = 0;
    Tqo_ScrollBar* ScrollBar = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    uint8_t Mode = 1;
    uint16_t SelectedId = 0;
    int16_t SelectedVariant = 0;
    uint8_t SelectedByte = 0;
    std::array<int64_t, 4> Totals{};
    int32_t PoisonLevel = 0;  // the own basic poison art level when opened
};

TMav_ItemForm*& ItemFormWindow();
// Creates the window of a mode unless one exists (a donation window only updates its
// amounts), registers it and shows it with the amounts text.
void OpenItemForm(uint8_t mode, const ByteString& amounts);

}  // namespace qc
