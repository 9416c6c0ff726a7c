// An operation of the running client that is not built yet logs "not built: <owner>:
// <operation>" the first time it is asked (later calls are silent), so a gap is visible in
// the log instead of a silent skip. Each such site calls LogNotBuilt itself, with the owner
// (the subsystem that would build the operation) and the operation as literals, so the
// gaps can be listed by owner (scripts/not-built, which fails on any other way of logging
// them). The null forms of the services are test doubles and log nothing.
#pragma once

#include <string_view>

namespace qc {

void LogNotBuilt(std::string_view owner, std::string_view operation);

// Forgets which gaps were logged (tests).
void ResetNotBuiltLog();

}  // namespace qc
