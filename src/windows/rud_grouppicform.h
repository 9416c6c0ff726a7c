// The party's portraits in the top-left corner (TRud_GroupPicForm): the leader, then the
// members, each in a 38-pixel column; in a battle a life gauge under each portrait and the
// order mark "令" of the one campaign battle that hands it out. The name of the portrait
// under the mouse is the panel's hint. It reads the own party every frame and keeps
// nothing but the last hint.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "ui/qo_form.h"

namespace qc {

// The portrait (kind, number) of a figure code: codes 1-16 kind 0, codes 128-143 kind 1
// with number code - 127; nullopt for a code without a portrait.
std::optional<std::pair<int32_t, int32_t>> PartyPortraitOf(uint8_t figure);
// The colour of a life gauge of `length` pixels: green above 26, red below 10, else yellow.
uint16_t PartyGaugeColour(int32_t length);
// The slot (0 the leader, j member j - 1) whose hover square holds (x, y), among slots
// 0..lastSlot; -1 for none.
int32_t PartySlotAt(int32_t x, int32_t y, int32_t lastSlot);

class TRud_GroupPicForm : public Tqo_Form {
public:
    TRud_GroupPicForm();
    void Draw(Tqo_MenuHandler& handler) override;
    void DrawHint() override;
};

TRud_GroupPicForm*& GroupPicForm();

}  // namespace qc
