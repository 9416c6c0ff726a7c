#include "windows/qo_textinputform.h"

#include <utility>

namespace qc {

Tqo_TextInputForm* TextInputForm = nullptr;

void Tqo_TextInputForm::PromptText(const ByteString& caption, AnswerCallback onAnswer) {
    Caption = caption;
    Visible = true;
    pending_ = std::move(onAnswer);
}

void Tqo_TextInputForm::Answer(bool answered, const ByteString& text) {
    Visible = false;
    AnswerCallback cb = std::move(pending_);
    pending_ = nullptr;
    if (cb) cb(answered, text);
}

}  // namespace qc
