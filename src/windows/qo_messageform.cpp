#include "windows/qo_messageform.h"

#include <utility>

namespace qc {

Tqo_MessageForm* MessageForm = nullptr;

void Tqo_MessageForm::ShowMessageBox(const ByteString& text) {
    ShowMessageBoxThen(text, nullptr);
}

void Tqo_MessageForm::ShowMessageBoxThen(const ByteString& text, CloseCallback onClose) {
    Text = text;
    Visible = true;
    ++ShownCount;
    pending_ = std::move(onClose);
}

void Tqo_MessageForm::Close() {
    Visible = false;
    // Taken out first: the callback may show the box again with a new callback.
    CloseCallback cb = std::move(pending_);
    pending_ = nullptr;
    if (cb) cb();
}

}  // namespace qc
