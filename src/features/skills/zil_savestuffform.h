// The twin deposit windows: Tzil_SaveStuffForm stores items of the own bags into the
// rented safe box for the fee the server names (and serves a hired porter, who carries up
// to three kinds of items to the bank or the safe box); Tuvo_SaveStuffForm stores them into
// a carried storage box without a fee. Both show bags 1 to 4 as tabs of 20 cells: a left
// click stores one entry, a right click a typed number of one item. The server does the
// storing; the windows pick the item, ask the player and send the request.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "windows/vy_bagtabs.h"
#include "windows/vy_itemcell.h"

namespace qc {

class ClientContext;
struct TRoleItem;

class SaveStuffFormBase : public TVy_BagTabsForm {
public:
    // One distinct item byte among the counted entries of an item, and how many of them.
    struct Group {
        uint16_t ItemId = 0;
        uint16_t Variant = 0;
        uint8_t ItemByte = 0;
        int32_t Count = 0;
    };
    static constexpr std::size_t kGroupsMax = 5000;

    explicit SaveStuffFormBase(bool storageBox);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Focused and modal; the porter mode is stored (only the safe-box window reads it).
    void Open(uint8_t porterMode);
    // Counts the entries of `itemId` in bag `tab` into the groups; the number counted.
    int32_t CountItem(uint16_t itemId, int32_t tab);
    // The share of a typed amount each group stores, in group order, no group more than
    // it holds.
    std::vector<Group> Shares(int32_t amount) const;

    virtual void LeftClick(int32_t index) = 0;
    virtual void RightClick(int32_t index) = 0;
    virtual void AmountTyped(bool ok, int32_t number) = 0;
    virtual void Confirm(bool ok, int32_t amount) = 0;
    virtual void Close() = 0;

    uint16_t PendingItemId = 0;
    uint16_t PendingVariant = 0;
    uint8_t PendingItemByte = 0;
    int32_t PendingCount = 0;
    uint8_t LowestItemByte = 200;
    uint8_t PorterMode = 0;
    std::vector<Group> Groups;

protected:
    // The clicked cell's bag entry; null when it holds no item or a quick slot holds it.
    const TRoleItem* ClickedEntry(int32_t index) const;
    // A left click's pick: the clicked entry becomes the pending item unless the entry is
    // empty or held, the item mall refuses an activated item, or a store refusal applies.
    bool PickEntry(int32_t index);
    // The refusals every store passes, each with its note; true when refused.
    static bool RefuseStore(uint16_t itemId);
    // Becomes the modal window again (after the number prompt).
    void ModalAgain();
};

class Tzil_SaveStuffForm final : public SaveStuffFormBase {
public:
    Tzil_SaveStuffForm() : SaveStuffFormBase(false) {}
    void LeftClick(int32_t index) override;
    void RightClick(int32_t index) override;
    void AmountTyped(bool ok, int32_t number) override;
    void Confirm(bool ok, int32_t amount) override;
    void Close() override;
    // The server's fee per piece for the pending item (the question or prompt follows).
    void FeeAnswer(uint16_t itemId, uint32_t fee);

    int32_t Fee = 0;
    ByteString ItemName;

private:
    bool PorterRun() const;
    void SendStore(uint16_t itemId, uint16_t variant, uint8_t itemByte, int32_t number) const;
};

class Tuvo_SaveStuffForm final : public SaveStuffFormBase {
public:
    Tuvo_SaveStuffForm() : SaveStuffFormBase(true) {}
    void LeftClick(int32_t index) override;
    void RightClick(int32_t index) override;
    void AmountTyped(bool ok, int32_t number) override;
    void Confirm(bool ok, int32_t amount) override;
    void Close() override;

    uint8_t BoxIndex = 0;

private:
    void SendStore(uint16_t itemId, uint16_t variant, uint8_t itemByte, int32_t number) const;
};

// The cells of the two windows: a left click stores one entry, a right click counts the
// item for a typed number.
class Tzil_ItemImageForStrongBox : public TVy_BagItemCell {
public:
    Tzil_ItemImageForStrongBox(SaveStuffFormBase* form, int32_t column, int32_t row);
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

private:
    SaveStuffFormBase* form_;
};

class Tuvo_ItemImageForStrongBox final : public Tzil_ItemImageForStrongBox {
public:
    using Tzil_ItemImageForStrongBox::Tzil_ItemImageForStrongBox;
};

Tzil_SaveStuffForm*& SaveStuffForm();
Tuvo_SaveStuffForm*& StorageBoxStuffForm();
// 1 while the pending request is for the one entry a left click picked (both windows).
uint8_t& SaveStuffSingleEntry();

// Create when missing, then open.
void OpenSaveStuffForm(uint8_t porterMode);
void OpenStorageBoxStuffForm(uint8_t boxIndex);
// Lets a move to a porter-free map dismiss the hired porter.
void InstallPorterLink(ClientContext& context);

}  // namespace qc
