#include "games/uvo_happypoke.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct GamesUvoHappypokeInstances {
    TUvo_HappyPoke* HappyPoke = nullptr;
};

TUvo_HappyPoke*& HappyPoke() { return Instance<GamesUvoHappypokeInstances>().HappyPoke; }

void TUvo_HappyPoke::Close() { Visible = false; }

void CloseHappyPokeIfOpen() {
    if (!HappyPoke()) return;
    TUvo_HappyPoke* board = HappyPoke();
    HappyPoke() = nullptr;
    board->Close();
    delete board;
}

}  // namespace qc
