// The top-up windows: the method choice (prepaid card, Alipay, WeChat), the prepaid card
// entry and the phone top-up page that shows the chosen payment page's QR code. The
// payment pages are offered only where the own character's feature word allows them
// (bit 2 Alipay, bit 4 WeChat).
#pragma once

#include <cstdint>

#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"

namespace qc {

// Refresh requests and QR retries are at least this far apart.
constexpr uint32_t kTopUpRetryMs = 5000;

class Tqo_SelectRechargeForm : public Tqo_Form {
public:
    Tqo_SelectRechargeForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    // Focuses the window and its Alipay button and makes it modal.
    void Open();
    void ChooseCard();
    void ChooseAlipay();
    void ChooseWeChat();

    Tqo_ModalButton* CardButton = nullptr;
    Tqo_ModalButton* AlipayButton = nullptr;
    Tqo_ModalButton* WeChatButton = nullptr;

private:
    void ChoosePage(uint16_t bit, const char* closedNote);
};

class Tqo_UsePointCardForm : public Tqo_Form {
public:
    Tqo_UsePointCardForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    // Empties both fields, focuses the card number field, makes the window modal.
    void Open();
    // The cancel button: empties the fields, releases modality, hides the window.
    void Close();
    // The OK button: sends the card when both fields hold 10 to 20 bytes and no batch
    // top-up runs; the window is then freed at the end of the tick.
    void Submit();

    Tqo_Editor* CardNumber = nullptr;
    Tqo_PasswdEditor* CardPassword = nullptr;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
};

class Tqo_PhoneRechargeForm : public Tqo_Form {
public:
    Tqo_PhoneRechargeForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    void Open();
    // Asks the server for a refresh: the window's first request at once, later ones at
    // least 5 s after the last request of any phone window.
    void Refresh();
    // The close button: releases modality and frees the window at the end of the tick.
    void CloseAndFree();

    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* RefreshButton = nullptr;
    uint8_t Mode = 2;  // 2 Alipay, 4 WeChat
    bool FirstRefresh = true;
};

Tqo_SelectRechargeForm*& SelectRechargeForm();
Tqo_UsePointCardForm*& UsePointCardForm();
Tqo_PhoneRechargeForm*& PhoneRechargeForm();

// The command panel's top-up command: builds the method window on first use and opens it.
void OpenSelectRechargeForm();
// Frees the top-up windows (with the user-interface core).
void FreeTopUpWindows();

}  // namespace qc
