// The inner-force window: a small modal menu of the uses of inner force; a press on a row
// runs that use's checks, sends the power-use request and closes the window.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Role;

// The inner force the healing of art 1002 needs at its level (0 outside 50-100).
int32_t Art1002ForceCost(int32_t level);
// The cost of the force-scaled uses: (cost byte x maximum inner force) div 300.
int64_t ScaledForceCost(const Tqo_Role& role);

class TMav_UseForce : public Tqo_Form {
public:
    static constexpr uint8_t kNoRow = 100;

    TMav_UseForce();
    ~TMav_UseForce() override;

    // Adds the art rows the own character may use, takes the focus and becomes modal.
    void Open();
    void Close();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // A press at window-relative coordinates.
    void PressAt(int32_t wx, int32_t wy);
    // The acupoint pick's end: sends kind 10 to the character under the mouse.
    void TargetPicked();
    // The row whose hit area holds the point, or -1.
    int32_t RowAt(int32_t wx, int32_t wy) const;

    uint16_t ClickedRow = kNoRow;
    uint8_t LastRow = 7;
    uint8_t Art1002Row = kNoRow;
    uint8_t AcupointRow = kNoRow;
    Tqo_Button* CloseButton = nullptr;

private:
    // Unregisters and frees the window at the end of the tick.
    void Finish();
    ByteString RowText(int32_t row, int32_t& x) const;
};

// The inner-force window while it exists.
TMav_UseForce*& Mav_UseForce();
// The command panel's opening: creates, registers and opens it when none exists.
void OpenInnerForceWindow();

}  // namespace qc
