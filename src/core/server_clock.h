// The server's date-time as the client keeps it: taken from the server, advanced by the
// main loop in whole seconds, read by the rules that depend on the server's time of day.
#pragma once

#include <cstdint>

namespace qc {

// The server's date-time in days (0: not known yet) and the game tick it was taken at.
double& ServerDateTime();
uint32_t& ServerTimeBase();

}  // namespace qc
