// The small multi-purpose bonus window: by its mode the introducer menu, the bonus-point
// rewards A, B and C, a check-in code with its pass phrase, or one of three reward
// exchange lists; hidden, it owns the introducer prompts. One at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_CloseButton;

class TMav_Bonus : public Tqo_Form {
public:
    TMav_Bonus();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Applies the mode's layout and lines (mode 3: the check-in code and pass phrase from
    // the payload), focuses the window and makes it modal.
    void ShowMode(uint8_t mode, const ByteString& payload);
    void ApplyChoice();
    void Close();

    int32_t Choice = 0;
    uint8_t Mode = 1;
    Tqo_CloseButton* CloseButton = nullptr;
    ByteString CheckInCode, PassPhrase;
    std::vector<ByteString> Lines;

private:
    // The clickable lines of the mode: window-relative hit rectangles in line order.
    std::vector<platform::Rect> HitRects() const;
};

TMav_Bonus*& BonusWindow();
// Creates, registers and shows the window in `mode` unless one exists.
void OpenBonusWindow(uint8_t mode, const ByteString& payload);
// The introducer prompts (server 174/20 and 174/21), owned by a hidden window.
void AskIntroducerAccount();
void AskIntroducerName();
// The introducer account's check; on success sends its number. The owner closes either way.
void CheckReferrerCode(bool ok, const ByteString& account);

}  // namespace qc
