// Tqo_LoginForm: the window of the login stage. The player types an account and a
// password; the window checks both locally, hands them to the stage controller (which
// connects and sends the login) and waits for the login result, whose message boxes bring
// it back for another attempt. A third button leaves the game.
//
// The password never leaves the window except to the stage controller: it is not
// logged, and the password field is wiped when the window is hidden or freed.
#pragma once

#include <cstdint>
#include <filesystem>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"

namespace qc {

// What the launcher passed on the command line ("-account", "-password", "-gwsip",
// "-gwsport"). The main window fills it at start; the login window takes the password
// once and wipes this copy.
struct LaunchArguments {
    ByteString Account;
    ByteString Password;
    ByteString GatewayAddress;
    int32_t GatewayPort = 0;

    // Reads the four options (each followed by its value); unknown ones are skipped.
    void Parse(int argc, const char* const* argv);
};
LaunchArguments& LaunchArgs();

// Wipes a text that held a secret and empties it.
void WipeText(ByteString& text);

class Tqo_LoginForm : public Tqo_Form {
public:
    // Builds the window, registers it with the menu handler (when there is one) and fills
    // the fields from the launch arguments. It starts hidden.
    Tqo_LoginForm();
    ~Tqo_LoginForm() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // Hiding the window wipes the password field.
    void SetVisible(bool flag) override;

    // The OK button's click and the password field's Enter.
    void SubmitLogin();
    // The reset button's click.
    void ResetFields();
    // ResetFields, then the busy flag clears: the close callback of every login box.
    void Retry();
    // The exit button's event (after its pressed look): closes the link and the game.
    void ExitGame();
    void SetCredentials(const ByteString& account, const ByteString& password);
    void SetAccountText(const ByteString& text);

    Tqo_Button* OkButton = nullptr;
    Tqo_Button* ResetButton = nullptr;
    Tqo_DoCloseButton* ExitButton = nullptr;
    Tqo_Editor* AccountField = nullptr;
    Tqo_PasswdEditor* PasswordField = nullptr;
    bool Busy = false;
    uint8_t LastRefusalReason = 0;
    int32_t LoginCount = 0;
    // The two fields' texts (views of the editors' own texts).
    ByteString& Account;
    ByteString& Password;

private:
    void ShowBox(const char* text);
};

Tqo_LoginForm*& LoginForm();

// Picture name choice of the account windows: `simplified` when the simplified glyph set
// is in use, `other` otherwise.
const char* ChoosePicture(const char* simplified, const char* other);

}  // namespace qc
