// Parts of the client that are not built yet answer through null forms; each logs
// "not built: <what>" the first time it is asked (later calls are silent), so a gap is
// visible in the log instead of a silent skip.
#pragma once

#include <string_view>

namespace qc {

void LogNotBuilt(std::string_view what);

// Forgets which gaps were logged (tests).
void ResetNotBuiltLog();

}  // namespace qc
