// Tqo_ShoesOrDrug: the gift choice of a play-time card that comes with a gift item, "请点选
// 赠送道具": the player picks one of two gifts before the card is used.
// Tqo_JoinRaceForm: the result of a tournament sign-up, "报名成功！请记好帐号密码", with the
// match account and password the server sent, shown modal until the player closes it.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_DoCloseButton;
class Tqo_FixedLabel;
class Tqo_ModalButton;

class Tqo_ShoesOrDrug : public Tqo_Form {
public:
    Tqo_ShoesOrDrug();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Stores the card, offers the kind's gifts with the first chosen, and shows the window
    // as the modal one.
    void ShowChoice(const ByteString& cardNumber, const ByteString& cardPassword, uint8_t kind);
    // OK: the card goes out with the chosen gift and waits for the server's answer.
    void Ok();
    // Cancel: back to the card entry.
    void Cancel();

    // The name of gift 1 or 2 of the kind; the hit width of a name (8 per byte, plus 2).
    static ByteString GiftName(uint8_t kind, int32_t gift);
    static int32_t GiftHitWidth(const ByteString& name);
    // The gift (1, 2) whose name holds a point relative to the window, 0 for none.
    int32_t GiftAt(int32_t x, int32_t y) const;

    ByteString CardNumber;
    ByteString CardPassword;
    uint8_t CardKind = 1;
    int32_t Choice = 1;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
};

Tqo_ShoesOrDrug*& ShoesOrDrug();
// Creates and registers the gift choice on first use and shows it for the card.
void OpenGiftChoice(const ByteString& cardNumber, const ByteString& cardPassword, uint8_t kind);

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
