// The question dialogs as a service of the client context (`Context().Questions()`): a
// yes/no question whose answer, with the caller's tag, goes to a callback. The window
// layer installs the real dialogs; until then the null form logs what is missing and
// nothing answers.
#pragma once

#include <cstdint>
#include <functional>

#include "base/bytestring.h"

namespace qc {

class QuestionService {
public:
    using Answer = std::function<void(bool ok, int32_t tag)>;
    virtual ~QuestionService() = default;
    // The OK/cancel question; with x >= 0 the dialog is moved to (x, y) first. A question
    // replaced by another answers as cancelled. False when there is no dialog.
    virtual bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t x = -1, int32_t y = -1) {
        (void)tag, (void)text, (void)onAnswer, (void)x, (void)y;
        return false;
    }
    // The question whose Cancel presses itself when `seconds` run out.
    virtual bool AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, Answer onAnswer) {
        (void)tag, (void)text, (void)seconds, (void)onAnswer;
        return false;
    }
};


}  // namespace qc
