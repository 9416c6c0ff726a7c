/*
 * Turns a mini-game kind into a newly made game object, passing the constructor arguments that
 * tell apart the kinds sharing one class. The caller owns the result through the unique_ptr, and
 * nothing is remembered between calls. Some kinds need another call or assignment after
 * construction, and that is done before the object is handed out. A kind without a case throws
 * instead of giving null.
 */
#include "games/arcade/arcade_games.h"

#include <string>

#include "base/errors.h"
#include "games/arcade/big_eagle.h"
#include "games/arcade/bird.h"
#include "games/arcade/dodge_arrows.h"
#include "games/arcade/ferla_finderror.h"
#include "games/arcade/hit_light.h"
#include "games/arcade/light_jump.h"
#include "games/arcade/mav_jigsaw.h"
#include "games/arcade/mav_paper.h"
#include "games/arcade/poison.h"
#include "games/arcade/rud_hos.h"
#include "games/arcade/rud_drinkwine.h"
#include "games/arcade/ulm_fastblade.h"
#include "games/arcade/vy_catchfish.h"
#include "games/arcade/vy_catchman.h"
#include "games/arcade/vy_firetoad.h"
#include "games/arcade/wy_flapfly.h"
#include "games/arcade/yx_bee.h"
#include "games/arcade/yx_fruit.h"
#include "games/arcade/zv_magicball.h"
#include "games/arcade/zv_smallgame.h"

namespace qc {

std::unique_ptr<SmallGame> CreateArcadeGame(int32_t kind) {
    switch (kind) {
    case 1: case 62:
        return std::make_unique<TRud_DrinkWine>(kind);
    case 2:
        return std::make_unique<THitLight>(0, 0);
    case 18:
        // The level comes from the carried items at the moment of creation, while kinds 2 and 46
        // pass 0 and differ in the second argument.
        return std::make_unique<THitLight>(THitLight::LevelOfCarriedItems(), 0);
    case 46:
        return std::make_unique<THitLight>(0, 1);
    case 3:
        return std::make_unique<TDodgeArrows>();
    case 4:
        return std::make_unique<TLightJump>();
    case 5: {
        // Read once so that both arguments rest on the same count. The division drops the
        // remainder: 27 birds give 3, and fewer than 9 give 0.
        const int32_t birds = TBird::BirdsOfArt();
        return std::make_unique<TBird>(5, birds / 9, birds);
    }
    case 25: case 64:
        return std::make_unique<TBird>(kind, 5, 15);
    case 6:
        return std::make_unique<TMav_Paper>(6, TMav_Paper::LevelOfArt());
    case 26: case 51: case 63:
        return std::make_unique<TMav_Paper>(kind, 1);
    case 11: case 53:
        return std::make_unique<TVy_CatchFishHandle>();
    case 20: {
        // The host starts kind 20 only while no game runs, so a new object is always made.
        auto game = std::make_unique<Tzv_MagicBall>(0);
        // Set while the concrete type is still at hand, since the caller receives a plain
        // SmallGame.
        game->opponent = 1;
        return game;
    }
    case 9:
        return std::make_unique<Tzv_CarveBee>();
    case 19: {
        // A running needle game is reused by the host; this makes the object when none runs.
        auto game = std::make_unique<Tzv_CarveBee>();
        // Kind 9 returns the same class just as constructed; this call is the whole difference for
        // kind 19.
        game->ReuseForKind(19);
        return game;
    }
    case 7: case 49:
        return std::make_unique<TPoison>(kind);
    case 8:
        return std::make_unique<TBigEagle>();
    case 12: case 54:
        return std::make_unique<CFruit>();
    case 13:
        return std::make_unique<CBee>();
    case 14: case 47: case 48: case 52: case 60: {
        // The position in this array is the variant number: kind 48 stops the search at 2. The
        // search has no end check, so a case label added above must also be added here, or the
        // loop runs past the array.
        static constexpr int32_t kCatchKinds[5] = {14, 47, 48, 52, 60};
        uint8_t variant = 0;
        while (kCatchKinds[variant] != kind) ++variant;
        return std::make_unique<TVy_CatchManHandle>(variant);
    }
    case 15:
        return std::make_unique<TVy_FireToadHandle>();
    case 32:
        return std::make_unique<TFerla_FindError>();
    case 27:
        return std::make_unique<Twy_FlapFly>();
    case 28:
        return std::make_unique<TUlm_FastBlade>();
    case 16:
        return std::make_unique<TRud_Hos>();
    case 24: case 33: case 34: case 35: case 50: {
        auto game = std::make_unique<TMav_Jigsaw>(kind);
        game->Shuffle();
        return game;
    }
    default:
        // The table, puzzle and shark games come before this one; every other kind that
        // names a game is one of the above.
        throw RangeError("mini-game kind " + std::to_string(kind));
    }
}

}  // namespace qc
