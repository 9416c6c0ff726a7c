// The server events' module: the event group's messages and the contest windows.
#pragma once

#include "core/client_module.h"

namespace qc {

class EventsModule final : public ClientModule {
public:
    std::string_view Name() const override { return "events"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

// Installs the rules that the battle and the crafting features reach through the core
// links (move timing, restricted items).
void InstallEventRuleLinks();

}  // namespace qc
