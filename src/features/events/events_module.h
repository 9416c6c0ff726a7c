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

}  // namespace qc
