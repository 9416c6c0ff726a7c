#include "games/arcade/arcade_games.h"

#include <string>

#include "base/not_built.h"
#include "games/arcade/vy_catchfish.h"

namespace qc {

std::unique_ptr<SmallGame> CreateArcadeGame(int32_t kind) {
    switch (kind) {
    case 11: case 53:
        return std::make_unique<TVy_CatchFishHandle>();
    default:
        LogNotBuilt("games", "mini-game kind " + std::to_string(kind));
        return nullptr;
    }
}

}  // namespace qc
