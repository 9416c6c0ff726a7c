#include "features/skills/zil_importantmes.h"

namespace qc {

Tzil_ImportantMes* ImportantMes = nullptr;

}  // namespace qc
