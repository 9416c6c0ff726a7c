// The composition root: the one place that knows every subsystem. It registers each
// subsystem's server messages with the context's registry and installs the services
// that the built subsystems offer.
#pragma once

namespace qc {

class ClientContext;

// Registers every subsystem's message handlers (each from its own *_handlers.cpp).
void RegisterAllHandlers(ClientContext& context);

// Installs the services of the built subsystems into the context.
void InstallServices(ClientContext& context);

// Both of the above, in that order.
void BuildClient(ClientContext& context);

}  // namespace qc
