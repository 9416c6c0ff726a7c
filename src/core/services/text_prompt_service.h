// The shared text prompt as every subsystem reaches it: one question at a time, with a
// look-up list chosen by the mode (0 the caller's own lines, 1 gangs, 2 friends, 3 players
// nearby, 4 earlier auction look-ups, 5 places, 6 authorised names). The event and sect
// windows install the real service.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class TextPromptService {
public:
    // ok: OK (true) or Cancel (false, with an empty text).
    using Answer = std::function<void(bool ok, const ByteString& text)>;
    virtual ~TextPromptService() = default;
    // Whether a shared prompt is open.
    virtual bool IsOpen() { return false; }
    // Asks the question; false (and the question dropped) while another prompt is open.
    // `lines` fills the look-up list in mode 0.
    virtual bool Prompt(uint8_t mode, const ByteString& caption, Answer answer,
                        const std::vector<ByteString>& lines = {}) {
        (void)mode, (void)caption, (void)answer, (void)lines;
        return false;
    }
    // Closes an open prompt without answering.
    virtual void Dismiss() {}
    // Hides the open prompt's cancel button, so that an answer must be given (the next
    // prompt has it again).
    virtual void HideCancel() {}
    // Limits the open prompt's text to `bytes` (the next prompt has its own limit again).
    virtual void SetMaxLength(int32_t bytes) { (void)bytes; }
    // Switches typing off in the open prompt's editor: the answer is taken from its
    // look-up list (the next prompt takes typing again).
    virtual void DisableTyping() {}
};

class NullTextPromptService final : public TextPromptService {};

}  // namespace qc
