// What the scene asks of the dice tables while it shows them (scene mode 4): the frame
// of the table of the dice kind in use and the mouse events the tables take. The games
// build the tables and install their form; the base form draws and takes nothing.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class Tqo_PlainPic;

class DiceTableLink {
public:
    virtual ~DiceTableLink() = default;
    // Runs the open table's rules and paints the whole screen, once a frame.
    virtual void DrawDice(Tqo_PlainPic& work);
    // A press (true: taken, the windows do not see it), a release and a move.
    virtual bool DiceMouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y);
    virtual void DiceMouseUp(int32_t button, int32_t x, int32_t y);
    virtual void DiceMouseMove(int32_t x, int32_t y);
};

LinksSlot<DiceTableLink>& DiceTableLinks();

}  // namespace qc
