/*
 * Hands out the single shared marriage record by reference, so writes reach later readers.
 */
#include "world/own_marriage.h"

#include "base/single_state.h"

namespace qc {

struct WorldOwnMarriageInstances {
    OwnMarriageState Marriage;
};

OwnMarriageState& OwnMarriage() { return Instance<WorldOwnMarriageInstances>().Marriage; }

}  // namespace qc
