#include "handlers/qo_rankunion.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct HandlersQoRankunionInstances {
    Tqo_RankUnion* RankUnion = nullptr;
};

Tqo_RankUnion*& RankUnion() { return Instance<HandlersQoRankunionInstances>().RankUnion; }

}  // namespace qc
