/*
 * Keeps one set of values, all zero at first, handed out by reference.
 */
#include "core/server_stored_values.h"

#include "base/single_state.h"

namespace qc {

struct CoreServerStoredValuesInstances {
    ServerStoredValues Values;
};

ServerStoredValues& StoredValues() { return Instance<CoreServerStoredValuesInstances>().Values; }

}  // namespace qc
