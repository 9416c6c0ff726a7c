// The three modal house dialogs: the confirmation window (Tzil_OkCancelForm), the
// one-line input window (Tzil_InPutForm) and the choice list (Tzil_PickUpForm). Each
// reads the mode the house handler's opener set and acts on it; the handler's dialog
// slots create, register, show and free them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;
struct HouseDialogSlot;

class Tzil_OkCancelForm : public Tqo_Form {
public:
    // The layout follows the confirmation mode at creation.
    Tzil_OkCancelForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void Confirm();
    uint8_t LayoutMode = 0;
};

class Tzil_InPutForm : public Tqo_Form {
public:
    Tzil_InPutForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void Confirm();
    Tqo_Editor* Editor = nullptr;
};

class Tzil_PickUpForm : public Tqo_Form {
public:
    // The layout follows the choice mode at creation.
    Tzil_PickUpForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t button, int32_t x, int32_t y) override;
    // The row under the window point (x, y), -1 beside the rows.
    int32_t RowAt(int32_t x, int32_t y) const;
    void Choose(int32_t row);
    uint8_t LayoutMode = 0;
    uint8_t DeedFound = 0;
};

Tzil_OkCancelForm*& OkCancelForm();
Tzil_InPutForm*& HouseInPutForm();
Tzil_PickUpForm*& PickUpForm();

// The option texts of a choice mode (mode 4 lists the own plots instead: empty).
std::vector<ByteString> HouseChoiceOptions(uint8_t mode);
// The prompt of the input window for the handler's modes (empty: none).
ByteString HouseInputPrompt(uint8_t inputMode, uint8_t choiceMode, uint8_t permitAction, int32_t& x);
// The names of a furniture permission text, cut at every ",".
std::vector<ByteString> SplitPermitNames(const ByteString& text);

// Points the handler's three dialog slots at these windows.
void BindHouseDialogs(HouseDialogSlot& confirm, HouseDialogSlot& input, HouseDialogSlot& choice);

void CloseHouseConfirm();
void CloseHouseInput();
void CloseHouseChoice();

}  // namespace qc
