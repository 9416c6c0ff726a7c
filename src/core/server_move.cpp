/*
 * Keeps one move state, initially with nothing pending and input not blocked.
 */
#include "core/server_move.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct CoreServerMoveInstances {
    ServerMoveState State;
};

}  // namespace

ServerMoveState& ServerMove() { return Instance<CoreServerMoveInstances>().State; }

}  // namespace qc
