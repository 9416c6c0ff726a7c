#include "games/lix_selectform.h"

namespace qc {

TLix_SelectForm* Lix_SelectForm = nullptr;

}  // namespace qc
