// The martial arts' module. The arts' catalogue and the picture cache are program
// objects that the windows service makes at start-up. It registers the own character's
// study and deletion messages (whose notes name arts from the catalogue) and what the
// arts' cursor numbers do when their action ends.
#pragma once

#include "core/client_module.h"

namespace qc {

class KungfuModule final : public ClientModule {
public:
    std::string_view Name() const override { return "kungfu"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
