/*
 * Keeps the server's date-time and its tick base in one instance; both start at zero and change
 * through the returned references.
 */
#include "core/server_clock.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct CoreServerClockInstances {
    double ServerDateTime = 0;
    uint32_t ServerTimeBase = 0;
};

}  // namespace

double& ServerDateTime() { return Instance<CoreServerClockInstances>().ServerDateTime; }
uint32_t& ServerTimeBase() { return Instance<CoreServerClockInstances>().ServerTimeBase; }

}  // namespace qc
