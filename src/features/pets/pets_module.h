// The pets' module: the pet windows service.
#pragma once

#include "core/client_module.h"

namespace qc {

class PetsModule final : public ClientModule {
public:
    std::string_view Name() const override { return "pets"; }
    void Install(ClientContext& context) override;
};

}  // namespace qc
