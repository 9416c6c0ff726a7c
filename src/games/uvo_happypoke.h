// TUvo_HappyPoke: the poke board, a shared board of 10 x 10 squares. Each square can be
// poked once for game points; the server decides what a poke yields and reports every
// poke on the board, the player's own and other players'. Closing always tells the
// server that the player left the board.
#pragma once

#include <array>
#include <cstdint>

#include "base/payload_reader.h"
#include "ui/qo_form.h"

namespace qc {

class TUvo_HappyPoke : public Tqo_Form {
public:
    TUvo_HappyPoke();
    ~TUvo_HappyPoke() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open();
    // Tells the server, clears modality and frees the window at the end of the tick.
    void Close();
    void PokeAnswered(bool ok);

    // The server's messages (the reader stands after the sub-code).
    static void ShowBoard(PayloadReader& r);
    static void UpdateBoard(PayloadReader& r);
    static void PokeResult(PayloadReader& r);

    // Column and row 1 to 10 of the square holding screen point (x, y); false outside.
    static bool SquareAt(int32_t x, int32_t y, int32_t& column, int32_t& row);
    bool Poked(int32_t column, int32_t row) const;

    int32_t LabelPicture = -1, MarkPicture = -1;
    uint8_t RightCounter = 5, LeftCounter = 55;
    uint8_t ChosenColumn = 0, ChosenRow = 0;
    uint16_t BoardWord = 0;
    uint32_t BoardId = 0;
    uint8_t PokingAllowed = 1;
    // By column, then row (index (column - 1) * 10 + row - 1); 1 = poked.
    std::array<uint8_t, 100> Squares{};
};

// The open poke board, or null.
TUvo_HappyPoke*& HappyPoke();

// Closes the poke board when it is open (a lost connection, the character leaving).
void CloseHappyPokeIfOpen();

}  // namespace qc
