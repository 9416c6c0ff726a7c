// The pets' module: the pet windows service and code 183 (mercenaries, Q-pets, pet bag).
#pragma once

#include "core/client_module.h"

namespace qc {

class PetsModule final : public ClientModule {
public:
    std::string_view Name() const override { return "pets"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
