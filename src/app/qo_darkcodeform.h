// Tqo_DarkCodeForm: the window in which a player sets a login password and a secondary
// password when the server asks for this first set-up after a login. It asks for each
// password twice, checks them locally, stores them with the stage controller and sends
// them in one message. It has no texts of its own: every complaint is a picture that
// replaces the window for two seconds. The four fields are wiped when it is hidden or freed.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_DarkCodeForm : public Tqo_Form {
public:
    static constexpr uint32_t kErrorShowMs = 2000;

    // Builds the window and registers it (hidden) with the menu handler when there is one.
    Tqo_DarkCodeForm();
    ~Tqo_DarkCodeForm() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void SetVisible(bool flag) override;

    // The OK button's click and the Enter of field 3.
    void Submit();
    // Not empty, and no byte of 32 or below outside two-byte characters.
    static bool IsValidPassword(std::string_view text);
    // Shows the window and focuses field 0 (what the login result does).
    void FocusFirstPassword();

    std::array<Tqo_PasswdEditor*, 4> Fields{};
    Tqo_Button* OkButton = nullptr;
    bool Sent = false;
    bool ErrorShown = false;
    uint32_t ErrorTime = 0;
    int32_t ErrorPicture = -1;
    bool FirstPasswordFocused = false;

private:
    void ShowError(const char* simplified, const char* other);
};

Tqo_DarkCodeForm*& DarkCodeForm();

}  // namespace qc
