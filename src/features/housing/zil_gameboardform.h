// Tzil_Game_BoardForm: the game table of a house lists thirty small games; pressing a
// name starts that game and closes the board.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "features/housing/house_list_thumb.h"

namespace qc {

class Tzil_Game_BoardForm : public HouseNameListForm {
public:
    Tzil_Game_BoardForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The thirty games listed (once, however often the board is shown), focused and modal.
    void ShowGames();
    // The row of the list (1-based) under a screen point, 0 for none.
    int32_t RowAt(int32_t x, int32_t y) const;
};

// The board (null while none is open).
Tzil_Game_BoardForm*& GameBoardForm();

// The small-game kind of board row 1..30 (rows 1-9 the row, 10-15 one more, 16-30 two
// more); 0 for any other row.
int32_t BoardGameKind(int32_t row);
// Made and registered when missing, shown; the house handler notes that a board game runs.
void ShowGameBoard();
void CloseGameBoard();

}  // namespace qc
