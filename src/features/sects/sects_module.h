// The sects' module: the sect and casino messages and the shared text prompt.
#pragma once

#include "core/client_module.h"

namespace qc {

class SectsModule final : public ClientModule {
public:
    std::string_view Name() const override { return "sects"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
