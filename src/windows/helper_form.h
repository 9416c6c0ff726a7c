// The auto-play helper's window ("内挂") and its batch top-up window ("批量冲"), both
// windows of the game's own framework on the 800 x 600 surface, and the helper's tick
// that the game stage runs. The helper works only while the server enables it (the own
// character's enable value); F12 toggles its window.
#pragma once

#include <cstdint>

#include "ui/mav_memo.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class TForm4;

// The batch top-up window: the card list typed one card a line, the start and stop
// buttons, and the result log; the batch itself is the app's TForm4.
class Tqo_BatchTopUpForm : public Tqo_Form {
public:
    Tqo_BatchTopUpForm();
    ~Tqo_BatchTopUpForm() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void SetVisible(bool flag) override;
    // "冲卡": the typed lines become the batch's list and the batch starts.
    void Start();

    TMav_Memo* Memo1 = nullptr;
    Tqo_Button* Button1 = nullptr;
    Tqo_Button* Button2 = nullptr;
    Tqo_Button* CloseButton = nullptr;
};

class TForm3 : public Tqo_Form {
public:
    TForm3();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    // The menu entry "批量冲卡": shows the batch top-up window.
    void N3Click();

    Tqo_Button* BatchButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
};

TForm3*& Form3();
Tqo_BatchTopUpForm*& BatchTopUpForm();

// The helper's work of one main-loop tick in the game stage (nothing while the server
// has not enabled it): the batch top-up's step.
void AssistantTick();
// F12 and the command panel (show on): toggles the helper's window; with the helper not
// enabled, the note that it is not open.
void ToggleAssistant(bool show);

// Frees the helper's windows (with the user-interface core).
void FreeHelperWindows();

}  // namespace qc
