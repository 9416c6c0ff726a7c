// The tabbed item grid: a page of 36 x 36 item icons in rows and columns, optionally split
// into four tabs (the categories of the own character's bags) and scrolled by a skinned
// scroll bar. Cells can be dragged onto the cells of another grid; the target grid's hooks
// decide whether the move is allowed, then the entries move or swap. Entries are plain
// records: the grid never talks to the server, the windows send from the hooks.
//
// Coordinates: the grid, its tab buttons and its cells are all placed in the parent
// window's client frame (the cells are children of the grid but carry the parent-relative
// position), and are drawn and hit-tested from the parent's client origin.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/mav_scrollbar.h"
#include "ui/qo_button.h"
#include "ui/qo_element.h"

namespace qc {

class TMav_Grid;

// One place of a tab.
struct TGridEntry {
    uint16_t Code = 0;     // 0 = empty place
    uint16_t Amount = 0;
    uint8_t Flags = 0;
    uint8_t Lock = 0;      // 0 and 0x80 are normal
    uint8_t Shown = 0;     // 1 shown, 3 present but not shown, 0 cleared
    uint8_t Movable = 0;   // 1 = can be dragged away
    uint8_t Mark = 0;      // the Mode of the grid that loaded or added the entry
    friend bool operator==(const TGridEntry&, const TGridEntry&) = default;
};

// An x, y, width, height record relative to the grid's Left/Top.
struct TGridBounds {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

class TMav_GridImage : public Tqo_Image {
public:
    TMav_GridImage(TMav_Grid* grid, int32_t column, int32_t row);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The cell's screen position: the grid's parent's client origin + (Left, Top).
    TPoint CellScreenPos() const;
    TMav_Grid* Grid() const { return grid_; }

    bool HintArmed = false;
    uint32_t HintStamp = 0;
    int32_t Column = 0;
    int32_t Row = 0;

private:
    TMav_Grid* grid_;
};

class TMav_Grid : public Tqo_GrBasic {
public:
    // A target hook: code, amount, flags, swap (or 1 / 0 as each hook passes it), place
    // and the other grid's Caption; false refuses the drop.
    using DropHook = std::function<bool(uint16_t code, uint16_t amount, uint8_t flags, uint8_t flag, int32_t place,
                                        const ByteString& name)>;
    using CellHook = std::function<void(uint16_t code, uint16_t amount, uint8_t flags, uint8_t movable,
                                        uint16_t place, int32_t zero)>;

    explicit TMav_Grid(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void SetPicture(const char* name);
    void Build(uint8_t rows, uint8_t columns, uint8_t tabs, uint8_t mode);
    void BuildForChild();
    void BuildForInlay(int32_t kind);
    void BuildScrollBar(const TGridBounds& bar, const char* upPicture, const TGridBounds& up, const char* downPicture,
                        const TGridBounds& down, const TGridBounds& thumb, const char* thumbPicture,
                        int32_t thumbHighest, int32_t rowsPerPage);

    void AddItem(int32_t tab, uint16_t code, uint16_t amount, uint8_t flags, uint8_t lock);
    void AppendItem(int32_t tab, uint16_t code, uint16_t amount, uint8_t flags, uint8_t movable);
    void AddItemToCategoryTab(uint16_t code, uint16_t amount, uint8_t flags, uint8_t movable);
    bool PutInFirstFree(uint16_t code, uint16_t amount, uint8_t flags, uint8_t lock, uint8_t movable, int32_t tab);
    void PutAt(uint16_t code, uint16_t amount, uint8_t flags, uint8_t lock, uint8_t movable, int32_t place,
               bool usePlace);
    void RemoveItem(uint16_t code, uint16_t amount, uint8_t flags, int32_t tab, int32_t place);
    void RemoveItemsByCode(uint16_t code, uint16_t amount, uint8_t flags, int32_t count);
    void MoveAllTo(int32_t tab, TMav_Grid& target);
    void ScrollDownBy(int32_t n);
    void LoadFromRoleBags();
    void LoadFromChildBags();
    void SortEntries();
    static bool ShouldSwapEntries(uint16_t codeJ, uint16_t codeK, uint8_t lockJ);

    void CellDropped(Tqo_GrBasic* source, Tqo_Element* target);
    void TabClicked();

    // The current tab (Tag) and the place a cell shows in it.
    int32_t CurrentTab() const { return Tag; }
    int32_t PlaceOf(const TMav_GridImage& cell) const;
    // The entry at a place of the current tab, or null beyond its places.
    TGridEntry* EntryAt(int32_t place);
    // Whether an entry is drawn (present, shown, not locked away, not a hidden item of
    // the third bag's tab).
    bool EntryShown(const TGridEntry& e) const;
    TMav_GridImage* CellAt(int32_t column, int32_t row) const;

    uint8_t Mode = 0;
    std::vector<int32_t> TabFirstRows;
    std::vector<Tqo_TabButton*> Tabs;
    std::vector<std::vector<TMav_GridImage*>> Cells;  // [column][row]
    bool SortByCategory = false;
    bool NoDragOut = false;
    bool NoSwapIn = false;
    uint8_t RowCountShown = 0, ColumnCount = 0, TabCount = 0;
    TMav_ScrollBar* ScrollBar = nullptr;
    std::vector<uint16_t> TabCounts;
    std::vector<std::vector<TGridEntry>> TabEntries;
    std::function<bool(uint16_t code, int32_t tab)> OnCanAccept;
    CellHook OnCellClick;
    CellHook OnCellRightClick;
    DropHook OnDropIn;
    DropHook OnSwapOut;
    DropHook OnDropFrom;

private:
    void CreateTabs(uint8_t tabs, const char* const* pictures);
    void CreateCells(uint8_t columns, uint8_t rows);
    void BuildStandard();
    void UpdateRowCount(int32_t tab);
    std::vector<TGridEntry>& TabAt(int32_t tab);
    void GrowTab(int32_t tab, const TGridEntry& e);
};

}  // namespace qc
