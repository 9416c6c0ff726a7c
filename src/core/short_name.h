// Names for narrow labels (home-server labels, name prefixes): cut to 5 bytes while either
// of the main window's first two client-variant flags is set, else to 6. The cut never
// splits a double-byte character, so it may keep one byte less.
#pragma once

#include "base/bytestring.h"

namespace qc {

ByteString ShortenName(const ByteString& name);

// The main window gives its two flags at its creation.
void SetShortNameVariants(bool first, bool second);

}  // namespace qc
