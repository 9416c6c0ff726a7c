#include "windows/command_daily.h"

namespace qc {

int32_t GameTableEndCode(const PendingCursorWork& w) {
    if (w.practiceWindow) return 1;
    if (w.cursor == 22) return 2;
    if (w.cursor == 47) return 3;
    if (w.goldStoveOpen) return 3;
    if (w.carrying) return 3;
    if (w.cursor == 88 && w.advancedWorkState == 2) return 3;
    return 0;
}

bool IsReservedCharacterId(int32_t id) { return id >= 71 && id <= 400; }

}  // namespace qc
