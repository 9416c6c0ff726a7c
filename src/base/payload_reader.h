// PayloadReader: the strict reader of a received record's payload, as the stage
// controller's handlers read it. Offsets count from the first byte after the code byte;
// integers are little-endian; a short string is a length byte and that many bytes; a
// text runs to the end. Reading past the end raises a range error, which ends the
// handler (the dispatcher logs and drops that one record). Unlike the shared message
// reader, nothing missing ever reads as zero here. It is the byte reader in its strict
// mode.
#pragma once

#include "base/byte_io.h"

namespace qc {

using PayloadReader = ByteReader;

}  // namespace qc
