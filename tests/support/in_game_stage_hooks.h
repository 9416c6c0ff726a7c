// The routing hooks of a whole-client wire test that runs on the game stage: the stage
// is the game's, everything else as the game's hooks have it.
#pragma once

#include "windows/game_routing_hooks.h"

namespace qc::test {

class InGameStageHooks final : public GameRoutingHooks {
public:
    Stage CurrentStage() const override { return Stage::Game; }
};

}  // namespace qc::test
