// The maze map window as the item use and the input routers reach it: the events
// subsystem owns the window and installs its links.
#pragma once

#include "base/links.h"

namespace qc {

class Tqo_GrBasic;

class MazeMapLinks {
public:
    virtual ~MazeMapLinks() = default;
    // Shows the maze map by the maze-map item (the menu handler's maze-map flag set).
    virtual void ShowByItem() {}
    // The window while it exists (null otherwise).
    virtual Tqo_GrBasic* Window() { return nullptr; }
    // The game stage's windows are made: the maze map is made with them, hidden (not on a
    // cross-server link).
    virtual void CreateForGame() {}
    // The game stage's windows are freed: the maze map with them.
    virtual void FreeForGame() {}
};

LinksSlot<MazeMapLinks>& MazeMapSlot();

}  // namespace qc
