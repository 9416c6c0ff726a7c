/*
 * Keeps two index-based containers: a stacking list of element pointers, and a fixed window of
 * cells that slides over a larger grid. The window stores its cells in one row-major vector, and
 * cell access goes through the bounds check in At. Moving the window shuffles cells in place, so
 * the objects in them are reused rather than created or freed; a move too far for any overlap
 * falls back to a plain reset. SetSize has to come first, since the array starts with no cells.
 */
#include "engine/util/containers.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"

namespace qc {

// ---- Tqo_ZOrderList --------------------------------------------------------

Tqo_Element* Tqo_ZOrderList::Items(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

int32_t Tqo_ZOrderList::Add(Tqo_Element* element) {
    // Nothing filters duplicates or null, so an element added twice needs two Remove calls.
    items_.push_back(element);
    return Count() - 1;
}

int32_t Tqo_ZOrderList::Remove(const Tqo_Element* element) {
    const int32_t i = IndexOf(element);
    if (i >= 0) items_.erase(items_.begin() + i);
    return i;
}

void Tqo_ZOrderList::Delete(int32_t index) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(CheckIndex(index, items_.size())));
}

void Tqo_ZOrderList::BringToFront(int32_t index) {
    if (index < 0 || index >= Count()) return;
    auto it = items_.begin() + index;
    // Rotating by one keeps the order of the others: index 1 of A B C D gives A C D B. For the
    // last item the range is a single element and nothing moves.
    std::rotate(it, it + 1, items_.end());
}

int32_t Tqo_ZOrderList::IndexOf(const Tqo_Element* element) const {
    auto it = std::find(items_.begin(), items_.end(), element);
    return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
}

// ---- Tqo_CacheArray --------------------------------------------------------

void Tqo_CacheArray::SetSize(int32_t rows, int32_t cols) {
    if (rows < 3 || cols < 3) throw PlainError("invalid row, col");
    // The new cells are built before any member changes, so a failed allocation leaves the old
    // window intact. On success the old flags and object pointers are gone, while the reference
    // position stays.
    std::vector<Cell> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
}

Tqo_CacheArray::Cell& Tqo_CacheArray::At(int32_t row, int32_t col) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) throw PlainError("invalid index");
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
                  static_cast<std::size_t>(col)];
}

const Tqo_CacheArray::Cell& Tqo_CacheArray::At(int32_t row, int32_t col) const {
    return const_cast<Tqo_CacheArray*>(this)->At(row, col);
}

void Tqo_CacheArray::SetObject(int32_t row, int32_t col, void* object) { At(row, col).object = object; }
void Tqo_CacheArray::SetFlag(int32_t row, int32_t col, uint8_t flag) { At(row, col).flag = flag; }
void Tqo_CacheArray::GetCell(int32_t row, int32_t col, Cell& out) const { out = At(row, col); }

namespace {

void ClearHolder(void* object) {
    // The cast from void* adjusts no address, so the stored pointer must be exactly a Tqo_CahPic
    // pointer. Empty cells are skipped.
    if (auto* p = static_cast<Tqo_CahPic*>(object)) {
        p->frameIndex = 0;
        p->SetFrameFlags(0);
    }
}

}  // namespace

void Tqo_CacheArray::DoReset(int32_t row, int32_t col, bool withObjects) {
    refRow_ = row;
    refCol_ = col;
    // Objects stay in their cells; only their content is marked stale.
    for (auto& c : cells_) {
        c.flag = 0;
        if (withObjects) ClearHolder(c.object);
    }
}

void Tqo_CacheArray::Reset(int32_t row, int32_t col) { DoReset(row, col, false); }
void Tqo_CacheArray::ResetWithObjects(int32_t row, int32_t col) { DoReset(row, col, true); }
void Tqo_CacheArray::Recentre(int32_t row, int32_t col) { DoRecentre(row, col, false); }
void Tqo_CacheArray::RecentreWithObjects(int32_t row, int32_t col) { DoRecentre(row, col, true); }

void Tqo_CacheArray::DoRecentre(int32_t newRow, int32_t newCol, bool withObjects) {
    // 64-bit differences: far jumps never overflow, they just reset.
    const int64_t dr = static_cast<int64_t>(newRow) - refRow_;
    const int64_t dc = static_cast<int64_t>(newCol) - refCol_;
    // A shift of a full window on either axis leaves no overlap: with 3 rows, dr = 3 resets but dr
    // = 2 still keeps one row. Passing this test also makes the narrowing to 32 bits below
    // lossless.
    if (dr <= -rows_ || dr >= rows_ || dc <= -cols_ || dc >= cols_) {
        DoReset(newRow, newCol, withObjects);
        return;
    }
    // Swap cells so that [i][j] receives [i + dr][j + dc]. Rows are walked upwards for a
    // positive shift and downwards for a negative one (likewise columns), so every
    // source is read before anything is swapped into it. Swapping (rather than copying)
    // leaves the objects that left the window in the cells that come into view.
    const int32_t r = static_cast<int32_t>(dr);
    const int32_t c = static_cast<int32_t>(dc);
    // Recentring on the current position keeps every flag, unlike Reset.
    if (r != 0 || c != 0) {
        for (int32_t k = 0; k < rows_; ++k) {
            const int32_t i = r >= 0 ? k : rows_ - 1 - k;
            const int32_t si = i + r;
            if (si < 0 || si >= rows_) continue;
            for (int32_t m = 0; m < cols_; ++m) {
                const int32_t j = c >= 0 ? m : cols_ - 1 - m;
                const int32_t sj = j + c;
                if (sj < 0 || sj >= cols_) continue;
                std::swap(At(i, j), At(si, sj));
            }
        }
        for (int32_t i = 0; i < rows_; ++i) {
            for (int32_t j = 0; j < cols_; ++j) {
                // Cells whose source lay outside the old window now hold recycled objects. With 4
                // columns and c = -1, column 0 is cleared and columns 1 to 3 keep their content.
                const bool outside = i + r < 0 || i + r >= rows_ || j + c < 0 || j + c >= cols_;
                if (!outside) continue;
                Cell& cell = At(i, j);
                cell.flag = 0;
                if (withObjects) ClearHolder(cell.object);
            }
        }
    }
    refRow_ = newRow;
    refCol_ = newCol;
}

}  // namespace qc
