// The composition root: the one place that knows every subsystem. It holds the table of
// the subsystems' modules in layer order, adds them to a context and installs them: every
// module's server messages first, then every module's services, links and input.
#pragma once

namespace qc {

class ClientContext;

// Adds every subsystem's module to the context in layer order (once; a context that has
// them keeps them).
void AddClientModules(ClientContext& context);

// Adds the modules and registers every module's server messages, in layer order.
void RegisterAllHandlers(ClientContext& context);

// Adds the modules and installs every module's services, links and input, in layer order.
void InstallServices(ClientContext& context);

// Both of the above, in that order.
void BuildClient(ClientContext& context);

}  // namespace qc
