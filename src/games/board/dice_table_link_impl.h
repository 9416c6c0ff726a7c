// The games' form of the scene's dice-table link: the frame and the mouse go to the table
// of the dice kind in use (0 the house table, 1 the team table).
#pragma once

#include "scene/dice_table_link.h"

namespace qc {

class GamesDiceTableLink final : public DiceTableLink {
public:
    void DrawDice(Tqo_PlainPic& work) override;
    bool DiceMouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void DiceMouseUp(int32_t button, int32_t x, int32_t y) override;
    void DiceMouseMove(int32_t x, int32_t y) override;
};

}  // namespace qc
