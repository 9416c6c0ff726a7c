// The services that span sibling subsystems, so that no one subsystem's module can build
// them without including another: the windows service (it makes and frees the windows of
// the economy, pets, skills, games and ranking as well as the core ones), the game
// stage's service (its busy check reads the skills' and the economy's windows) and the
// mini-game host's service (the arcade games, the system bar, the practice window and
// the important-notice window). They go when the windows register themselves with their
// own modules.
#pragma once

#include "core/client_module.h"

namespace qc {

class GlueModule final : public ClientModule {
public:
    std::string_view Name() const override { return "glue"; }
    void Install(ClientContext& context) override;
};

}  // namespace qc
