// The application layer's module: the stage controller's messages (login, account,
// own values) and the chat unit's, and the data files' checksums.
#pragma once

#include "app/client_module.h"

namespace qc {

class AppModule final : public ClientModule {
public:
    std::string_view Name() const override { return "app"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
