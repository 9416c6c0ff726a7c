// Small containers of the engine: the z-ordered list of window elements and the sliding
// window of cache cells laid over a larger scrolling grid of tiles.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qc {

class Tqo_Element;

// An ordered list of element references whose position is the stacking position (the
// last item is on top). The elements are not owned.
class Tqo_ZOrderList {
public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // The element at index, nullptr when the index is outside 0..Count-1.
    Tqo_Element* Items(int32_t index) const;
    int32_t Add(Tqo_Element* element);
    // Removes the first occurrence; returns the index it had, -1 when absent.
    int32_t Remove(const Tqo_Element* element);
    // Removes the item at index; an index outside 0..Count-1 raises RangeError.
    void Delete(int32_t index);
    // Moves the item to the end; an index outside 0..Count-1 is ignored.
    void BringToFront(int32_t index);
    int32_t IndexOf(const Tqo_Element* element) const;

private:
    std::vector<Tqo_Element*> items_;
};

// Base of the animated tile holders: a frame index and one "loaded" flag per frame.
class Tqo_CahPic {
public:
    virtual ~Tqo_CahPic() = default;
    void SetFrameFlags(uint8_t value) { frameFlags.fill(value); }

    int32_t frameIndex = 0;
    std::array<uint8_t, 3> frameFlags{};
};

// A rows x cols window of cells over a grid; cell [i][j] stands for grid position
// (reference row + i, reference col + j). Each cell holds an object of the owner and a
// flag (0 = the content does not belong to the cell's current grid position).
class Tqo_CacheArray {
public:
    struct Cell {
        uint8_t flag = 0;
        void* object = nullptr;
    };

    // Raises PlainError "invalid row, col" when rows < 3 or cols < 3 (nothing changes).
    void SetSize(int32_t rows, int32_t cols);
    // Cell access; an index outside the array raises PlainError "invalid index".
    void SetObject(int32_t row, int32_t col, void* object);
    // Holders that ResetWithObjects and RecentreWithObjects reset must be put in through
    // this overload (a derived holder converts to its Tqo_CahPic base here).
    void SetObject(int32_t row, int32_t col, Tqo_CahPic* holder) {
        SetObject(row, col, static_cast<void*>(holder));
    }
    void SetFlag(int32_t row, int32_t col, uint8_t flag);
    void GetCell(int32_t row, int32_t col, Cell& out) const;

    void Reset(int32_t row, int32_t col);
    // As Reset, and every cell's object (a Tqo_CahPic) gets frame 0 and flags 0.
    void ResetWithObjects(int32_t row, int32_t col);
    // Moves the window; cells still in view keep their content, the others are recycled
    // with an object that left the window and flag 0.
    void Recentre(int32_t row, int32_t col);
    void RecentreWithObjects(int32_t row, int32_t col);

    int32_t Rows() const { return rows_; }
    int32_t Cols() const { return cols_; }
    int32_t RefRow() const { return refRow_; }
    int32_t RefCol() const { return refCol_; }

private:
    Cell& At(int32_t row, int32_t col);
    const Cell& At(int32_t row, int32_t col) const;
    void DoRecentre(int32_t row, int32_t col, bool withObjects);
    void DoReset(int32_t row, int32_t col, bool withObjects);

    int32_t refRow_ = 0;
    int32_t refCol_ = 0;
    int32_t cols_ = 0;
    int32_t rows_ = 0;
    std::vector<Cell> cells_;  // rows_ x cols_, row-major
};

}  // namespace qc
