// The transport module: the cart messages and the cart service.
#pragma once

#include "core/client_module.h"

namespace qc {

class TransportModule final : public ClientModule {
public:
    std::string_view Name() const override { return "transport"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
