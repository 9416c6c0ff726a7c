#include "games/uvo_happypoke.h"

namespace qc {

TUvo_HappyPoke* HappyPoke = nullptr;

void TUvo_HappyPoke::Close() { Visible = false; }

void CloseHappyPokeIfOpen() {
    if (!HappyPoke) return;
    TUvo_HappyPoke* board = HappyPoke;
    HappyPoke = nullptr;
    board->Close();
    delete board;
}

}  // namespace qc
