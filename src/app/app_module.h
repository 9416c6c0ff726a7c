// The shell's module: the stage controller's messages (login, account, own values) and
// its windows (login, dark code, new character).
#pragma once

#include "core/client_module.h"
#include "core/core_module.h"  // WindowClasses, for the shell and the root

namespace qc {

class AppModule final : public ClientModule {
public:
    std::string_view Name() const override { return "app"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
