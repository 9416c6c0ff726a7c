// Single 8-bit pictures taken straight from an archive of the data root (the world
// model's effects, the small games' pictures).
#pragma once

#include <memory>
#include <string_view>

#include "engine/picture/mem8bit.h"

namespace qc {

// One entry of an archive under the data root; null when the archive or the entry is
// missing or unreadable (the caller then draws nothing).
std::unique_ptr<Tqo_Mem8bit> LoadArchivePicture(std::string_view archive, std::string_view entry);

}  // namespace qc
