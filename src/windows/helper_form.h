// The auto-play helper's window ("内挂") and its batch top-up window ("批量冲"), both
// windows of the game's own framework on the 800 x 600 surface, and the helper's tick
// that the game stage runs. The helper works only while the server enables it (the own
// character's enable value); F12 toggles its window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/services/helper_service.h"
#include "ui/mav_memo.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "windows/helper_pages.h"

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

    // The result log's first shown line (the scroll bar's row), following the newest line
    // whenever the log grows.
    int32_t FirstLogLine() const;

    static constexpr int32_t kLogLineHeight = 18;
    static constexpr int32_t kLogRows = 186 / kLogLineHeight;

    TMav_Memo* Memo1 = nullptr;
    Tqo_Button* Button1 = nullptr;
    Tqo_Button* Button2 = nullptr;
    Tqo_Button* CloseButton = nullptr;
    TMav_ScrollBar* LogBar = nullptr;

private:
    // Follows the log: a grown log scrolls to its newest line.
    void SyncLogBar();
    size_t logLines_ = 0;
};

// The helper's window: the page tabs "自动加药", "移动地图" and "自动合成" (the three further
// pages stay hidden), the menu entry "批量冲卡" and the pages' controls, which show and
// change the state of THelperPages.
class TForm3 : public Tqo_Form {
public:
    TForm3();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    void SetVisible(bool flag) override;
    // The menu entry "批量冲卡": shows the batch top-up window.
    void N3Click();
    // Shows page 0, 1 or 2 (the visible pages).
    void ShowPage(int page);
    int Page() const { return page_; }
    // The window closes: the settings file is written.
    void FormClose();

    THelperPages Pages;
    Tqo_Button* BatchButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    std::array<Tqo_Button*, 3> Tabs{};

private:
    int page_ = 0;
    std::array<std::vector<Tqo_GrBasic*>, 3> pageControls_;
};

// The helper as the other subsystems reach it (Context().Helper()): the toggle from the
// own character's record and the compose results' counters.
class WindowsHelperService final : public HelperService {
public:
    void ToggleAssistant(bool show) override;
    void StopAutoCompose() override;
    void CountAutoComposeSuccess() override;
    void CountAutoComposeFailure() override;
};

TForm3*& Form3();
Tqo_BatchTopUpForm*& BatchTopUpForm();

// The helper's work of one main-loop tick in the game stage (nothing while the server
// has not enabled it): rest, restoratives and timed items, the move tree's pause,
// composing, and the batch top-up's step.
void AssistantTick();
// F12 and the command panel (show on), the own character's record (show off): the
// settings at the first use while enabled, the window toggled with show on; with the
// helper not enabled, show on gives the note that it is not open.
void ToggleAssistant(bool show);
// The hidden hot-key page's battle keys, asked before the game windows' own keys.
bool HelperHotKey(uint16_t key, uint32_t shift);

// Frees the helper's windows (with the user-interface core).
void FreeHelperWindows();

}  // namespace qc
