// The arcade games by mini-game kind, as the scene controller's host asks for them.
#pragma once

#include <cstdint>
#include <memory>

#include "core/services/small_game_service.h"

namespace qc {

// The game object of an arcade `kind`; any other kind is a range error.
std::unique_ptr<SmallGame> CreateArcadeGame(int32_t kind);

}  // namespace qc
