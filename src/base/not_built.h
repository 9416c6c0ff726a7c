// Parts of the client that are not built yet answer through null forms; each logs
// "not built: <owner>: <operation>" the first time it is asked (later calls are silent), so
// a gap is visible in the log instead of a silent skip. The owner is the subsystem that
// would build the operation, so the gaps can be listed by owner (scripts/not-built).
#pragma once

#include <string_view>

namespace qc {

void LogNotBuilt(std::string_view owner, std::string_view operation);

// Forgets which gaps were logged (tests).
void ResetNotBuiltLog();

}  // namespace qc
