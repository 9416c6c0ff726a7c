#include "world/man_extras.h"

#include "engine/picture/mem8bit.h"

namespace qc {

TManExtras::TManExtras() { FlashPlaces[0].Once = 1; }
TManExtras::~TManExtras() = default;

}  // namespace qc
