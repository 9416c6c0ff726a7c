// The game master's lists: the locked accounts the server reports, and the attribute list
// (the characters of the own map, or the server's answers to attribute queries), whose
// chosen line opens the picker of two actions on that character (jump to it, watch its
// battle).
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "features/growth/vy_gmform.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

// What both lists share with the command window: 12 rows of 21 pixels, scrolling by the
// up and down buttons and the thumb, hover and chosen colours.
class TVy_GmListForm : public Tqo_Form, public GmRowScroll {
public:
    TVy_GmListForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowModal();
    // Replaces the lines and shows the list modal; the first `rowCount` lines are the ones
    // shown (all of them when it is negative).
    void Fill(const std::vector<ByteString>& lines, int32_t rowCount = -1);
    virtual void RowChosen(int32_t) {}

    std::vector<ByteString> Rows;
    int32_t RowCount = 0;
    int32_t ChosenRow = -1;
    Tqo_Button* CloseButton = nullptr;
};

class TVy_LockForm : public TVy_GmListForm {
public:
    void Paint() override;
};

class TVy_ShowAtrForm : public TVy_GmListForm {
public:
    void RowChosen(int32_t k) override;
};

class TUVO_SelForm : public Tqo_Form {
public:
    TUVO_SelForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowModal();
    void Close();
    // The option (0 or 1) whose rectangle holds the screen point, the last of the two; -1 none.
    int32_t OptionAt(int32_t x, int32_t y) const;

    Tqo_Button* CloseButton = nullptr;
};

TVy_LockForm*& GmLockForm();
TVy_ShowAtrForm*& GmAttributeForm();
TUVO_SelForm*& GmPickerForm();

// The fillers: create the list when needed, replace its lines and show it modal.
void ShowGmLockList(const std::vector<ByteString>& lines);
void ShowGmAttributeList(const std::vector<ByteString>& lines);
// The server's answer to the attribute query: hides the command window, then fills the list.
void ShowPlayerInspection(const std::vector<ByteString>& lines, int32_t lineCount);
// Command 22: the ids and names of the characters on the own map into the attribute list.
void ListMapCharacters();

}  // namespace qc
