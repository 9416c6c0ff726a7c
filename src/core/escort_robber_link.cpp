/*
 * Holds one callback per state store; calling it while empty throws std::bad_function_call.
 */
#include "core/escort_robber_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreEscortRobberInstances {
    std::function<void()> Mark;
};

std::function<void()>& EscortRobberMark() { return Instance<CoreEscortRobberInstances>().Mark; }

}  // namespace qc
