// Tqo_MessageForm: the game's message box. Until the window itself is built it keeps the
// text shown and the close callback; Close() stands for the player closing the box.
#pragma once

#include <functional>

#include "engine/util/bytestring.h"

namespace qc {

class Tqo_MessageForm {
public:
    using CloseCallback = std::function<void()>;

    // Shows the box in front, without a callback.
    void ShowMessageBox(const ByteString& text);
    // Shows the box; `onClose` runs when the player closes it.
    void ShowMessageBoxThen(const ByteString& text, CloseCallback onClose);
    // The player closes the box: it hides and its pending callback (if any) runs once.
    void Close();

    bool Visible = false;
    ByteString Text;
    int ShownCount = 0;

private:
    CloseCallback pending_;
};

// The one message box; created by the user-interface core (null before).
extern Tqo_MessageForm* MessageForm;

}  // namespace qc
