// Tzil_ApplyStrongBox: the small window that asks for the safe box's PIN, in one of four
// modes (rent, take one piece, take the typed count, stop renting), and sends the mode's
// request with the PIN. The PIN lives only in the editor: every copy made to send it is
// zeroed, and the editor's bytes are zeroed when the window closes.
#pragma once

#include <cstdint>

#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "windows/safe_box_link.h"

namespace qc {

class ClientContext;

class Tzil_ApplyStrongBox : public Tqo_Form {
public:
    static constexpr int32_t kPinMaxBytes = 10;

    Tzil_ApplyStrongBox();
    ~Tzil_ApplyStrongBox() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Stores the mode, focuses the PIN editor (showing the window on top) and makes the
    // window modal.
    void OpenInMode(SafeBoxPinMode mode);
    // The OK button and Enter in the editor: sends the mode's request, then closes.
    void Confirm();
    // The cancel button and the end of Confirm: releases the modal state and frees the
    // window; in the take-one mode the safe-box list becomes modal again.
    void Close();

    SafeBoxPinMode Mode = SafeBoxPinMode::Rent;
    Tqo_PasswdEditor* PinEditor = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;

private:
    void WipePin();
};

Tzil_ApplyStrongBox*& ApplyStrongBox();

// Creates and registers the window when there is none, then opens it in `mode`.
void OpenApplyStrongBox(SafeBoxPinMode mode);
// Installs the window as the safe box's link and as the NPC services' opener.
void InstallSafeBoxWindows(ClientContext& context);

}  // namespace qc
