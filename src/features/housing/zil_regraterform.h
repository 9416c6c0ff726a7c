// Tzil_RegraterForm: the house's buy stall ("收购摊"). It lists the item kinds a keeper may
// order, marks those already ordered and shows the posted orders in twelve item cells.
// Only the keeper presses list rows (that opens the order input); a visitor sells into an
// order with a left press on its cell, the keeper withdraws one with a right press.
// Tzil_InPutQForm: the order input, asking for the count wanted and the sum offered.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "features/housing/zil_homeattform.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;
class Tqo_ScrollButton;
struct BuyOrderBook;

class Tzil_RegraterForm : public Tqo_Form, public HouseCellHost {
public:
    static constexpr int32_t kRows = 10, kStep = 10;
    static constexpr int32_t kThumbTop = 107, kThumbBottom = 306;

    Tzil_RegraterForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The catalogue is built anew from the item table, the orders matched to it; then the
    // window is focused and modal.
    void ShowStall();
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void PlaceThumb();
    // The list row (0-based among the drawn rows) under a screen point, -1 for none.
    int32_t RowAt(int32_t x, int32_t y) const;

    HouseCellEntry CellEntry(int32_t column, int32_t row) const override;
    void CellLeftClick(int32_t column, int32_t row) override;
    void CellRightClick(int32_t column, int32_t row) override;

    int32_t First = 0, DrawnRows = 0, EntryCount = 0;
    Tqo_ScrollButton* Thumb = nullptr;
};

class Tzil_InPutQForm : public Tqo_Form {
public:
    Tzil_InPutQForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open();
    void Post();

    Tqo_Editor* CountEditor = nullptr;
    Tqo_Editor* AmountEditor = nullptr;
};

// The buy stall and the order input (null while none is open).
Tzil_RegraterForm*& RegraterForm();
Tzil_InPutQForm*& InPutQForm();

// An orders message arrived: the buy stall (made and registered when missing) is shown.
void ShowBuyStall();
// The close button, and a confirmed sale into the stall: the cells go back to the
// attribute window, the window closes and the server hears that it closed (158/29).
void CloseBuyStall();
void OpenBuyOrderInput();
void CloseBuyOrderInput();

// The stall takes items of these ids (and of class 1 or 2) into its catalogue.
bool BuyStallTakesItem(uint16_t itemId);
// The catalogue's short name of an item: the part after the first ")", else the part from
// the second byte after the first "_", cut to 12 bytes.
ByteString BuyStallShortName(const ByteString& name);
// 1-based position of the first `part` in `text` that starts on a character boundary;
// 0 when either is empty, part is longer, or it does not occur.
int32_t BuyStallFindText(const ByteString& text, const ByteString& part);
// Every byte a digit "0"-"9" (an empty text too).
bool IsDigitText(const ByteString& text);
// The fields of the 158/17 order: slot, item, count, amount.
ByteString BuyOrderFields(uint8_t slot, uint16_t itemId, uint16_t count, uint32_t amount);

}  // namespace qc
