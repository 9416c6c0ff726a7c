#include "features/pets/zv_textinputform.h"

namespace qc {

Tzv_TextInputForm* Zv_TextInputForm = nullptr;

}  // namespace qc
