// The inventory window (Tqo_ItemForm) with its slot elements: twenty bag slots under four
// tabs (Tqo_ItemImage), eight equipment places (Tqo_EquipImage) and the seven places of
// the waist pack (TMav_PocketImage). The window keeps no item state: every element finds
// what it shows in the own character at each paint, and every change of the inventory is
// an operation of the own character (drops, equipping, uses). The window also holds the
// study checks of manuals and the answers of the item-use questions.
//
// The item tooltip (Tqo_ItemInfoForm) lives in qo_iteminfoform.h.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "windows/qo_iteminfoform.h"

namespace qc {

class Tqo_ScrollBar;
class Tqo_TabButton;
class Tqo_CloseButton;
class Tqo_ItemForm;

// One bag entry as a slot reads it.
struct SlotItem {
    uint16_t ItemId = 0;
    uint16_t ValueWord = 0;
    uint8_t ItemByte = 0;
    uint8_t State = 0;
};

// The tooltip rule of the three slot classes: set on entry, shown once after a rest of
// more than 400 ms.
struct HoverState {
    bool Hover = false;
    uint32_t Start = 0;
    void Enter();
    void Leave();
    // True once when the rest has lasted more than 400 ms (the flag is then cleared).
    bool Due();
};

class Tqo_ItemImage : public Tqo_Image {
public:
    explicit Tqo_ItemImage(Tqo_GrBasic* parent) : Tqo_Image(parent) {}

    void Paint() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void DblClick() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override { UseItem(shift, x, y); }

    // The bag entry this slot shows (all zero without an owner window).
    SlotItem GetSlotItem() const;
    // The item-use frame of a right press (item_use_frame.cpp).
    void UseItem(uint32_t shift, int32_t x, int32_t y);
    Tqo_ItemForm* Owner() const;
    // The bag and the entry index this slot shows.
    int Bag() const;
    int Index() const;

    HoverState Hovering;
    uint16_t ShownItemId = 0;
    bool Pressed = false;
};

class Tqo_EquipImage : public Tqo_Image {
public:
    explicit Tqo_EquipImage(Tqo_GrBasic* parent) : Tqo_Image(parent) {}
    void Paint() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void DblClick() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;
    HoverState Hovering;
};

class TMav_PocketImage : public Tqo_Image {
public:
    explicit TMav_PocketImage(Tqo_GrBasic* parent) : Tqo_Image(parent) {}
    void Paint() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void DblClick() override;
    HoverState Hovering;
};

class Tqo_ItemForm : public Tqo_Form {
public:
    Tqo_ItemForm();

    void SetVisible(bool flag) override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // The system button's opening: compacts the bags, refreshes the rows, focuses the
    // window and chooses the layout.
    void Open();
    void RefreshScrollRanges();
    void ApplyPackLayout();
    // Layout 1 with the waist pack's places ("Nfrm004"), or layout 2 without ("frm004").
    void SetPackLayout(bool pack);
    void ArrangeEquipSlots(int kind);
    void UpdateSpecialBagFlag();
    void TabClick();
    void ScrollChange();
    void SelectSlotItem(int32_t slot);
    uint8_t GetBusyState(int kind);
    bool HasGroundRoom(int32_t n);
    void SlotDragDrop(Tqo_GrBasic* source, Tqo_Element* target);
    void EquipDragDrop(Tqo_GrBasic* source, Tqo_Element* target);
    void PackDragDrop(Tqo_GrBasic* source, Tqo_Element* target);
    void CloseClick();
    // The patch-bag button: the list of the practice items (with item 58276 only).
    void PatchBagClick();

    // ---- study checks and item-use answers ----
    void StudySectManualCopy(uint16_t itemId);
    bool CheckMasterManualStudy(uint16_t artId);
    bool CheckLifetimeMemberStudy(uint16_t artId);
    bool CheckManualTraining(int trainingClass);
    // The answers of the item-use questions: nothing on cancel; on OK the bag-3 entry
    // `index` is used and the local values follow as the server will set them.
    void ConfirmUseItem(bool ok, int32_t index);
    void ConfirmStoreShaQi(bool ok, int32_t index);
    void ConfirmTakeShaQi(bool ok, int32_t index);
    void ConfirmSwapLearnPoints(bool ok, int32_t index);
    void ConfirmLearnPoints(bool ok, int32_t index, int32_t change);
    void ConfirmUsePendingEntry(bool ok, int32_t index);

    // ---- fields ----
    uint16_t SelectedItemId = 0;
    int32_t PatchBagHint = 0;
    uint8_t SelectedItemByte = 0;
    uint8_t SelectedBag = 0;
    uint8_t Layout = 2;
    uint16_t PromptItemId = 0;
    uint16_t PromptValueWord = 0;
    int32_t TabRowTop = 139;
    int32_t MaxCount = 0;
    uint8_t CarriesItem62803 = 0;
    // The learn-point waiver of the OK/cancel window (set and cleared by the item use).
    bool LearnPointWaiver = false;
    // The bag-3 entry that a confirmation of the command panel uses.
    int32_t PendingEntryIndex = 0;
    Tqo_ScrollBar* ScrollBar = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;
    Tqo_Button* SortButton = nullptr;
    std::array<int32_t, 4> FirstRow{};
    std::array<int32_t, 4> LastRow{};
    std::array<Tqo_TabButton*, 4> Tabs{};
    std::array<Tqo_ItemImage*, 20> Slots{};
    std::array<Tqo_EquipImage*, 8> EquipPlaces{};
    std::array<TMav_PocketImage*, 7> PackPlaces{};
    Tqo_Button* PatchBagButton = nullptr;

    // The current tab (1-4) is the window's tag.
    int CurrentTab() const { return Tag; }
    // The last row of a bag of `length` entries: max(0, (length + 4) div 5 - 1).
    static int32_t LastRowOf(int32_t length);

private:
    int32_t background_ = -1;
};

Tqo_ItemForm*& ItemForm();

// The quick-action text of a double-clicked slot: the name and "#@#" cut to 67 bytes,
// the text before the count to 71, each cut on a character boundary.
ByteString QuickActionText(const ByteString& name, int32_t maxCount);

// ---- the item-use frame's checks (item_use_frame.cpp) ----
bool CheckItemUseRequirements(uint16_t itemId);
struct BundleSum {
    int64_t weight = 0, count = 0;
};
BundleSum SumItemBundle(const std::pair<uint16_t, int32_t>* pairs, size_t n);
bool IsUniformEquipment(uint16_t itemId);
// The special conditions of the special items: true lets the use go out; a refusal adds
// its note (or none where the item's own window takes over).
bool CheckSpecialItemUse(uint16_t itemId, int16_t word, uint8_t itemByte);
// The map checks of an item use: the refusal note, or empty when the map allows it.
ByteString ItemUseMapRefusal(int32_t mapId, bool quizEvent);

}  // namespace qc
