// The daily-life commands' shared rules: the pending cursor work that the game-table
// command ends before its menu opens.
#pragma once

#include <cstdint>

namespace qc {

// What the cursor is busy with when the game-table menu is asked for.
struct PendingCursorWork {
    bool practiceWindow = false;  // the martial-art practice window exists
    int32_t cursor = 0;           // the cursor number
    bool goldStoveOpen = false;   // the gold-stove window is shown
    bool carrying = false;        // the cursor carries something (marks 1 and 2)
    uint8_t advancedWorkState = 0;
};

// The end code of the cursor's pending work (0 when nothing is pending): 1 for the
// practice window, 2 for cursor 22, 3 for cursor 47, the gold stove, a carried object and
// cursor 88 during advanced work (state 2). The first that applies decides.
int32_t GameTableEndCode(const PendingCursorWork& work);

// Own character ids 71..400 are reserved: most commands do nothing for them.
bool IsReservedCharacterId(int32_t id);

}  // namespace qc
