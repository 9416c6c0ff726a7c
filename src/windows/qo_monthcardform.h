// The account windows of the play-time card: the real-name registration window
// (Tqo_MonthCardForm3) and the play-time card entry window (Tqo_SaveMonthCardForm).
// Until the windows themselves are built they keep their fields and open state.
#pragma once

#include "base/bytestring.h"

namespace qc {

class Tqo_MonthCardForm3 {
public:
    // Clears both fields and the stored answers, focuses the window, makes it modal.
    void Open();
    // Clears the fields and stored answers, releases modality, hides the window.
    void Close();

    bool Visible = false;
    bool Modal = false;
    ByteString Name;
    ByteString IdNumber;
    int OpenCount = 0;
};

class Tqo_SaveMonthCardForm {
public:
    // Shows the window for a card number and card password (both fields empty).
    void Open();

    bool Visible = false;
    ByteString CardNumber;
    ByteString CardPassword;
    int OpenCount = 0;
};

// Created on first use (null before); the registration window is dropped again once the
// server accepts the registration.
Tqo_MonthCardForm3*& MonthCardForm3();
Tqo_SaveMonthCardForm*& SaveMonthCardForm();

}  // namespace qc
