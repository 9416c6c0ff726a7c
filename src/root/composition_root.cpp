#include "root/composition_root.h"

#include "app/client_context.h"

namespace qc {

void RegisterAllHandlers(ClientContext& context) {
    (void)context;
}

void InstallServices(ClientContext& context) {
    (void)context;
}

void BuildClient(ClientContext& context) {
    RegisterAllHandlers(context);
    InstallServices(context);
}

}  // namespace qc
