// The bank's two windows: the deposit window (TVy_BankItemForm) pages through bags 1 to 4
// and turns a click on an item into a store request; the take-out window
// (TVy_BankReciveObjForm) lists the stored records, a left click takes one unit out, a
// right click asks how many. Both belong to one visit (the bank handle): they are made
// when the visit first shows them and go with it.
#pragma once

#include <array>
#include <cstdint>

#include "windows/vy_bagtabs.h"
#include "windows/vy_itemcell.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;
class Tqo_ScrollBar;
class Tqo_TabButton;
class TVy_BankItemForm;
class TVy_BankListBox;

class TVy_BankItemImage : public TVy_BagItemCell {
public:
    TVy_BankItemImage(TVy_BankItemForm* form, int32_t column, int32_t row);

    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t, int32_t, int32_t) override {}
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

private:
    TVy_BankItemForm* form_;
};

class TVy_BankItemForm : public TVy_BagTabsForm {
public:
    TVy_BankItemForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // A press on a picture that shows an item: the store click of the bank.
    void StoreClick(int32_t index, bool right);
};

// The take-out window's close button: its pressed look ends after 250 ms and hides the
// window; it also draws the window's hint and the number of stored kinds.
class TVy_BankCloseButton : public Tqo_Button {
public:
    explicit TVy_BankCloseButton(Tqo_GrBasic* parent);
    void Paint() override;
};

class TVy_BankReciveObjForm : public Tqo_Form {
public:
    TVy_BankReciveObjForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // Refills the list from the visit's stored records, one line a record.
    void Refill();

    TVy_BankListBox* List = nullptr;
};

TVy_BankItemForm*& BankItemForm();
TVy_BankReciveObjForm*& BankReciveObjForm();

// The stored record's line: its name left-aligned in 15 characters, " X ", the count.
ByteString BankStoredLine(uint16_t itemId, int32_t count);

// Registers and shows the deposit window modal (made on first use in this visit).
void OpenBankDepositWindow(ClientContext& context);
// Fills the take-out list from the stored records and shows it modal.
void ShowBankStoredItems(ClientContext& context);
// Takes the take-out window away and empties its list (no stored items to show).
void HideBankTakeOutWindow();
// Both windows go (hidden, freed at the end of the tick), the visit ends.
void CloseBankWindows(ClientContext& context);
// The visit ends: its windows go with it.
void FreeBankHandle(ClientContext& context);
// The deposit window becomes modal again after a prompt or question took the mode.
void RegainBankDepositModal();
// The item in `bag` at `index` asked to be stored: refused with "此物品不可储存" for the
// unmovable items, transfer classes 10 and 11 and what the own stores may not take;
// otherwise it becomes the item being stored and the store request goes out.
void RequestBankStore(ClientContext& context, uint16_t itemId, uint16_t variant, uint8_t itemByte);

}  // namespace qc
