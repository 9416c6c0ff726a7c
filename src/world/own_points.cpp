/*
 * Hands out the single shared points record by reference, so writes reach later readers.
 */
#include "world/own_points.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct WorldOwnPointsInstances {
    TOwnPoints Points;
};

}  // namespace

TOwnPoints& OwnPoints() { return Instance<WorldOwnPointsInstances>().Points; }

}  // namespace qc
