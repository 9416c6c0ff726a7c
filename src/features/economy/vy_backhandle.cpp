#include "features/economy/vy_backhandle.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyVyBackhandleInstances {
    TVy_BackHandle* BackHandle = nullptr;
};

TVy_BackHandle*& BackHandle() { return Instance<FeaturesEconomyVyBackhandleInstances>().BackHandle; }

}  // namespace qc
