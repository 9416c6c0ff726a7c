// The game master's monitor of one player: the command window's attribute query starts it,
// F9 ends it. While it is on, the server's answer about the player also goes to the monitor
// file, and with `Minutes` above 0 the main loop asks for `Target`'s record again every
// `Minutes`.
#pragma once

#include <cstdint>

#include "base/single_state.h"

namespace qc {

struct GmMonitor {
    bool On = false;
    int32_t Minutes = 0;
    int32_t Target = 0;
};

struct CoreGmMonitorInstances {
    GmMonitor Monitor;
};

inline GmMonitor& GameMasterMonitor() { return Instance<CoreGmMonitorInstances>().Monitor; }

}  // namespace qc
