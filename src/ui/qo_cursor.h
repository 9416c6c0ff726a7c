// The cursor object. For now it holds only what the window framework reads and writes:
// whether something is held on the cursor and whether the held item's icon is shown at
// the mouse. The cursor actions, pictures and picks join it later.
#pragma once

namespace qc {

class Tqo_Cursor {
public:
    void SetHolding(bool flag) { Holding = flag; }

    bool Holding = false;       // an item or a carried world object is on the cursor
    bool ShowHeldIcon = false;  // a dragged item slot asks for its icon at the mouse
};

// The one cursor; null until the user-interface core creates it.
extern Tqo_Cursor* GameCursor;

// Whether anything is held on the cursor (false without a cursor).
bool CursorHoldsSomething();

}  // namespace qc
