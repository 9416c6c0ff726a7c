#include "features/pets/zv_textinputform.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesPetsZvTextinputformInstances {
    Tzv_TextInputForm* Zv_TextInputForm = nullptr;
};

Tzv_TextInputForm*& Zv_TextInputForm() { return Instance<FeaturesPetsZvTextinputformInstances>().Zv_TextInputForm; }

}  // namespace qc
