// The question dialogs: Tqo_OKCancelForm asks a question with OK and Cancel and hands the
// answer, with the caller's tag (an integer or a text), to the caller's answer procedure;
// TMav_OKCancelForm is the question with a countdown, created by the user-interface core.
#pragma once

#include <cstdint>
#include <functional>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "windows/qo_messageform.h"

namespace qc {

// The small question frame that the question window and the gift choice stand in: 194 x 133 at
// (300, 200), the "add009" ground, OK at (30, 89) and Cancel at (112, 89).
void BuildOkCancelFrame(Tqo_Form& form, Tqo_ModalButton*& ok, Tqo_ModalButton*& cancel,
                        std::function<void()> onOk, std::function<void()> onCancel);

class Tqo_OKCancelForm : public Tqo_Form {
public:
    using IntAnswer = std::function<void(bool ok, int32_t tag)>;
    using TextAnswer = std::function<void(bool ok, const ByteString& tag)>;

    Tqo_OKCancelForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // Replaced by another modal window it is hidden and answers as cancelled.
    ModalReplace OnModalReplaced() const override { return ModalReplace::HideAndCancel; }
    void CancelModal() override { Cancel(); }

    void AskOkCancel(int32_t tag, const ByteString& text, IntAnswer onAnswer);
    void AskOkCancelText(const ByteString& tag, const ByteString& text, TextAnswer onAnswer);
    // The OK and Cancel buttons' click procedures; the window hides 250 ms after the press.
    void Ok();
    void Cancel();

    int32_t CharsPerLine = 20;
    ByteString QuestionText;
    uint16_t TextColor = 0x0841;
    uint16_t TextBackColor = 0;
    int32_t IntTag = 0;
    ByteString TagText;
    uint8_t TagMode = 1;  // 1 integer tag, 0 text tag
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
    int32_t TextLeft = 18;
    int32_t TextTop = 24;

private:
    void Ask(const ByteString& text);
    void Release();

    IntAnswer onIntAnswer_;
    TextAnswer onTextAnswer_;
    TDialogText shownText_;
};

// The large question: a larger picture, integer tags only. Another modal window leaves
// it on screen, no longer modal, without an answer.
class Tqo_OKCancelForm_Big : public Tqo_OKCancelForm {
public:
    Tqo_OKCancelForm_Big();
    ModalReplace OnModalReplaced() const override { return ModalReplace::Nothing; }
    void CancelModal() override {}

    void AskOkCancel(int32_t tag, const ByteString& text, IntAnswer onAnswer);
};

// The question with a countdown: when the seconds run out, Cancel is pressed by itself.
class TMav_OKCancelForm : public Tqo_Form {
public:
    using IntAnswer = Tqo_OKCancelForm::IntAnswer;

    TMav_OKCancelForm();

    void Paint() override;
    // Runs the countdown, then draws the window as usual.
    void Draw(Tqo_MenuHandler& handler) override;
    ModalReplace OnModalReplaced() const override { return ModalReplace::HideAndCancel; }
    void CancelModal() override { Cancel(); }

    // `seconds` of 0 or less never run out: the question waits for an answer.
    void AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, IntAnswer onAnswer);
    void Ok();
    void Cancel();

    int32_t CharsPerLine = 20;
    ByteString QuestionText;
    uint16_t TextColor = 0x0841;
    uint16_t TextBackColor = 0;
    int32_t IntTag = 0;
    // Public: callers set it to see the remaining seconds; cleared when they run out.
    bool ShowSeconds = false;
    int32_t RemainingSeconds = 0;
    int32_t UpdateCount = 0;
    int32_t InitialSeconds = 0;
    uint32_t StartTick = 0;
    // Public: callers that use the question as a waiting box hide OK and move Cancel.
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
    int32_t TextLeft = 18;
    int32_t TextTop = 24;

private:
    void RunCountdown();
    void Release();

    IntAnswer onIntAnswer_;
    TDialogText shownText_;
};

// Created by the user-interface core (null before).
Tqo_OKCancelForm*& OKCancelForm();
TMav_OKCancelForm*& Mav_OKCancelForm();
// Created by the stage controller when it first needs it (null before).
Tqo_OKCancelForm_Big*& OKCancelForm_Big();

// Whether OK may answer yes: false while a mini-game runs, after telling the player to
// leave it first. Shared by the question dialogs.
bool OkAllowedOutsideMiniGame();

}  // namespace qc
