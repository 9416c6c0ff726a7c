// The maze map: the maze's overview picture and, over it, the picture of every area the
// player has opened. Shown by the maze-map item; the next key or a click puts it away.
#pragma once

#include <array>
#include <cstdint>

#include "ui/qo_form.h"

namespace qc {

class Tuvo_ShowMap : public Tqo_Form {
public:
    Tuvo_ShowMap();
    void Draw(Tqo_MenuHandler& handler) override;

    int32_t Overview = -1;
    std::array<int32_t, 18> Areas{};  // the picture of area n at n - 1
};

// Where area n (1..18) is drawn, relative to the window: six areas a row, 60 apart.
struct MazeAreaPlace {
    int32_t x, y;
};
MazeAreaPlace MazeAreaPosition(int32_t n);

Tuvo_ShowMap*& ShowMapWindow();
// Made and registered, hidden, with the game stage's windows, except on a cross-server
// link; freed with them.
void CreateMazeMapForGame();
void FreeMazeMapForGame();
// Shows the map by the item: the menu handler's maze-map flag set and the window focused.
void ShowMazeMapByItem();
void InstallMazeMapLinks();

}  // namespace qc
