// The games' module: the item mall and the number lottery (messages, the mall service,
// the scene's lottery link).
#pragma once

#include "core/client_module.h"

namespace qc {

class GamesModule final : public ClientModule {
public:
    std::string_view Name() const override { return "games"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
