// Windows: Tqo_Form is the base of every in-game window, a top-level element whose
// children are its controls, positioned from its client origin (inside the frame and
// below the caption bar). Tqo_PopForm is a window shown as the menu handler's one open
// pop-up; TMav_PopForm is a pop-up list with its own up and down buttons and a scroll
// thumb over rows 20 pixels high.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "ui/menu_handler.h"
#include "ui/qo_element.h"

namespace qc {

class Tqo_Button;
class Tqo_ScrollButton;

class Tqo_Form : public Tqo_GrBasic {
public:
    Tqo_Form();
    ~Tqo_Form() override;

    void Paint() override {}
    // Draws the children from the last to the first; neither tests Visible nor hit-tests
    // the window itself (window classes do that in their own Draw, see DrawWindow).
    void Draw(Tqo_MenuHandler& handler) override;
    void LoadFromStream(TLayoutReader& in) override;
    void SaveToStream(ByteString& out) const override;
    int32_t AddChild(Tqo_GrBasic* child) override { return Tqo_GrBasic::AddChild(child); }
    TPoint GetClientOrigin() const override;
    virtual platform::Rect GetClientRect() const;
    // A memo child calls it after its first visible line changed.
    virtual void ChildScrolled() {}

    // How this window reacts when another modal window replaces it, and its cancel
    // operation (the dialogs of the user-interface core override both).
    virtual ModalReplace OnModalReplaced() const { return ModalReplace::Nothing; }
    virtual void CancelModal() {}
    // Windows that a modal change must not take as the moment to close the martial-art
    // practice window (the message box and the game-table windows).
    virtual bool KeepsPracticeOnModal() const { return false; }

    void SetBorderWidth(int32_t v) { BorderWidth = v < 0 ? 0 : v; }
    void LoadFrameSetA();
    void LoadFrameSetB();
    void LoadFrameSetC();

    // The usual per-frame draw of a window class: when visible, paint, become hovered
    // when the mouse point lies in the window's rectangle, then draw the children.
    void DrawWindow(Tqo_MenuHandler& handler);

    // The window's global variable: cleared when the window is freed, so the feature
    // that owns it never sees a freed window.
    template <typename T>
    void BindGlobal(T*& slot) {
        onDestroy_ = [this, &slot] {
            if (static_cast<Tqo_Form*>(slot) == this) slot = nullptr;
        };
    }

    int32_t CaptionHeight = 0;
    std::array<int32_t, 9> FramePictures{};  // slots 1 to 9 at indexes 0 to 8

private:
    std::function<void()> onDestroy_;
};

// Closes the window held in `slot` and frees it at the end of the tick; the slot is
// cleared at once, so the next opening builds a new window while this one waits.
template <typename T>
void CloseAndFreeLater(T*& slot) {
    T* const window = slot;
    slot = nullptr;
    if (window == nullptr) return;
    if (MenuHandler() != nullptr)
        MenuHandler()->CloseAndFreeLater(window);
    else
        delete window;  // without a menu handler nothing walks the windows
}

class Tqo_PopForm : public Tqo_Form {
public:
    // Moves the window to (x, y) when both are non-zero, then opens it as the pop-up.
    void Popup(int32_t x, int32_t y);

    // How the mouse-down router treats the open pop-up. A look-up list names its three
    // scroll buttons (up, down, thumb): a press on one keeps it open, and the third takes
    // the focus so that it can be dragged. A pop-up that takes every press is closed by
    // any press, which reaches it (left button only) and goes no further.
    virtual std::array<Tqo_GrBasic*, 3> LookUpScrollButtons() const { return {}; }
    virtual bool TakesEveryPress() const { return false; }
};

class TMav_PopForm : public Tqo_Form {
public:
    // Called once by the subclass after Width and Height are set; subclasses may override
    // it, call it and then change the pictures of the buttons and the thumb.
    virtual void BuildScrollButtons();
    void Popup(int32_t x, int32_t y);
    void SetRowCount(int32_t n);
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void SyncThumb();

    int32_t RowCount = 0;
    int32_t FirstShownRow = 0;
    int32_t ShownRows = 0;
    int32_t TopRow = 0;
    int32_t TrackPicture = -1;
    uint8_t RowsPerPage = 0;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
};

}  // namespace qc
