#include "engine/util/pathfind.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>

#include "base/errors.h"

namespace qc {

int DirectionCode(int32_t dx, int32_t dy) {
    static constexpr int kCodes[3][3] = {
        // dy = -1, 0, +1
        {1, 2, 3},   // dx = -1
        {0, -1, 4},  // dx = 0
        {7, 6, 5},   // dx = +1
    };
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return -1;
    return kCodes[dx + 1][dy + 1];
}

// ---- Tqo_FindPath ------------------------------------------------------------

namespace {
constexpr int kNeighbourDx[8] = {0, -1, 0, 1, -1, -1, 1, 1};
constexpr int kNeighbourDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
}  // namespace

void Tqo_FindPath::SetSize(int32_t width, int32_t height) {
    if (width < 1 || height < 1) throw RangeError();
    const std::size_t cells = CheckedMul<std::size_t>(static_cast<std::size_t>(width),
                                                      static_cast<std::size_t>(height));
    grid_.assign(cells, 0);
    // A layer never holds more than every cell once plus the walker's cell once per
    // neighbour that enters it, so a frontier of that size can never overflow (the
    // classic 4 x (width + height) could on a maze with many equally distant cells).
    frontA_.assign(cells + 8, GridPoint{});
    frontB_.assign(cells + 8, GridPoint{});
    width_ = width;
    height_ = height;
}

void Tqo_FindPath::SetMaxSteps(int32_t n) {
    if (n < 0) throw RangeError();
    path_.assign(static_cast<std::size_t>(n), GridPoint{});
    turns_.assign(static_cast<std::size_t>(n), 0);
    maxSteps_ = n;
    count_ = 0;
    turnCount_ = 0;
}

int16_t& Tqo_FindPath::Cell(int32_t x, int32_t y) {
    if (!Inside(x, y)) throw RangeError();
    return grid_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

int16_t Tqo_FindPath::GetCell(int32_t x, int32_t y) const {
    return const_cast<Tqo_FindPath*>(this)->Cell(x, y);
}

GridPoint Tqo_FindPath::PathAt(int32_t i) const { return path_[CheckIndex(i, count_)]; }

int32_t Tqo_FindPath::TurnAt(int32_t i) const { return turns_[CheckIndex(i, turnCount_)]; }

void Tqo_FindPath::StorePoint(int32_t x, int32_t y) {
    path_[CheckIndex(count_, path_.size())] = {x, y};
    ++count_;
}

bool Tqo_FindPath::FindPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    count_ = 0;
    if (!Inside(fromX, fromY)) throw RangeError();
    int16_t& goal = Cell(toX, toY);
    if (goal == -1) return false;
    if (maxSteps_ < 1) return false;
    goal = 1;
    std::vector<GridPoint>* cur = &frontA_;
    std::vector<GridPoint>* other = &frontB_;
    std::size_t curCount = 0;
    (*cur)[curCount++] = {toX, toY};
    int32_t reached = (toX == fromX && toY == fromY) ? 1 : 0;

    int16_t* const cells = grid_.data();
    const int32_t w = width_, h = height_;
    const std::ptrdiff_t walkerAt = static_cast<std::ptrdiff_t>(fromY) * w + fromX;
    // The walker's cell is entered whatever it holds: it is cleared for the flood, which
    // then finds it like any free cell, and gets its old value back if never reached.
    const int16_t walkerWas = cells[walkerAt];
    if (reached == 0) cells[walkerAt] = 0;
    std::ptrdiff_t offsets[8];
    for (int n = 0; n < 8; ++n) offsets[n] = static_cast<std::ptrdiff_t>(kNeighbourDy[n]) * w + kNeighbourDx[n];

    for (int32_t layer = 2; layer <= maxSteps_ && reached == 0; ++layer) {
        // Every cell enters a frontier at most once (it is marked as it enters), so a
        // frontier never outgrows the cell count.
        std::size_t otherCount = 0;
        const int16_t mark = Narrow<int16_t>(layer);
        GridPoint* const next = other->data();
        const GridPoint* const from = cur->data();
        for (std::size_t k = curCount; k-- > 0;) {
            const GridPoint p = from[k];
            int16_t* const at = cells + (static_cast<std::ptrdiff_t>(p.y) * w + p.x);
            if (p.x > 0 && p.y > 0 && p.x < w - 1 && p.y < h - 1) {
                // Away from the border every neighbour is inside.
                for (int n = 0; n < 8; ++n) {
                    int16_t& cell = at[offsets[n]];
                    if (cell != 0) continue;
                    cell = mark;
                    next[otherCount++] = {p.x + kNeighbourDx[n], p.y + kNeighbourDy[n]};
                }
                continue;
            }
            for (int n = 0; n < 8; ++n) {
                const int32_t nx = p.x + kNeighbourDx[n];
                const int32_t ny = p.y + kNeighbourDy[n];
                if (!Inside(nx, ny)) continue;
                int16_t& cell = at[offsets[n]];
                if (cell != 0) continue;
                cell = mark;
                next[otherCount++] = {nx, ny};
            }
        }
        if (cells[walkerAt] != 0) reached = layer;
        if (reached != 0 || otherCount == 0) break;
        std::swap(cur, other);
        curCount = otherCount;
    }
    if (reached == 0) cells[walkerAt] = walkerWas;
    if (reached == 0) return false;

    // Trace from the walker down the layer numbers to the goal.
    StorePoint(fromX, fromY);
    int32_t x = fromX, y = fromY;
    for (int32_t v = reached - 1; v >= 1; --v) {
        bool found = false;
        for (int n = 0; n < 8 && !found; ++n) {
            const int32_t nx = x + kNeighbourDx[n];
            const int32_t ny = y + kNeighbourDy[n];
            if (Inside(nx, ny) && Cell(nx, ny) == v) {
                x = nx;
                y = ny;
                found = true;
            }
        }
        if (!found) {  // cannot happen after a correct flood; fail rather than guess
            count_ = 0;
            return false;
        }
        StorePoint(x, y);
    }
    return true;
}

void Tqo_FindPath::LinePath(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    count_ = 0;
    // Visits a cell: false when it is blocked (the line ends before it).
    auto visit = [this](int32_t x, int32_t y) {
        if (Cell(x, y) == -1) return false;
        StorePoint(x, y);
        return true;
    };
    const int64_t dx = static_cast<int64_t>(x2) - x1;
    const int64_t dy = static_cast<int64_t>(y2) - y1;
    if (dx == 0) {
        const int32_t s = dy < 0 ? -1 : 1;
        for (int32_t y = y1;; y += s) {
            if (!visit(x1, y)) return;
            if (y == y2) return;
        }
    }
    if (dy == 0) {
        const int32_t s = dx < 0 ? -1 : 1;
        for (int32_t x = x1;; x += s) {
            if (!visit(x, y1)) return;
            if (x == x2) return;
        }
    }
    const int32_t sx = dx < 0 ? -1 : 1;
    const int32_t sy = dy < 0 ? -1 : 1;
    const int64_t adx = std::llabs(dx);
    const int64_t ady = std::llabs(dy);
    int64_t err = 0;
    int32_t x = x1, y = y1;
    if (ady > adx) {
        for (int64_t k = 0; k <= ady; ++k) {
            if (!visit(x, y)) return;
            if (k == ady) return;
            y += sy;
            err += adx;
            if (err >= ady) {
                err -= ady;
                x += sx;
            }
        }
    } else {
        for (int64_t k = 0; k <= adx; ++k) {
            if (!visit(x, y)) return;
            if (k == adx) return;
            x += sx;
            err += ady;
            if (err >= adx) {
                err -= adx;
                y += sy;
            }
        }
    }
}

void Tqo_FindPath::BuildTurnList() {
    turnCount_ = 0;
    int previous = -1;
    for (int32_t i = 1; i < count_; ++i) {
        const GridPoint a = path_[static_cast<std::size_t>(i - 1)];
        const GridPoint b = path_[static_cast<std::size_t>(i)];
        int code = DirectionCode(b.x - a.x, b.y - a.y);
        if (code < 0) code = previous;  // not a one-cell move: keeps the previous code
        if (code != previous) {
            turns_[CheckIndex(turnCount_, turns_.size())] = i - 1;
            ++turnCount_;
            previous = code;
        }
    }
}

// ---- Tqo_FindDiamondPath -------------------------------------------------------

void Tqo_FindDiamondPath::SetSize(int32_t cols, int32_t rows) {
    if (cols < 1 || rows < 1 || cols > 128 || rows > 128) throw RangeError();
    grid_.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), DCell{});
    cols_ = cols;
    rows_ = rows;
}

void Tqo_FindDiamondPath::SetMaxSteps(int32_t n) {
    if (n < 0) throw RangeError();
    nextCell_.assign(static_cast<std::size_t>(n), RowCol{});
    turns_.assign(static_cast<std::size_t>(n), RowCol{});
    waypoints.assign(static_cast<std::size_t>(n), RowCol{});
    maxSteps_ = n;
}

void Tqo_FindDiamondPath::Reset() {
    for (auto& c : grid_) {
        c.parentRow = c.parentCol = -1;
        c.entry = -1;
        c.open = 1;
    }
}

Tqo_FindDiamondPath::RowCol Tqo_FindDiamondPath::NextCell() const {
    return nextCell_[CheckIndex(0, nextCell_.size())];
}

Tqo_FindDiamondPath::RowCol Tqo_FindDiamondPath::TurnAt(int32_t i) const {
    return turns_[CheckIndex(i, turnCount_)];
}

inline int32_t Tqo_FindDiamondPath::Estimate(int32_t row, int32_t col) const {
    const int32_t dr = std::abs(targetRow_ - row);
    const int32_t dc = std::abs(targetCol_ - col);
    return 10 * (dr > dc ? dr : dc);
}

namespace {
constexpr int kDiamondDr[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kDiamondDc[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// DirectionCode of each of those moves.
constexpr int kDiamondCode[8] = {2, 3, 4, 5, 6, 7, 0, 1};
}  // namespace

inline void Tqo_FindDiamondPath::Offer(const DCell& cell, int32_t place, bool firstMet) {
    // Outside the window of waiting estimates cannot happen (see Bucket); refuse rather
    // than file the cell under the wrong estimate.
    if (cell.estimate < lowest_ || cell.estimate - lowest_ >= kBuckets) throw RangeError();
    const int32_t slot = cell.estimate & (kBuckets - 1);
    Bucket& b = buckets_[static_cast<std::size_t>(slot)];
    filled_ |= uint32_t{1} << slot;
    if (firstMet) {
        b.firstMet.push_back(static_cast<uint16_t>(place));
    } else {
        b.again.push_back(uint32_t{cell.order} << 15 | static_cast<uint32_t>(place));
        std::push_heap(b.again.begin(), b.again.end(), std::greater<>());
    }
}

// The open cell of the smallest estimate, the one met first among equals, as row << 7 |
// col; -1 when none.
int32_t Tqo_FindDiamondPath::PopBest() {
    while (filled_ != 0) {
        // Straight to the nearest bucket that may hold entries: on a maze the estimates
        // climb through many values that no cell has.
        lowest_ += std::countr_zero(std::rotr(filled_, lowest_ & (kBuckets - 1)));
        const int32_t slot = lowest_ & (kBuckets - 1);
        Bucket& b = buckets_[static_cast<std::size_t>(slot)];
        bool haveFirst = b.head < b.firstMet.size();
        if (!haveFirst && b.again.empty()) {
            b.firstMet.clear();
            b.head = 0;
            filled_ &= ~(uint32_t{1} << slot);
            continue;
        }
        int32_t place = 0;
        if (haveFirst) {
            place = b.firstMet[b.head];
            // Equal orders (a search without Reset keeps the last search's orders on
            // cells it met then) go to the cell of the smaller row, then column.
            const uint32_t key = uint32_t{Place(place).order} << 15 | static_cast<uint32_t>(place);
            if (!b.again.empty() && b.again.front() < key) haveFirst = false;
        }
        if (haveFirst) {
            ++b.head;
        } else {
            std::pop_heap(b.again.begin(), b.again.end(), std::greater<>());
            place = static_cast<int32_t>(b.again.back() & 0x7FFF);
            b.again.pop_back();
        }
        const DCell& cell = Place(place);
        if (cell.open == 0 || cell.estimate != lowest_) continue;
        return place;
    }
    return -1;
}

void Tqo_FindDiamondPath::Expand(int32_t row, int32_t col) {
    // Locals throughout: the cells' byte fields may alias the members, which the loop
    // would otherwise read again after every store.
    const int32_t cols = cols_;
    const int32_t at = row * cols + col;
    DCell* const cells = grid_.data();
    const int32_t g = cells[at].cost;
    const int entry = cells[at].entry;
    const int32_t targetRow = targetRow_, targetCol = targetCol_;
    // Away from the border every neighbour is inside.
    const bool interior = row > 0 && col > 0 && row < rows_ - 1 && col < cols - 1;
#pragma GCC unroll 8
    for (int n = 0; n < 8; ++n) {
        const int32_t nr = row + kDiamondDr[n];
        const int32_t nc = col + kDiamondDc[n];
        if (!interior && !Inside(nr, nc)) continue;
        DCell& nb = cells[at + kDiamondDr[n] * cols + kDiamondDc[n]];
        if (nb.blocked != 0 || nb.open == 0) continue;
        const bool firstMet = nb.parentRow == -1;
        const int32_t cost = g + (firstMet || kDiamondCode[n] == entry ? 10 : 11);
        if (!firstMet && nb.cost <= cost) continue;
        const int32_t dr = std::abs(targetRow - nr), dc = std::abs(targetCol - nc);
        nb.cost = cost;
        nb.estimate = cost + 10 * (dr > dc ? dr : dc);
        nb.parentRow = static_cast<int8_t>(row);
        nb.parentCol = static_cast<int8_t>(col);
        nb.entry = static_cast<int8_t>(kDiamondCode[n]);
        if (firstMet) nb.order = met_++;
        Offer(nb, nr << 7 | nc, firstMet);
    }
}

bool Tqo_FindDiamondPath::FindPath(int32_t startRow, int32_t startCol, int32_t targetRow,
                                   int32_t targetCol) {
    if (!Inside(startRow, startCol) || !Inside(targetRow, targetCol)) throw RangeError();
    if (startRow == targetRow && startCol == targetCol) {
        stepCount_ = 0;
        return true;
    }
    startRow_ = startRow;
    startCol_ = startCol;
    targetRow_ = targetRow;
    targetCol_ = targetCol;
    for (Bucket& b : buckets_) {
        b.firstMet.clear();
        b.head = 0;
        b.again.clear();
    }
    filled_ = 0;
    met_ = 0;
    DCell& s = At(startRow, startCol);
    s.cost = 0;
    s.estimate = Estimate(startRow, startCol);
    lowest_ = s.estimate;
    Expand(startRow, startCol);
    s.open = 0;

    // Best first: the open cell of the smallest estimate, the one met first among equals.
    // Each round closes one cell, so the rounds are bounded by the number of cells, also
    // for a search without Reset.
    const std::size_t limit = grid_.size() + 1;
    for (std::size_t round = 0; round < limit; ++round) {
        const int32_t best = PopBest();
        if (best < 0) return false;
        const int32_t bestRow = best >> 7, bestCol = best & 127;
        if (bestRow == targetRow && bestCol == targetCol) {
            // Trace the parents back to the start.
            stepCount_ = 0;
            turnCount_ = 0;
            int previous = -2;
            int32_t cr = targetRow, cc = targetCol;
            for (std::size_t k = 0; !(cr == startRow && cc == startCol); ++k) {
                if (k >= limit) throw RangeError();
                const DCell& cell = At(cr, cc);
                if (cell.parentRow < 0) throw RangeError();
                ++stepCount_;
                nextCell_[CheckIndex(0, nextCell_.size())] = {cr, cc};
                const int code = DirectionCode(cr - cell.parentRow, cc - cell.parentCol);
                if (code != previous) {
                    turns_[CheckIndex(turnCount_, turns_.size())] = {cr, cc};
                    ++turnCount_;
                }
                previous = code;
                const int32_t pr = cell.parentRow, pc = cell.parentCol;
                cr = pr;
                cc = pc;
            }
            return true;
        }
        Expand(bestRow, bestCol);
        At(bestRow, bestCol).open = 0;
    }
    return false;
}

}  // namespace qc
