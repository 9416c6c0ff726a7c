// The sea's module: the ship messages, the sea service and the ship's input.
#pragma once

#include "core/client_module.h"

namespace qc {

class SeaModule final : public ClientModule {
public:
    std::string_view Name() const override { return "sea"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
