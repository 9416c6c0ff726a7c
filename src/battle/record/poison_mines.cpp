/*
 * Keeps a battle's mines in two forms: a map from cell key to mine and owner words for lookups,
 * and the flat List of cell entries, with used_ telling live entries from freed ones. Place and
 * Remove change both together, At reads the map alone, and BattleMines hands out the one shared
 * instance. The fighters' hit flags are separate and stay set until Clear.
 */
#include "battle/record/poison_mines.h"

#include "base/errors.h"
#include "base/single_state.h"

namespace qc {

struct BattleRecordMineInstances {
    PoisonMines Mines;
};

PoisonMines& BattleMines() { return Instance<BattleRecordMineInstances>().Mines; }

int32_t PoisonMines::CellKey(int32_t i, int32_t j) {
    if (i < 0 || i > kCellMax || j < 0 || j > kCellMax) throw RangeError("mine cell");
    // Row-major key: cell (2, 3) gives 2 * 251 + 3 = 505, and no two cells within the bounds share
    // a key.
    return i * (kCellMax + 1) + j;
}

void PoisonMines::Place(int32_t i, int32_t j, uint16_t mine, uint16_t owner) {
    cells_[CellKey(i, j)] = PoisonMineCell{mine, owner};
    const std::array<uint8_t, 6> entry{static_cast<uint8_t>(j), static_cast<uint8_t>(i), 0, 0, 0, 0};
    // A zeroed entry is told from a mine on cell (0, 0) by its use mark, not its bytes.
    for (int32_t k = 0; k < Count; ++k) {
        if (used_[static_cast<size_t>(k)] == 0) {
            List[static_cast<size_t>(k)] = entry;
            used_[static_cast<size_t>(k)] = 1;
            return;
        }
    }
    // One entry a cell at most is ever needed at once; beyond that the list is full.
    if (Count >= (kCellMax + 1) * (kCellMax + 1)) throw RangeError("mine list");
    // used_ grows in step with List, since both are read at the same index k below Count.
    List.resize(static_cast<size_t>(Count) + 1);
    used_.resize(static_cast<size_t>(Count) + 1);
    List[static_cast<size_t>(Count)] = entry;
    used_[static_cast<size_t>(Count)] = 1;
    ++Count;
}

void PoisonMines::Remove(int32_t i, int32_t j) {
    cells_.erase(CellKey(i, j));
    for (int32_t k = 0; k < Count; ++k) {
        std::array<uint8_t, 6>& e = List[static_cast<size_t>(k)];
        if (used_[static_cast<size_t>(k)] != 0 && e[0] == j && e[1] == i) {
            e = {};
            used_[static_cast<size_t>(k)] = 0;
            return;
        }
    }
}

PoisonMineCell PoisonMines::At(int32_t i, int32_t j) const {
    const auto it = cells_.find(CellKey(i, j));
    return it == cells_.end() ? PoisonMineCell{} : it->second;
}

void PoisonMines::MarkHit(int32_t slot) {
    if (slot < 0 || slot >= kFighters) throw RangeError("mine fighter");
    hit_[static_cast<size_t>(slot)] = 1;
}

bool PoisonMines::Hit(int32_t slot) const {
    // Unlike MarkHit, a slot outside 0..249 is answered with false rather than an error.
    return slot >= 0 && slot < kFighters && hit_[static_cast<size_t>(slot)] != 0;
}

void PoisonMines::Clear() { *this = PoisonMines{}; }

}  // namespace qc
