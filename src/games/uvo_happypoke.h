// TUvo_HappyPoke: the poke-board game window. This first share is what a lost or ended
// connection needs: whether the board is open, and closing it.
#pragma once

namespace qc {

class TUvo_HappyPoke {
public:
    // Leaves the poke board: hides the window and marks it closed (the board's leave
    // request joins when the game itself is built).
    void Close();

    bool Visible = true;
};

// The open poke board, or null.
TUvo_HappyPoke*& HappyPoke();

// Closes and frees the poke board when it is open.
void CloseHappyPokeIfOpen();

}  // namespace qc
