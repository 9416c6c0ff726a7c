// The server events' module: the event group's messages.
#pragma once

#include "core/client_module.h"

namespace qc {

class EventsModule final : public ClientModule {
public:
    std::string_view Name() const override { return "events"; }
    void RegisterMessages(MessageRegistry& messages) override;
};

}  // namespace qc
