// The world's module: the characters' and the own character's messages, the parties and
// the ground items; the world and own-character services; what the widgets and the
// outgoing messages read of the world; the ground items under the mouse.
#pragma once

#include "app/client_module.h"

namespace qc {

class WorldModule final : public ClientModule {
public:
    std::string_view Name() const override { return "world"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
