// The poison mines laid on a battle's cells: each cell's mine and owner words, the list of
// mined cells (6-byte entries: the cell's column j, its row i, the rest 0) that the grid
// draws from, the flag that tells it the list changed, and which side-1 fighters stepped
// on a mine.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qc {

struct PoisonMineCell {
    uint16_t Mine = 0;
    uint16_t Owner = 0;
};

class PoisonMines {
public:
    static constexpr int32_t kCellMax = 250;  // i and j 0..250
    static constexpr int32_t kFighters = 250;

    // Lays `mine` on cell (i, j) for `owner` and lists the cell. A list entry zeroed by a
    // removal is taken again before the list grows, so laying and lifting mines all
    // battle long never runs the list out. An index above 250 raises a RangeError.
    void Place(int32_t i, int32_t j, uint16_t mine, uint16_t owner);
    // Clears cell (i, j) and zeroes the first list entry naming it (it stays in the list).
    void Remove(int32_t i, int32_t j);
    PoisonMineCell At(int32_t i, int32_t j) const;
    void MarkHit(int32_t slot);  // side-1 slot 0..249
    bool Hit(int32_t slot) const;
    void Clear();

    std::vector<std::array<uint8_t, 6>> List;  // [0, Count) in use
    int32_t Count = 0;
    uint8_t Changed = 0;

private:
    static int32_t CellKey(int32_t i, int32_t j);
    std::unordered_map<int32_t, PoisonMineCell> cells_;
    std::vector<uint8_t> used_;  // beside List: 1 for an entry that names a mine
    std::array<uint8_t, kFighters> hit_{};
};

// The mines of the battle record in use; the record's reset (every new battle) clears them.
PoisonMines& BattleMines();

}  // namespace qc
