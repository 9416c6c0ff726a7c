// The feature message handlers' module: the sub-codes of the stage controller's
// first-level codes that it passes on, and the contest messages.
#pragma once

#include "core/client_module.h"

namespace qc {

class HandlersModule final : public ClientModule {
public:
    std::string_view Name() const override { return "handlers"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
