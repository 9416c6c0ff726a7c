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
};

LinksSlot<MazeMapLinks>& MazeMapSlot();

}  // namespace qc
