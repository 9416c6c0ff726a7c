// Tqo_TextInputForm: the prompt. A framed window with a caption, a one-line editor (or a
// password editor that shows asterisks), OK and Cancel; it asks for a number or a text and
// hands the answer to the caller's answer procedure when a button is pressed.
#pragma once

#include <array>

#include <cstdint>
#include <functional>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "windows/qo_messageform.h"

namespace qc {

class Tqo_TextInputForm : public Tqo_Form {
public:
    // answered: the player confirmed (false when cancelled); text: what was typed.
    using AnswerCallback = std::function<void(bool answered, const ByteString& text)>;
    // answered as above; number: the typed number, -1 for none or a malformed one.
    using NumberCallback = std::function<void(bool answered, int32_t number)>;

    Tqo_TextInputForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // The main prompt, replaced by another modal window, is hidden and answers as
    // cancelled; a further prompt of this class (the bounty hunter's, the game master's)
    // stays on screen, no longer modal, with its answer still to come.
    ModalReplace OnModalReplaced() const override;
    void CancelModal() override { Cancel(); }

    // Asks for a number of at most `maximum` (0: no maximum).
    void PromptNumber(const ByteString& caption, int32_t maximum, NumberCallback onAnswer);
    void PromptText(const ByteString& caption, AnswerCallback onAnswer);
    // The OK and Cancel buttons' click procedures; the window hides 250 ms after the press.
    void Ok();
    void Cancel();
    // Enter in an editor: presses the OK button exactly as a click does.
    void PressOk();

    uint16_t TextColor = 0x0841;
    uint16_t TextBackColor = 0;
    int32_t CharsPerLine = 20;
    Tqo_ModalButton* OkButton = nullptr;
    // Public: callers set its maximum length (16 bytes at creation) before a prompt.
    Tqo_Editor* TextEditor = nullptr;
    // Public: callers show it instead of the text editor to ask for a password.
    Tqo_PasswdEditor* PasswordEditor = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
    int32_t TextLeft = 18;
    int32_t TextTop = 24;

private:
    void Prompt(const ByteString& caption);
    void Release();

    NumberCallback onNumberAnswer_;
    AnswerCallback onTextAnswer_;
    TDialogText shownText_;
};

// The main text prompt; created by the user-interface core (null before).
Tqo_TextInputForm*& TextInputForm();

// Game-master prompt 0, 1 or 2 of the user-interface core; the first use creates all
// three (registered first, second, third), null for another index. The game-master flag
// arrives with the own character's record after login, long after the core was built,
// so they are made on first use. The core frees them with its windows.
Tqo_TextInputForm* GmPrompt(int index);
std::array<Tqo_TextInputForm*, 3>& GmPrompts();
void FreeGmPrompts();

}  // namespace qc
