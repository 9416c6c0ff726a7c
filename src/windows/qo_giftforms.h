// Tqo_JoinRaceForm: the result of a tournament sign-up, "报名成功！请记好帐号密码", with the
// match account and password the server sent, shown modal until the player closes it.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_DoCloseButton;
class Tqo_FixedLabel;

class Tqo_JoinRaceForm : public Tqo_Form {
public:
    Tqo_JoinRaceForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }

    // The labels take the texts exactly as received; the window is modal and shown at the
    // end of the tick.
    void ShowAccount(const ByteString& account, const ByteString& password);
    void Close();

    int32_t LineChars = 20;
    Tqo_DoCloseButton* CloseButton = nullptr;
    Tqo_FixedLabel* AccountLabel = nullptr;
    Tqo_FixedLabel* PasswordLabel = nullptr;
};

Tqo_JoinRaceForm*& JoinRaceForm();
// The server confirmed a tournament sign-up: the window, created and registered on first
// use, shows the match account and password.
void ShowRaceSignUp(const ByteString& account, const ByteString& password);

}  // namespace qc
