// The economy's module: trade, stalls and shops; the scene's NPC shop link.
#pragma once

#include "app/client_module.h"

namespace qc {

class EconomyModule final : public ClientModule {
public:
    std::string_view Name() const override { return "economy"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
