// Tqo_TextInputForm: the text prompt. Until the window itself is built it keeps the
// caption and the answer callback; Answer() stands for the player's answer.
#pragma once

#include <functional>

#include "engine/util/bytestring.h"

namespace qc {

class Tqo_TextInputForm {
public:
    // answered: the player confirmed (false when cancelled); text: what was typed.
    using AnswerCallback = std::function<void(bool answered, const ByteString& text)>;

    void PromptText(const ByteString& caption, AnswerCallback onAnswer);
    // The player answers: the prompt hides and the pending callback runs once.
    void Answer(bool answered, const ByteString& text);
    void Cancel() { Answer(false, ByteString()); }

    bool Visible = false;
    ByteString Caption;

private:
    AnswerCallback pending_;
};

// The main text prompt; created by the user-interface core (null before).
extern Tqo_TextInputForm* TextInputForm;

}  // namespace qc
