/*
 * Checks a z-ordered list of element references and a two-dimensional cell cache that follows a
 * moving window. The cache tests share a fixture that gives each of 16 x 11 cells its own holder
 * object and a flag of 1. After a recentring, a flag still at 1 marks a cell whose content was
 * kept, and a 0 marks one that was cleared. The holder addresses show where each object went,
 * since recentring moves the objects between cells instead of making new ones.
 */
#include "engine/util/containers.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "base/errors.h"

namespace qc {
namespace {

TEST(ZOrderList, OrderAndBadIndexes) {
    // The list only stores and compares the references; it never touches the elements.
    int storage[4] = {};
    auto* a = reinterpret_cast<Tqo_Element*>(&storage[0]);
    auto* b = reinterpret_cast<Tqo_Element*>(&storage[1]);
    auto* c = reinterpret_cast<Tqo_Element*>(&storage[2]);
    auto* d = reinterpret_cast<Tqo_Element*>(&storage[3]);
    Tqo_ZOrderList z;
    EXPECT_EQ(z.Add(a), 0);
    EXPECT_EQ(z.Add(b), 1);
    EXPECT_EQ(z.Add(c), 2);
    EXPECT_EQ(z.Items(-1), nullptr);
    EXPECT_EQ(z.Items(3), nullptr);
    z.BringToFront(2);  // the last item: unchanged
    z.BringToFront(-1);
    z.BringToFront(3);
    EXPECT_EQ(z.Items(0), a);
    EXPECT_EQ(z.Items(2), c);
    z.BringToFront(0);  // a goes on top, b and c keep their order
    EXPECT_EQ(z.Items(0), b);
    EXPECT_EQ(z.Items(1), c);
    EXPECT_EQ(z.Items(2), a);
    // d was never added, so Remove reports -1 and the order b, c, a stays as it is.
    EXPECT_EQ(z.Remove(d), -1);
    EXPECT_EQ(z.IndexOf(c), 1);
    EXPECT_EQ(z.Remove(c), 1);
    EXPECT_EQ(z.Count(), 2);
    // Two items are left, so 2 is one past the end. Delete raises on a bad index, while Items
    // returns nullptr and BringToFront ignores it.
    EXPECT_THROW(z.Delete(2), RangeError);
    z.Delete(0);
    EXPECT_EQ(z.Items(0), a);
}

class CacheArrayTest : public ::testing::Test {
protected:
    static constexpr int kRows = 16, kCols = 11;
    CacheArrayTest() : holders(kRows * kCols) {
        cache.SetSize(kRows, kCols);
        for (int i = 0; i < kRows; ++i)
            for (int j = 0; j < kCols; ++j) cache.SetObject(i, j, &holders[i * kCols + j]);
        // The flags are set after the Reset so that the tests start with every flag at 1.
        cache.Reset(0, 0);
        for (int i = 0; i < kRows; ++i)
            for (int j = 0; j < kCols; ++j) cache.SetFlag(i, j, 1);
    }
    Tqo_CacheArray::Cell Cell(int i, int j) {
        Tqo_CacheArray::Cell c;
        cache.GetCell(i, j, c);
        return c;
    }
    void* Obj(int i, int j) { return &holders[i * kCols + j]; }
    // Every object is in exactly one cell.
    void ExpectPermutation() {
        // The set drops duplicates: an object held by two cells would leave fewer than 176
        // entries.
        std::set<void*> seen;
        for (int i = 0; i < kRows; ++i)
            for (int j = 0; j < kCols; ++j) seen.insert(Cell(i, j).object);
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(kRows * kCols));
    }
    // The cache keeps raw addresses into this vector, so it must not be resized after the
    // constructor. Being declared before the cache, it is also destroyed after it.
    std::vector<Tqo_CahPic> holders;
    Tqo_CacheArray cache;
};

TEST_F(CacheArrayTest, ShiftByOneRow) {
    cache.Recentre(1, 0);
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < kCols; ++j) {
            EXPECT_EQ(Cell(i, j).object, Obj(i + 1, j));
            EXPECT_EQ(Cell(i, j).flag, 1);
        }
    // The objects of row 0, which left the window, are reused in row 15, the row that came in.
    // Their flags drop to 0 because they hold nothing valid for the new place.
    for (int j = 0; j < kCols; ++j) {
        EXPECT_EQ(Cell(15, j).object, Obj(0, j));
        EXPECT_EQ(Cell(15, j).flag, 0);
    }
    EXPECT_EQ(cache.RefRow(), 1);
}

TEST_F(CacheArrayTest, DiagonalShiftMatchesAReferenceModel) {
    // Recentring by (dr, dc): kept cells come from [i + dr][j + dc]; the rest are cleared.
    const int moves[][2] = {{-2, 3}, {3, -2}, {2, 2}, {-1, -4}, {0, 5}, {-7, 0}, {15, 10}, {-15, -10}};
    int refR = 0, refC = 0;
    for (const auto& m : moves) {
        // A snapshot is needed for each move, because the objects start from the order that the
        // previous moves left behind.
        std::vector<void*> before(kRows * kCols);
        std::vector<uint8_t> flags(kRows * kCols);
        for (int i = 0; i < kRows; ++i)
            for (int j = 0; j < kCols; ++j) {
                before[i * kCols + j] = Cell(i, j).object;
                flags[i * kCols + j] = Cell(i, j).flag;
            }
        // Recentre takes an absolute position, so the relative moves are summed up first.
        refR += m[0];
        refC += m[1];
        cache.Recentre(refR, refC);
        for (int i = 0; i < kRows; ++i)
            for (int j = 0; j < kCols; ++j) {
                // For the move {-2, 3}, cell (2, 0) takes over (0, 3), while cell (0, 0) would
                // need row -2 and is cleared. For {15, 10} only cell (0, 0) is kept, from (15,
                // 10).
                const int si = i + m[0], sj = j + m[1];
                if (si >= 0 && si < kRows && sj >= 0 && sj < kCols) {
                    EXPECT_EQ(Cell(i, j).object, before[si * kCols + sj]);
                    EXPECT_EQ(Cell(i, j).flag, flags[si * kCols + sj]);
                } else {
                    EXPECT_EQ(Cell(i, j).flag, 0) << i << "," << j;
                }
            }
        // Which recycled object lands in which cleared cell is left open; only loss and
        // duplication are ruled out.
        ExpectPermutation();
        for (int i = 0; i < kRows; ++i)
            for (int j = 0; j < kCols; ++j) cache.SetFlag(i, j, 1);
    }
}

TEST_F(CacheArrayTest, FullDistanceResetsAndSamePlaceKeepsAll) {
    cache.Recentre(0, 0);
    EXPECT_EQ(Cell(5, 5).flag, 1);
    cache.Recentre(kRows, 0);  // nothing of the old window remains
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kCols; ++j) {
            EXPECT_EQ(Cell(i, j).flag, 0);
            EXPECT_EQ(Cell(i, j).object, Obj(i, j));
        }
    // Far jumps never overflow.
    cache.Recentre(INT32_MAX, INT32_MIN);
    EXPECT_EQ(cache.RefRow(), INT32_MAX);
}

TEST_F(CacheArrayTest, WithObjectsClearsRecycledHolders) {
    for (auto& h : holders) {
        h.frameIndex = 2;
        h.SetFrameFlags(1);
    }
    // Each column moves one to the left: cell (i, 0) now has the holder from column 1 with its
    // content, and cell (i, 10) has the emptied holder from column 0.
    cache.RecentreWithObjects(0, 1);  // col 10 is recycled
    for (int i = 0; i < kRows; ++i) {
        auto* kept = static_cast<Tqo_CahPic*>(Cell(i, 0).object);
        auto* recycled = static_cast<Tqo_CahPic*>(Cell(i, 10).object);
        EXPECT_EQ(kept->frameIndex, 2);
        EXPECT_EQ(recycled->frameIndex, 0);
        EXPECT_EQ(recycled->frameFlags, (std::array<uint8_t, 3>{0, 0, 0}));
    }
    cache.RecentreWithObjects(100, 100);  // falls back to ResetWithObjects
    for (const auto& h : holders) EXPECT_EQ(h.frameIndex, 0);
}

TEST_F(CacheArrayTest, Errors) {
    // The exception is caught by hand because EXPECT_THROW would check its type but not its
    // message.
    try {
        cache.SetSize(2, 5);
        FAIL();
    } catch (const PlainError& e) {
        EXPECT_STREQ(e.what(), "invalid row, col");
    }
    EXPECT_EQ(cache.Rows(), kRows);  // unchanged
    Tqo_CacheArray::Cell c;
    try {
        cache.GetCell(16, 0, c);
        FAIL();
    } catch (const PlainError& e) {
        EXPECT_STREQ(e.what(), "invalid index");
    }
    EXPECT_THROW(cache.SetFlag(0, -1, 1), PlainError);
    EXPECT_THROW(cache.SetObject(0, 11, static_cast<void*>(nullptr)), PlainError);
}

}  // namespace
}  // namespace qc
