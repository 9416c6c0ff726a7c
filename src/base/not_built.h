// Parts of the client that are not built yet answer through null forms; each logs
// "not built: <what>" the first time it is asked (later calls are silent), so a gap is
// visible in the log instead of a silent skip.
#pragma once

#include <string_view>

namespace qc {

void LogNotBuilt(std::string_view what);

// The same with the owning subsystem and the operation as two fields
// ("not built: <owner>: <operation>"), so the gaps can be listed by owner.
void LogNotBuilt(std::string_view owner, std::string_view operation);

// Forgets which gaps were logged (tests).
void ResetNotBuiltLog();

}  // namespace qc
