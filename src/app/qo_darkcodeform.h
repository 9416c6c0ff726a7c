// Tqo_DarkCodeForm: the secondary-password window. This first share is what the login
// result uses: its visibility and the focus of its first password field.
#pragma once

namespace qc {

class Tqo_DarkCodeForm {
public:
    // Shows the window and gives the focus to its first password field.
    void FocusFirstPassword();

    bool Visible = false;
    bool FirstPasswordFocused = false;
};

extern Tqo_DarkCodeForm* DarkCodeForm;

}  // namespace qc
