// Tqo_MessageForm: the game's message box. A framed window with the message and one
// button; it is modal while shown. The button hides the box when its pressed look ends
// and then closes it, which runs the close procedure given with the message.
#pragma once

#include <cstdint>
#include <functional>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

// The text position shared by the common dialogs: a text of fewer than `charsPerLine`
// bytes is centred by 4 pixels per missing byte from `base`.
int32_t DialogTextLeft(const ByteString& text, int32_t base, int32_t charsPerLine = 20);
// A dialog's text as its box shows it: line height 18, wrapped at 160 pixels, colour
// 0x0841 on back colour 0, transparent, and only the lines whose glyphs end inside the
// box. The lines are laid out when the text (or the renderer) changes, not every frame,
// so a text of any length costs the few lines that show.
class TDialogText {
public:
    // Draws `text` at (x, y); `room` is the height from the text's top to the box's bottom.
    void Draw(int32_t x, int32_t y, const ByteString& text, int32_t room);

private:
    TBoxedText shown_;
};

class Tqo_MessageForm : public Tqo_Form {
public:
    using CloseCallback = std::function<void()>;

    Tqo_MessageForm();

    void Paint() override;
    void SetVisible(bool flag) override;
    void Draw(Tqo_MenuHandler& handler) override;
    // Replaced by another modal window it is only hidden; its close procedure does not run.
    // The box that ends the game stays: hidden, nothing would ever end the game.
    ModalReplace OnModalReplaced() const override { return EndsGame_ ? ModalReplace::Keep : ModalReplace::Hide; }
    bool KeepsPracticeOnModal() const override { return true; }

    // Shows the box in front, without a close procedure.
    void ShowMessageBox(const ByteString& text);
    // Shows the box; `onClose` runs once when the player closes it. While the box that
    // ends the game is up, another message is only logged: it must not take that box's
    // place and drop its close procedure.
    void ShowMessageBoxThen(const ByteString& text, CloseCallback onClose);
    // Shows the box whose close ends the game (`onClose`): it stays modal and in front of
    // any window that opens after it, until the player closes it.
    void ShowGameEndingBox(const ByteString& text, CloseCallback onClose);
    bool EndsGame() const { return EndsGame_; }
    // The player closes the box (the button's click, 250 ms after its press): it hides at
    // once, releases modality and the focus, then its close procedure (if any) runs once.
    void Close();

    int32_t CharsPerLine = 20;
    Tqo_DoCloseButton* CloseButton = nullptr;
    // The message shown (also the window's caption).
    ByteString Text;
    // How many times a message was shown since the box was made.
    int ShownCount = 0;
    int32_t TextLeft = 18;
    int32_t TextTop = 24;

private:
    void Show(const ByteString& text, CloseCallback onClose);

    CloseCallback onClose_;
    bool EndsGame_ = false;
    TDialogText shownText_;
};

// The one message box; created by the user-interface core (null before).
Tqo_MessageForm*& MessageForm();

}  // namespace qc
