#include "features/economy/vy_backhandle.h"

namespace qc {

TVy_BackHandle* BackHandle = nullptr;

}  // namespace qc
