// The server's answers to work at the spots of a work zone: each attempt's result (100),
// the sowing of a plot (102), growth stages (103), plot values (108) and which spots can
// be worked (109, 101).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterWorkHandlers(MessageRegistry& m);

}  // namespace qc
