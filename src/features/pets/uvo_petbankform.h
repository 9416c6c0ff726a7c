// Tuvo_PetBankForm: the pet backpack window. The own bags 1-4 stand beside the active
// pet's 100 item places; dragging an item from one side moves it to the other at once and
// records the move, the OK button sends all moves (151/29 then 151/28) and cancel or close
// undoes them in the bags. Its money icon opens Tuvo_InputEditForm, the prompt that moves
// money between the player and the pet (151/31, 151/32). One instance per opening.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "features/pets/companion_state.h"
#include "features/pets/zv_petitemimage.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;
class Tqo_ScrollBar;
class Tqo_TabButton;

class Tuvo_PetBankForm : public Tqo_Form, public PetCellOwner {
public:
    static constexpr int kPages = 4, kRows = 25, kShownRows = 6;
    static constexpr uint16_t kBackpack = 58205;

    Tuvo_PetBankForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Empties the pending lists, copies the pet's places, chooses put in, focuses the
    // window and makes it modal.
    void Reset();
    void SelectTab(int32_t tab);
    // Moves entry `slot` of bag `bag` (1-4) onto the pet; false (after its note, if any)
    // when refused.
    bool PutItem(int32_t bag, int32_t slot);
    // Takes the item of pet place [page][row] back into the bags; false when refused.
    bool TakeItem(int32_t page, int32_t row);
    void Confirm();
    void CancelAndClose();
    // The pet's weight limit while this window is open: its own places decide whether the
    // backpack raises it.
    int32_t PetWeightLimit() const;
    bool HoldsBackpack() const;
    void OpenMoneyPrompt();

    PetCellEntry CellEntry(const Tzv_PetItemImage& cell) override;

    std::array<std::array<PetBagPlace, kRows>, kPages> Places{};
    int32_t UsedPlaces = 0, PetLoad = 0, PlayerLoad = 0;
    std::vector<PetBagPlace> Deposits, Withdrawals;
    int32_t Tab = 1;
    std::array<int32_t, 4> TabRow{}, TabMax{};
    int32_t PetRow = 0;
    // The money prompt's direction.
    bool TakeOut = false, PutIn = true;
    // The pet preview.
    int32_t Sprite = 0;
    uint8_t Frame = 0, Direction = 5;
    uint32_t LastFrameTime = 0;

private:
    void Dropped(const Tzv_PetItemImage& cell);
    void AddToPet(const PetBagPlace& item);
    // Drops each withdrawal together with the first deposit of the same item.
    void CancelPairs();
    void Close();
    Tqo_ScrollBar* BagBar = nullptr;
    Tqo_ScrollBar* PetBar = nullptr;
    std::array<Tqo_TabButton*, 4> Tabs{};
};

Tuvo_PetBankForm*& Uvo_PetBankForm();
// The status window's backpack button: a new window when none is open.
void OpenPetBankWindow();

class Tuvo_InputEditForm : public Tqo_Form {
public:
    Tuvo_InputEditForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // The OK button and Enter: checks the amount and sends it, or notes why not.
    void Confirm();
    void Close();

    Tqo_Editor* Editor = nullptr;
};

Tuvo_InputEditForm*& Uvo_InputEditForm();

// How much money the own character may hold after taking from the pet: 6,000,000, or
// (level div 10) x 100,000,000 for a merchant figure with business level 10 or more.
int64_t PetMoneyTakeCap(int32_t figure, int32_t businessLevel);

}  // namespace qc
