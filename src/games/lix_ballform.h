// The zodiac guessing event's two windows: the choice of one of the twelve signs
// (TLix_SelBallForm, on a window that closes itself a moment after it was asked to,
// TLix_CloseForm) and the draw's band across the top of the screen that spins for three
// seconds, shows the drawn sign for three more and goes (TLix_BallForm).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;
class TLix_Scroll2;
class Tqo_Button;
class Tqo_Label;

// The phrase of sign 1-12 (empty for any other).
ByteString ZodiacPhrase(int32_t sign);

// A window whose close procedure runs once, more than 250 ms after CloseLater.
class TLix_CloseForm : public Tqo_Form {
public:
    void CloseLater();
    void Draw(Tqo_MenuHandler& handler) override;

    uint8_t ClosePending = 0;
    uint32_t CloseStamp = 0;
    std::function<void()> CloseProcedure;
};

class TLix_SelBallForm final : public TLix_CloseForm {
public:
    TLix_SelBallForm();
    ~TLix_SelBallForm() override;

    void Open();
    // Sends the guess (0 with no sign chosen), then closes a moment later.
    void Submit();
    // Leaves the modal state, unregisters and frees the window.
    void Close();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    int32_t Chosen = -1;   // 0-11
    int32_t Hovered = -1;  // 0-11
    std::unique_ptr<TLix_Scroll2> Scroll;
    Tqo_Label* Caption = nullptr;
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;

private:
    int32_t background_ = -1;
};

class TLix_BallForm final : public Tqo_Form {
public:
    TLix_BallForm();

    // A draw of sign 1-12 begins: the burst weather made, the ball spinning.
    void Start(uint8_t sign);
    // The ball stops on the drawn sign.
    void Reveal();
    // The burst weather goes and the band is hidden.
    void Close();
    void Draw(Tqo_MenuHandler& handler) override;

    bool Spinning = false, Ending = false;
    uint32_t SpinStart = 0, EndTime = 0;
    uint8_t Sign = 0;
    int32_t BallPicture = -1, ResultPicture = -1;
    std::array<int32_t, 13> Pictures{};  // 0 the ball's back, 1-12 the signs

private:
    int32_t band_ = -1, spinning_ = -1;
};

TLix_SelBallForm*& Lix_SelBallForm();
TLix_BallForm*& Lix_BallForm();

// The choice window, made and registered when missing, opened.
void OpenZodiacChoice();
// The draw announcement of sign 1-12; other signs change nothing.
void StartZodiacDraw(uint8_t sign);
// The scene's window table reaches both windows by name.
void InstallZodiacWindows(ClientContext& context);

}  // namespace qc
