// Tzv_PetTradeForm: the window both sides of a pet trade see. The pet owner gives the
// active pet; the buyer offers money and items. The server runs the trade: the window
// mirrors the table as the server reports it (183/27-31) and sends the player's moves
// (151/22-24). While they lie on the table, the buyer's items are out of the bags.
// Tzv_ItemSelectForm: the buyer's item choice for the table (four bag pages beside 24
// chosen places); confirming sends all 24 places in one 151/23.
// Both are single instances created on first use and kept.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "features/pets/zv_petitemimage.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_FixedLabel;
class Tqo_ScrollBar;
class Tqo_ScrollButton;
class Tqo_TabButton;

// One entry of the trade table (item id 0: empty).
struct PetTradeEntry {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    int32_t Value = 0;
    uint8_t State = 0;
};

// The traded pet as the opening message gives it.
struct PetTradePet {
    uint32_t Kind = 0;
    uint8_t Tameness = 0;
    uint32_t Growth = 0;
    uint8_t Satiety = 0, Fatigue = 0, Learning = 0, Strength = 0, Stamina = 0, Speed = 0;
    uint8_t Mood = 0, Health = 0, GrowthPoints = 0;
};

class Tzv_ItemSelectForm;

class Tzv_PetTradeForm : public Tqo_Form, public PetCellOwner {
public:
    static constexpr int32_t kListPlaces = 350, kVisibleRows = 6;

    Tzv_PetTradeForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Reset();
    // Every trade begins here: role 1 the pet owner, 2 the buyer.
    void Open(uint8_t role);
    void SetPetData(const PetTradePet& pet, const ByteString& buyerName, const ByteString& ownerName);
    // The table as the server reports it. False when the entry was not taken (a full list)
    // or not found.
    bool AddEntry(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    bool RemoveEntry(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    void SetMoney(uint32_t amount);
    void ReturnOfferedItems();
    void Settle();
    void Cancel();
    void Close();
    void OfferOwnPet();
    void TakeBackItem(int32_t index);
    // State report (183/31): the window's part and the note.
    void ApplyState(uint8_t state, int32_t characterId);

    // The buttons.
    void PressMoney();
    void PressAddItems();
    void PressConfirm();
    void PressSecondAction();
    void PressClose();
    void PageBack();
    void PageForward();
    void ListUp();
    void ListDown();

    // The bag entry of the item chosen for the table (state 21) goes back to normal; its
    // index, or -1 when none matches.
    static int32_t ReleaseBagEntry(uint16_t itemId, uint16_t variant, uint8_t itemByte);

    PetCellEntry CellEntry(const Tzv_PetItemImage& cell) override;
    void CellRightPressed(const Tzv_PetItemImage& cell, int32_t index) override;
    bool OfferLocked() override { return OfferUnlocked == 0; }
    int32_t TopRow(const Tzv_PetItemImage&) override { return ListTop; }

    int32_t ListTop = 0, RowCount = kVisibleRows, VisibleRows = kVisibleRows;
    uint8_t Page = 1, PageCount = 3;
    int32_t Sprite = 0;
    uint16_t FramePeriod = 150;
    uint32_t LastFrameTime = 0;
    uint8_t Frame = 0, Direction = 5;
    ByteString OwnerName, BuyerName;
    uint8_t OwnRole = 2;
    uint32_t Money = 0;
    uint8_t PartnerConfirmed = 0;
    // Both lists stay compact: entries [0, count) hold items, the rest are empty.
    std::array<PetTradeEntry, kListPlaces> Items{}, Pets{};
    int32_t ItemCount = 0, PetCount = 0;
    PetTradePet Pet;
    uint8_t MoodState = 0, HealthState = 0;
    uint8_t TradePending = 1;
    uint8_t OfferUnlocked = 1;

private:
    void UpdateRows();
    void PlacePageThumb();
    void PlaceListThumb();
    void PageThumbMoved();
    void ListThumbMoved();
    bool BuyerMayOffer();
    Tqo_FixedLabel* MoneyLabel = nullptr;
    Tqo_ScrollButton* PageThumb = nullptr;
    Tqo_ScrollButton* ListThumb = nullptr;
};

Tzv_PetTradeForm*& Zv_PetTradeForm();

class Tzv_ItemSelectForm : public Tqo_Form, public PetCellOwner {
public:
    static constexpr int32_t kColumns = 4, kRows = 6, kPlaces = kColumns * kRows;

    Tzv_ItemSelectForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open(int32_t mode);
    void ClearChosen();
    void UpdateBagRows();
    void SelectTab(int32_t tab);
    void Close();
    void ReleaseChosen();
    // Bag 1-4, entry index; false when refused or the places are full.
    bool ChooseBagEntry(int32_t bag, int32_t index);
    // The chosen place at column, row goes back to its bag entry.
    void ReleasePlace(int32_t column, int32_t row);
    void Confirm();
    void CancelAndClose();

    PetCellEntry CellEntry(const Tzv_PetItemImage& cell) override;

    std::array<int32_t, 4> BagTop{}, BagMax{};
    // [row][column]
    std::array<std::array<PetTradeEntry, kColumns>, kRows> Chosen{};
    int32_t ChosenCount = 0;

private:
    void Dropped(const Tzv_PetItemImage& cell);
    Tqo_ScrollBar* Bar = nullptr;
    std::array<Tqo_TabButton*, 4> Tabs{};
};

Tzv_ItemSelectForm*& Zv_ItemSelectForm();

// The server's trade messages (183/27-31) as the handlers pass them on.
void PetTradeOpened(int32_t ownerId, int32_t buyerId, const PetTradePet& pet);
void PetTradeTable(uint8_t action, uint16_t itemId, uint16_t variant, uint8_t itemByte);
void PetTradeMoneySet(uint32_t amount);
// Settles and closes the window when there is one.
void PetTradeSettled();
// Reads and clears the trade-pending flag (false without a window).
bool TakePetTradePending();

}  // namespace qc
