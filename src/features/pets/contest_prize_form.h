// Tqo_PrizeForm: the prize choice of a contest's first three places. The server offers the
// prizes of the place; the player drags three of them into the choice cells, in order of
// preference, and confirms.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

// The prizes of places 1 to 3, 30 ids a row (0: none); the window reads the first 15.
extern const std::array<std::array<uint16_t, 30>, 3> ContestPrizeTable;

// The item ids of the window's cells: 18 grid cells (row by row, six to a row), then the
// three choice cells.
constexpr int32_t kPrizeGridCells = 18;
constexpr int32_t kPrizeCells = kPrizeGridCells + 3;
using PrizeCellIds = std::array<uint16_t, kPrizeCells>;
// What an offer for a place (1 to 3) puts in the cells: with nothing chosen the first
// three prizes are the choices; otherwise each chosen id that is one of the place's
// prizes, once, and the rest of the prizes fill the grid.
PrizeCellIds PrizeCellsOf(uint8_t place, const std::vector<uint16_t>& chosen);

class Tqo_PrizeImage : public Tqo_Image {
public:
    explicit Tqo_PrizeImage(Tqo_GrBasic* parent);
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void DblClick() override {}
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    uint8_t Hovering = 0;
    uint32_t HoverStart = 0;
    int32_t ItemId = 0;
};

// The prize cell's twin that other windows show their items with (the daily-login
// rewards): it draws while dragged too, and a cell that holds an item can always be
// dragged.
class Tqo_OrderImage final : public Tqo_PrizeImage {
public:
    explicit Tqo_OrderImage(Tqo_GrBasic* parent) : Tqo_PrizeImage(parent) {}
    void Paint() override;
};

// Makes order cells for the windows of other subsystems (core/order_image_link.h).
void InstallOrderImageLink();

class Tqo_PrizeForm final : public Tqo_Form {
public:
    Tqo_PrizeForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void ClearCells();
    void FillPrizes(uint8_t place, const std::vector<uint16_t>& chosen);
    // Sends the three choices, or refuses with a note while one is empty.
    void Confirm();
    // A drop of one cell onto another swaps their items.
    void ExchangeCells(Tqo_GrBasic* dragged, Tqo_Element* target);

    std::array<Tqo_PrizeImage*, kPrizeCells> Cells{};
};

// Null until the first offer.
Tqo_PrizeForm*& PrizeForm();
// An offer from the server: the window is made on first use, filled and focused. A place
// outside 1 to 3 has no prizes: the offer is refused and logged.
void OpenPrizeChoice(uint8_t place, const std::vector<uint16_t>& chosen);

}  // namespace qc
