// What one line costs the log's total limit (kLogTotalBytesPerSecond): the bytes its sink
// writes for it. The default counts the text and one line end; a sink that adds a stamp,
// a level tag or a two-byte line end installs its own count (the daily logs do), so that
// the limit holds for what reaches the files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/diag.h"

namespace qc {

using LogLineBytes = uint64_t (*)(LogLevel level, size_t textBytes);

// Installs a count (nullptr: the default) and returns the previous one.
LogLineBytes SetLogLineBytes(LogLineBytes count);

}  // namespace qc
