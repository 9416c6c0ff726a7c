// Path finders on small rectangular windows of walk cells. Their user fills every cell
// of a window around the walker, asks for a path between two cells of it and turns the
// answer into pixel waypoints itself.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/errors.h"

namespace qc {

struct GridPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const GridPoint&) const = default;
};

// Direction code (0..7) of a one-cell move by (dx, dy); -1 for any other step.
int DirectionCode(int32_t dx, int32_t dy);

// Breadth-first search with eight neighbours on a grid of 16-bit cells (0 free,
// -1 blocked), a straight-line stepper and the turn points of a path.
class Tqo_FindPath {
public:
    void SetSize(int32_t width, int32_t height);
    void SetMaxSteps(int32_t n);
    // Inline: the user refills the whole window before every search.
    void SetCell(int32_t x, int32_t y, int16_t value) {
        if (!Inside(x, y)) throw RangeError();
        grid_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = value;
    }
    int16_t GetCell(int32_t x, int32_t y) const;

    // Floods from the goal; on success the path runs from (fromX, fromY) at index 0 to
    // (toX, toY) at index count - 1 with the fewest moves. False sets count to 0. The
    // flood leaves its layer numbers in the grid, so refill it before the next search.
    bool FindPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    // The straight line from (x1, y1) towards (x2, y2) up to the first blocked cell.
    void LinePath(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The path indexes where a new straight run begins (turns[0] = 0).
    void BuildTurnList();

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t MaxSteps() const { return maxSteps_; }
    int32_t Count() const { return count_; }
    GridPoint PathAt(int32_t i) const;
    int32_t TurnCount() const { return turnCount_; }
    // Turn indexes are 32-bit: a path of the longest allowed length (more than 256
    // points) keeps every turn index.
    int32_t TurnAt(int32_t i) const;

private:
    int16_t& Cell(int32_t x, int32_t y);
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    void StorePoint(int32_t x, int32_t y);

    std::vector<int16_t> grid_;
    std::vector<GridPoint> frontA_;
    std::vector<GridPoint> frontB_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t maxSteps_ = 0;
    int32_t count_ = 0;
    std::vector<GridPoint> path_;
    int32_t turnCount_ = 0;
    std::vector<int32_t> turns_;
};

// Best-first search on the cells of a diamond (isometric) map, with a small penalty for
// turning; gives the first cell to enter and the last cell of every straight run.
class Tqo_FindDiamondPath {
public:
    struct RowCol {
        int32_t row = 0;
        int32_t col = 0;
        bool operator==(const RowCol&) const = default;
    };

    // Cells keep coordinates in 8 bits: cols and rows must lie in 1..128 (RangeError).
    void SetSize(int32_t cols, int32_t rows);
    void SetMaxSteps(int32_t n);
    void Reset();
    void SetCell(int32_t row, int32_t col, uint8_t blocked) { At(row, col).blocked = blocked; }
    bool FindPath(int32_t startRow, int32_t startCol, int32_t targetRow, int32_t targetCol);

    int32_t StepCount() const { return stepCount_; }
    RowCol NextCell() const;
    int32_t TurnCount() const { return turnCount_; }
    RowCol TurnAt(int32_t i) const;
    int32_t MaxSteps() const { return maxSteps_; }

    // The waypoints list belongs to the user; the finder never writes it.
    int32_t waypointCount = 0;
    std::vector<RowCol> waypoints;

private:
    struct DCell {
        uint8_t blocked = 0;
        uint8_t open = 1;
        int8_t parentRow = -1, parentCol = -1;
        // The order in which the search met the cell: ties between equal estimates go to
        // the cell met first.
        uint16_t order = 0;
        // DirectionCode of the move from the parent into the cell (-1 without a parent),
        // kept beside the parent so that expanding the cell need not work it out.
        int8_t entry = -1;
        // Costs are 32-bit: on the largest grid (128 x 128) a path's cost passes 32,767.
        int32_t cost = 0;
        int32_t estimate = 0;
    };
    DCell& At(int32_t row, int32_t col) {
        if (!Inside(row, col)) throw RangeError();
        return grid_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col)];
    }
    bool Inside(int32_t row, int32_t col) const {
        return row >= 0 && col >= 0 && row < rows_ && col < cols_;
    }
    void Expand(int32_t row, int32_t col);
    // Queue entries name a cell by its place, row << 7 | col.
    DCell& Place(int32_t place) {
        return grid_[static_cast<std::size_t>((place >> 7) * cols_ + (place & 127))];
    }
    void Offer(const DCell& cell, int32_t place, bool firstMet);
    int32_t PopBest();
    int32_t Estimate(int32_t row, int32_t col) const;

    // Open cells bucketed by estimate. A step costs 10 or 11 and moves the distance part
    // by at most 10, so a cell offered while expanding a cell of estimate e gets an
    // estimate in e .. e + 21: the estimates taken never decrease and every waiting one
    // lies within 22 of the smallest, so 32 buckets used round serve any grid. Within a
    // bucket the cell met first goes first: cells met for the first time come in the
    // order met (a plain queue); a cell offered again on a better route keeps its old
    // order and waits in the bucket's small heap. An entry whose cell has been closed or
    // has since got a better estimate is skipped when it comes up.
    struct Bucket {
        std::vector<uint16_t> firstMet;
        std::size_t head = 0;
        std::vector<uint32_t> again;  // order << 15 | place, smallest first
    };
    static constexpr int32_t kBuckets = 32;

    std::vector<DCell> grid_;
    int32_t cols_ = 0;
    int32_t rows_ = 0;
    int32_t startRow_ = 0, startCol_ = 0;
    int32_t targetRow_ = 0, targetCol_ = 0;
    std::array<Bucket, kBuckets> buckets_;
    int32_t lowest_ = 0;       // the smallest estimate that may still wait
    uint32_t filled_ = 0;      // bit k: bucket k may hold entries, stale ones included
    uint16_t met_ = 0;
    int32_t maxSteps_ = 0;
    int32_t stepCount_ = 0;
    std::vector<RowCol> nextCell_;
    int32_t turnCount_ = 0;
    std::vector<RowCol> turns_;
};

}  // namespace qc
