#include "windows/contest_fields.h"

#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsContestFieldsInstances {
    ControlBarContestFields Contest;
};

ControlBarContestFields& ControlBarContest() { return Instance<WindowsContestFieldsInstances>().Contest; }

}  // namespace qc
