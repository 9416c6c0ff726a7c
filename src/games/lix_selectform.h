// TLix_SelectForm: the mall unit's small choice window ("add001", 194x195 at (300, 200)):
// a blue title line and choice lines centred (or, when wider than the window, wrapped to
// two rows at x 12); the line under the mouse is highlighted and a press on a highlighted
// line hides the window, clears the modal state and reports the line. One instance is
// created with the user-interface core and registered there.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "games/lix_unit.h"
#include "ui/qo_form.h"

namespace qc {

class TLix_SelectForm : public Tqo_Form {
public:
    using ChooseCallback = std::function<void(bool ok, int32_t line)>;

    TLix_SelectForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Shows lines 0 (the title) to n and makes the window modal and focused.
    void ShowChoices(const std::vector<ByteString>& lines, ChooseCallback onChoose);
    void Choose();

    uint8_t Shown = 0;
    ChooseCallback OnChoose;
    uint8_t Highlighted = 0;  // 0: none
    std::vector<TLix_StrList> Lines;
};

// Created by the user-interface core (null before).
TLix_SelectForm*& Lix_SelectForm();

}  // namespace qc
