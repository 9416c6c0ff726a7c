// The play-time account windows: the in-game top-up window (Tqo_MonthCardForm) with its
// payment pages, stored points and card entry; the real-name registration form
// (Tqo_MonthCardForm3) that the login can require; the card entry when the account has
// expired (Tqo_SaveMonthCardForm), which hands a card on by its series; and the window
// for cards that top up another account (Tqo_MonthCardForm2).
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"

namespace qc {

// A card sent without a series of its own waits for the server's answer: the mark and the
// game tick it was sent at (the gift choice sets it too; opening the card entry clears it).
struct CardTopUpMark {
    bool pending = false;
    uint32_t time = 0;
};
CardTopUpMark& CardTopUpPending();

class Tqo_MonthCardForm : public Tqo_Form {
public:
    static constexpr uint16_t kAtmSwitch = 0x10, kMyCardSwitch = 0x20;
    // At least this long between two refreshes of the stored points.
    static constexpr uint32_t kRefreshGapMs = 5000;

    Tqo_MonthCardForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open();
    void Refresh();
    // Kinds 1 to 5: the rows' pages (1-3 ATM, 4-5 MyCard); every page needs the ATM
    // switch. A row or button checks its own switch first.
    void OpenPaymentPage(int32_t kind);
    void TopUp();
    void Close();

    // The text of row 1 to 5, the caption of its page (the text after the dot mark, up to
    // the first blank's position) and the page's address.
    static ByteString RowText(int32_t kind);
    static ByteString PaymentPageCaption(int32_t kind);
    static std::string PaymentPageAddress(int32_t kind);
    // Fills the six top-up web addresses (engine/texts/game_records.h) from the
    // installation's hosts and the pages' paths; the composition root runs it once, as the
    // client is built.
    static void SetTopUpWebAddresses();
    // The row (1 to 5) under a point relative to the window, -1 for none.
    static int32_t RowAt(int32_t x, int32_t y);

    Tqo_Button* RefreshButton = nullptr;
    bool FreeRefresh = true;
    Tqo_ModalButton2* AtmButton = nullptr;
    Tqo_ModalButton2* MyCardButton = nullptr;
    Tqo_ModalButton* CloseButton = nullptr;
    int32_t HoveredRow = -1;
    Tqo_Editor* CardNumber = nullptr;
    Tqo_PasswdEditor* CardPassword = nullptr;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;

private:
    void ClickPageButton(int32_t tag);
};

class Tqo_MonthCardForm3 : public Tqo_Form {
public:
    Tqo_MonthCardForm3();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }

    // Empties both editors, focuses the form and its name editor, makes it modal.
    void Open();
    // Empties both editors, releases modality and hides the form at once.
    void Close();
    void Submit();

    Tqo_Editor* NameEditor = nullptr;
    Tqo_PasswdEditor* IdEditor = nullptr;
    Tqo_ModalButton* SubmitButton = nullptr;
    Tqo_Button* ClearButton = nullptr;
};

class Tqo_SaveMonthCardForm : public Tqo_Form {
public:
    Tqo_SaveMonthCardForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }

    // Empties both editors, focuses the number editor, clears the card-pending mark.
    void Reset();
    void Submit();

    // Where a card number goes (the padded 10-byte number; `n` the number after the
    // series, when it reads as one).
    enum class CardPath { Recharge, ListPopup135, ListPopup134, GiftChoice, Partner, Pending };
    static CardPath Classify(const ByteString& padded, int32_t& n);
    // The first 10 bytes, filled up with blanks to 10.
    static ByteString Padded(const ByteString& text);

    Tqo_Editor* CardNumber = nullptr;
    Tqo_PasswdEditor* CardPassword = nullptr;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
};

class Tqo_MonthCardForm2 : public Tqo_Form {
public:
    Tqo_MonthCardForm2();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }

    // Empties both editors and both card fields, focuses the account editor.
    void Open();
    // No request exists for a card that tops up another account: OK says so and drops
    // the card and the typed password.
    void Confirm();
    void Cancel();

    Tqo_Editor* AccountEditor = nullptr;
    Tqo_PasswdEditor* PasswordEditor = nullptr;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
    ByteString CardText;
    ByteString CardPassword;
};

Tqo_MonthCardForm*& MonthCardForm();
// Created on first use (null before); the registration window is dropped again once the
// server accepts the registration.
Tqo_MonthCardForm3*& MonthCardForm3();
Tqo_SaveMonthCardForm*& SaveMonthCardForm();
Tqo_MonthCardForm2*& MonthCardForm2();

// Each creates and registers its window when there is none, then opens it.
void OpenMonthCardWindow();
void OpenRegistrationForm();
void OpenCardEntryWindow();
// Frees every window of this unit that still exists.
void FreeMonthCardWindows();
// The same, and the password and gift-choice windows (with the user-interface core).
void FreeAccountWindows();

}  // namespace qc
