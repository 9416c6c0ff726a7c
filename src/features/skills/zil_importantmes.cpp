#include "features/skills/zil_importantmes.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSkillsZilImportantmesInstances {
    Tzil_ImportantMes* ImportantMes = nullptr;
};

Tzil_ImportantMes*& ImportantMes() { return Instance<FeaturesSkillsZilImportantmesInstances>().ImportantMes; }

}  // namespace qc
