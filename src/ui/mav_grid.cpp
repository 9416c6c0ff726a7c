/*
 * Shows tabs of item entries through a small fixed set of cells and moves items between two grids
 * by dragging. The entries live in TabEntries, one list per tab; the cells hold no item of their
 * own and look theirs up at each paint through PlaceOf and EntryAt, using the current tab (Tag)
 * and its first visible row. Paint copies the scroll bar's row into TabFirstRows, and TabClicked
 * restores it. One of the Build methods has to run first. Tab numbers are one-based in the item
 * methods such as AddItem and RemoveItem, but zero-based in Tag and in the helpers.
 */
#include "ui/mav_grid.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "engine/tables/item_table.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/widget_world.h"

namespace qc {

namespace {

constexpr uint32_t kGridHintDelayMs = 400;
constexpr int32_t kChildBagPlaces = 310;

const char* const kTabPicturesSimplified[4] = {"tab001s", "tab002s", "tab003s", "tab004s"};
const char* const kTabPictures[4] = {"tab001", "tab002", "tab003", "tab004"};

// Accepts 0 and the top bit alone. The loaders give entries with another lock a Shown value of 3,
// which EntryShown refuses, so they hold their place without being drawn.
bool LockIsNormal(uint8_t lock) { return lock == 0 || lock == 0x80; }

TGridEntry MakeEntry(uint16_t code, uint16_t amount, uint8_t flags, uint8_t lock, uint8_t shown, uint8_t movable,
                     uint8_t mark) {
    TGridEntry e;
    e.Code = code;
    e.Amount = amount;
    e.Flags = flags;
    e.Lock = lock;
    e.Shown = shown;
    e.Movable = movable;
    e.Mark = mark;
    return e;
}

// Which bag places the inlay grid of `kind` keeps.
bool InlayKeeps(int32_t bag, int32_t kind, uint16_t code) {
    int32_t count = 0;
    switch (bag) {
        case 1:
        case 2:
            if (kind == 1) return ItemSpecialKind(code) == 1;
            if (kind == 2) return ItemSpecialKind(code) == 2;
            // Only the return value decides; count is handed over because the call needs it and is
            // not looked at afterwards.
            if (kind == 3) return GetInlayLimit(code, count);
            return false;
        case 3: return kind == 2 && (code == 37297 || code == 37298 || code == 37305);
        case 4:
            if (kind == 1) return code >= 61901 && code <= 61921;
            if (kind == 3) return ItemSpecialKind(code) == 4;
            // Kind 4 keeps everything that kind 3 keeps from this bag, and special kind 5 in
            // addition.
            if (kind == 4) return ItemSpecialKind(code) == 4 || ItemSpecialKind(code) == 5;
            return false;
        default: return false;
    }
}

}  // namespace

// ---- TMav_GridImage ---------------------------------------------------------------------------

TMav_GridImage::TMav_GridImage(TMav_Grid* grid, int32_t column, int32_t row)
    : Tqo_Image(grid), Column(column), Row(row), grid_(grid) {}

// CreateCells has already added the grid's Left and Top to each cell's position, so the origin
// used here is that of the grid's parent. Taking the grid's own origin would count its offset
// twice.
TPoint TMav_GridImage::CellScreenPos() const {
    const TPoint o = grid_ != nullptr ? grid_->ParentOrigin() : TPoint{};
    return TPoint{CheckedAdd(o.X, Left), CheckedAdd(o.Y, Top)};
}

// Empty is worked out anew on each pass, and the mouse methods rely on it: a cell counts as empty
// until a paint has found a visible entry for it.
void TMav_GridImage::Paint() {
    Empty = true;
    if (grid_ == nullptr) return;
    const TPoint p = CellScreenPos();
    const TGridEntry* e = grid_->EntryAt(grid_->PlaceOf(*this));
    if (e != nullptr && grid_->EntryShown(*e)) {
        if (DrawItemIcon) {
            // A dragged icon follows the mouse; 18 is half of the 36-pixel cell, which centres the
            // icon on the pointer.
            if (Dragging && MenuHandler() != nullptr)
                DrawItemIcon(e->Code, CheckedSub(MenuHandler()->MouseX, 18), CheckedSub(MenuHandler()->MouseY, 18));
            else
                DrawItemIcon(e->Code, p.X, p.Y);
        }
        Empty = false;
        Picture = e->Code;
        // Disarming before the call gives one tooltip per hover. Over a cell without a visible
        // entry the timer stays armed, so an item that scrolls into it can still show its tooltip.
        if (HintArmed && TickPassed(UiTick(), HintStamp, kGridHintDelayMs)) {
            HintArmed = false;
            ShowItemInfo(e->Code, e->Amount, e->Flags, p.X, p.Y, -1);
        }
    }
}

void TMav_GridImage::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // A cell being dragged does not claim the hover, which leaves it to the cell under the
    // pointer.
    if (Dragging) return;
    const TPoint p = CellScreenPos();
    // The differences are taken in 64 bits so that extreme coordinates cannot overflow.
    const int64_t dx = int64_t{handler.MouseX} - p.X;
    const int64_t dy = int64_t{handler.MouseY} - p.Y;
    if (dx >= 0 && dy >= 0 && dx < Width && dy < Height) handler.SetHovered(this);
}

void TMav_GridImage::MouseEnter() {
    if (!HintArmed) {
        HintStamp = UiTick();
        HintArmed = true;
    }
    Tqo_Image::MouseEnter();
}

void TMav_GridImage::MouseLeave() {
    HintArmed = false;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
    Tqo_Image::MouseLeave();
}

void TMav_GridImage::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseDown(shift, x, y);
    // A press cancels a pending tooltip; only entering the cell again arms it.
    HintArmed = false;
}

// A left click is reported on release, while RightMouseDown reports on the press. Empty dates from
// the last paint, so the entry is looked up again and the call is dropped if it has gone.
void TMav_GridImage::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseUp(shift, x, y);
    if (Empty || grid_ == nullptr || !grid_->OnCellClick) return;
    const int32_t place = grid_->PlaceOf(*this);
    if (const TGridEntry* e = grid_->EntryAt(place))
        grid_->OnCellClick(e->Code, e->Amount, e->Flags, e->Movable, static_cast<uint16_t>(place), 0);
}

void TMav_GridImage::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    HintArmed = false;
    if (Empty || grid_ == nullptr || !grid_->OnCellRightClick) return;
    const int32_t place = grid_->PlaceOf(*this);
    if (const TGridEntry* e = grid_->EntryAt(place))
        grid_->OnCellRightClick(e->Code, e->Amount, e->Flags, e->Movable, static_cast<uint16_t>(place), 0);
}

// ---- TMav_Grid: building ------------------------------------------------------------------------

TMav_Grid::TMav_Grid(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) { Picture = -1; }

void TMav_Grid::SetPicture(const char* name) { Picture = MenuPictureIndex(name); }

// The buttons belong to the grid's parent and stand in a row 20 pixels above the grid. They are 56
// wide but only 50 apart, so neighbours overlap by 6. With no picture list the buttons keep their
// default picture.
void TMav_Grid::CreateTabs(uint8_t tabs, const char* const* pictures) {
    for (uint8_t b = 0; b < tabs; ++b) {
        auto* tab = new Tqo_TabButton(Parent);
        tab->SetBounds(CheckedAdd(Left, 50 * int32_t{b}), CheckedSub(Top, 20), 56, 20);
        if (pictures != nullptr) tab->Picture = MenuPictureIndex(pictures[b]);
        tab->OnClick = [this] { TabClicked(); };
        // The button's number is its zero-based tab index; TabClicked reads the chosen number from
        // the parent's Tag.
        tab->Tag = b;
        Tabs.push_back(tab);
    }
    if (!Tabs.empty()) Tabs[0]->SetSelected(true);
    Tag = 0;
}

// Cells is indexed by column first and then by row, and the parameters follow that order, the
// reverse of Build's.
void TMav_Grid::CreateCells(uint8_t columns, uint8_t rows) {
    Cells.assign(columns, {});
    for (uint8_t c = 0; c < columns; ++c)
        for (uint8_t r = 0; r < rows; ++r) {
            auto* cell = new TMav_GridImage(this, c, r);
            // Cells are 36 pixels wide on a pitch of 40, with a margin of 4: column 2 in a grid at
            // Left 100 starts at 184.
            cell->SetBounds(CheckedAdd(Left, 40 * int32_t{c} + 4), CheckedAdd(Top, 40 * int32_t{r} + 4), 36, 36);
            cell->OnDrop = [this](Tqo_GrBasic* sender, Tqo_Element* target) { CellDropped(sender, target); };
            Cells[c].push_back(cell);
        }
}

// Any size other than zero asks for a custom grid, which starts without items and has no scroll
// bar. With all three sizes zero the standard grid is built and filled from the role's bags.
void TMav_Grid::Build(uint8_t rows, uint8_t columns, uint8_t tabs, uint8_t mode) {
    Mode = mode;
    if (rows != 0 || columns != 0 || tabs != 0) {
        // A custom grid needs both rows and columns; with either missing only Mode has been set by
        // now.
        if (rows == 0 || columns == 0) return;
        // One first row per row as the layout gives, but never fewer than there are tabs,
        // so that every tab has its remembered row.
        TabFirstRows.assign(std::max(rows, tabs), 0);
        if (tabs > 0) {
            CreateTabs(tabs, nullptr);
            TabCounts.assign(tabs, 0);
        } else {
            TabCounts.assign(1, 0);
        }
        Tag = 0;
        CreateCells(columns, rows);
        TabEntries.assign(tabs, {});
        RowCountShown = rows;
        ColumnCount = columns;
        TabCount = tabs;
        if (tabs == 0) {
            // A grid without tabs still needs one list for Tag 0 to point at. It gets one row of
            // blank entries: 5 columns give 5 places.
            TabEntries.assign(1, std::vector<TGridEntry>(columns));
            TabCounts[0] = columns;
        }
        return;
    }
    // Entries loaded below carry Mode as their Mark, and CellDropped compares that with the Mode
    // of the target grid, so it is settled before loading.
    if (Mode == 0) Mode = 1;
    BuildStandard();
    LoadFromRoleBags();
    SortByCategory = true;
}

// Builds the fixed layout of four tabs, 5 x 4 cells and the scroll bar, but leaves TabEntries
// alone. Each caller has to fill it afterwards.
void TMav_Grid::BuildStandard() {
    CreateTabs(4, IsSimplifiedChinese(false) ? kTabPicturesSimplified : kTabPictures);
    CreateCells(5, 4);
    BuildScrollBar(TGridBounds{205, 0, 27, 168}, "scr001", TGridBounds{209, 5, 18, 20}, "scr002",
                   TGridBounds{209, 144, 18, 20}, TGridBounds{206, 28, 24, 20}, "scr003", 120, 4);
    ScrollBar->SetBackgroundPicture("");
    ScrollBar->SetTrackPicture("vscrBG1");
    ScrollBar->TrackWidth = 26;
    ScrollBar->TrackPictureHeight = 112;
    TabFirstRows.assign(4, 0);
    RowCountShown = 4;
    ColumnCount = 5;
    TabCount = 4;
}

void TMav_Grid::BuildForChild() {
    Mode = 1;
    BuildStandard();
    LoadFromChildBags();
    SortByCategory = true;
}

void TMav_Grid::BuildForInlay(int32_t kind) {
    Mode = 1;
    BuildStandard();
    TabEntries.assign(4, {});
    TabCounts.assign(4, 0);
    for (int32_t k = 0; k < 4; ++k) {
        for (const TBagPlace& p : RoleBagPlaces(k + 1)) {
            // Places that do not fit are left out altogether, so an index in the inlay grid is not
            // the item's index in the bag.
            if (!InlayKeeps(k + 1, kind, p.Code)) continue;
            TabEntries[k].push_back(MakeEntry(p.Code, p.Amount, p.Flags, p.Lock, LockIsNormal(p.Lock) ? 1 : 3, 1, Mode));
        }
        TabCounts[k] = Narrow<uint16_t>(TabEntries[k].size());
    }
    SortByCategory = true;
    // CreateTabs has set Tag to 0, so the bar learns the length of the first tab.
    UpdateRowCount(Tag);
}

// All positions are given relative to the grid's corner and turned into the parent's coordinates
// here. The sums are made in 64 bits and narrowed afterwards, so the narrowing sees the true
// value.
void TMav_Grid::BuildScrollBar(const TGridBounds& bar, const char* upPicture, const TGridBounds& up,
                               const char* downPicture, const TGridBounds& down, const TGridBounds& thumb,
                               const char* thumbPicture, int32_t thumbHighest, int32_t rowsPerPage) {
    auto u16 = [](int64_t v) { return Narrow<uint16_t>(v); };
    ScrollBar = new TMav_ScrollBar(Parent);
    ScrollBar->SetBounds(CheckedAdd(Left, bar.X), CheckedAdd(Top, bar.Y), bar.Width, bar.Height);
    ScrollBar->SetUpButtonPicture(upPicture);
    ScrollBar->SetUpButtonBounds(u16(int64_t{Left} + up.X), u16(int64_t{Top} + up.Y), u16(up.Width), u16(up.Height));
    ScrollBar->SetDownButtonPicture(downPicture);
    ScrollBar->SetDownButtonBounds(u16(int64_t{Left} + down.X), u16(int64_t{Top} + down.Y), u16(down.Width),
                                   u16(down.Height));
    ScrollBar->SetThumbBounds(u16(int64_t{Left} + thumb.X), u16(int64_t{Top} + thumb.Y), u16(thumb.Width),
                              u16(thumb.Height));
    ScrollBar->SetThumbPicture(thumbPicture);
    // The thumb's lower limit is a coordinate like the others, so the grid's Top has to be added
    // to it too.
    ScrollBar->Thumb->MaxPos = CheckedAdd(Top, thumbHighest);
    ScrollBar->RowsPerPage = rowsPerPage;
}

void TMav_Grid::LoadFromRoleBags() {
    TabEntries.assign(4, {});
    TabCounts.assign(4, 0);
    for (int32_t k = 0; k < 4; ++k) {
        std::vector<TBagPlace> places = RoleBagPlaces(k + 1);
        // Longer lists are cut to 515 entries. No place before that is skipped, so an entry's
        // index is the same as its index in the list of bag places.
        if (places.size() > 515) places.resize(515);
        for (const TBagPlace& p : places)
            TabEntries[k].push_back(MakeEntry(p.Code, p.Amount, p.Flags, p.Lock, LockIsNormal(p.Lock) ? 1 : 3, 1, Mode));
        TabCounts[k] = Narrow<uint16_t>(TabEntries[k].size());
    }
    // The bar learns the current tab's rows now, so that the page scrolls before a tab
    // is first clicked.
    UpdateRowCount(Tag);
}

void TMav_Grid::LoadFromChildBags() {
    TabEntries.assign(4, {});
    TabCounts.assign(4, 0);
    for (int32_t k = 0; k < 4; ++k) {
        std::vector<TBagPlace> places = ChildBagPlaces(k + 1);
        if (places.size() > kChildBagPlaces) places.resize(kChildBagPlaces);
        std::size_t length = 0;
        for (const TBagPlace& p : places)
            if (p.Code != 0) ++length;
        std::vector<TGridEntry>& tab = TabEntries[k];
        tab.assign(length, TGridEntry{});
        std::size_t filled = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const TBagPlace& p = places[i];
            if (!LockIsNormal(p.Lock)) continue;
            // Unlocked items are packed to the front, and the rest of the list stays blank: five
            // places with two locked ones give three items followed by two blanks.
            tab[filled++] = MakeEntry(p.Code, p.Amount, p.Flags, p.Lock, 1, 1, Mode);
        }
        TabCounts[k] = Narrow<uint16_t>(tab.size());
    }
    UpdateRowCount(Tag);
}

// ---- TMav_Grid: entries ---------------------------------------------------------------------------

std::vector<TGridEntry>& TMav_Grid::TabAt(int32_t tab) { return At(TabEntries, tab); }

// Has to be called after the current tab changes length, or the bar keeps its old range. Grids
// without a bar are skipped.
void TMav_Grid::UpdateRowCount(int32_t tab) {
    if (ScrollBar == nullptr || tab < 0 || static_cast<std::size_t>(tab) >= TabEntries.size()) return;
    const int32_t count = Narrow<int32_t>(TabEntries[static_cast<std::size_t>(tab)].size());
    // Four rows, one page of the standard grid, are added to the full rows: 515 entries in 5
    // columns give 103 + 4 = 107.
    ScrollBar->SetRowCount(CheckedAdd(CheckedDiv(count, int32_t{ColumnCount}), 4));
}

void TMav_Grid::GrowTab(int32_t tab, const TGridEntry& e) {
    std::vector<TGridEntry>& entries = TabAt(tab);
    // TabCounts holds 16-bit numbers, so a list stops at 65535 entries. The check comes before the
    // push, which leaves the list unchanged when it throws.
    if (entries.size() >= 0xFFFF) throw RangeError();
    entries.push_back(e);
    At(TabCounts, tab) = static_cast<uint16_t>(entries.size());
}

// Turns a cell into an index in the current tab's list. With first row 2, a cell in row 1 and
// column 3 of a grid with 5 columns stands for (2 + 1) * 5 + 3 = 18. A Tag without a remembered
// row counts from row 0.
int32_t TMav_Grid::PlaceOf(const TMav_GridImage& cell) const {
    const int32_t first = Tag >= 0 && static_cast<std::size_t>(Tag) < TabFirstRows.size()
                              ? TabFirstRows[static_cast<std::size_t>(Tag)]
                              : 0;
    return Narrow<int32_t>((int64_t{first} + cell.Row) * ColumnCount + cell.Column);
}

// Returns null for a cell past the end of the list, which is normal on the last page. The pointer
// leads into a vector and is no longer valid once that tab grows, so copy the entry before adding
// anything.
TGridEntry* TMav_Grid::EntryAt(int32_t place) {
    if (Tag < 0 || static_cast<std::size_t>(Tag) >= TabEntries.size() || place < 0) return nullptr;
    std::vector<TGridEntry>& entries = TabEntries[static_cast<std::size_t>(Tag)];
    if (static_cast<std::size_t>(place) >= entries.size()) return nullptr;
    return &entries[static_cast<std::size_t>(place)];
}

bool TMav_Grid::EntryShown(const TGridEntry& e) const {
    // The top bit of the lock is ignored: 0x80 counts as 0 and is shown, while 16 and 17 are
    // hidden with or without it.
    if (e.Code == 0 || e.Shown != 1 || (e.Lock & 0x7F) >= 16) return false;
    // Items 47037 to 47072 are never shown in the third bag's tab.
    return !(Tag == 2 && e.Code >= 47037 && e.Code <= 47072);
}

TMav_GridImage* TMav_Grid::CellAt(int32_t column, int32_t row) const {
    if (column < 0 || static_cast<std::size_t>(column) >= Cells.size()) return nullptr;
    const auto& col = Cells[static_cast<std::size_t>(column)];
    if (row < 0 || static_cast<std::size_t>(row) >= col.size()) return nullptr;
    return col[static_cast<std::size_t>(row)];
}

// Fills the first gap of the tab and keeps that place's own Mark. False means that there was no
// gap and nothing changed; growing the list is left to the caller.
bool TMav_Grid::PutInFirstFree(uint16_t code, uint16_t amount, uint8_t flags, uint8_t lock, uint8_t movable,
                               int32_t tab) {
    std::vector<TGridEntry>& entries = TabAt(tab);
    for (TGridEntry& e : entries) {
        if (e.Code != 0) continue;
        e = MakeEntry(code, amount, flags, lock, 1, movable, e.Mark);
        if (tab == Tag) UpdateRowCount(tab);
        return true;
    }
    return false;
}

void TMav_Grid::AddItem(int32_t tab, uint16_t code, uint16_t amount, uint8_t flags, uint8_t lock) {
    if (tab < 1 || static_cast<std::size_t>(tab) > TabEntries.size()) return;
    // The new entry takes this grid's Mode as its Mark, also when it fills a gap, unlike
    // PutInFirstFree.
    const TGridEntry fresh = MakeEntry(code, amount, flags, lock, LockIsNormal(lock) ? 1 : 3, 1, Mode);
    std::vector<TGridEntry>& entries = TabAt(tab - 1);
    bool placed = false;
    for (TGridEntry& e : entries)
        if (e.Code == 0) {
            e = fresh;
            placed = true;
            break;
        }
    if (!placed) GrowTab(tab - 1, fresh);
    UpdateRowCount(tab - 1);
}

void TMav_Grid::AppendItem(int32_t tab, uint16_t code, uint16_t amount, uint8_t flags, uint8_t movable) {
    // A tab past the last one is ignored (not only one beyond the tab count).
    if (tab < 1 || static_cast<std::size_t>(tab) > TabEntries.size()) return;
    if (PutInFirstFree(code, amount, flags, 0, 1, tab - 1)) return;
    // A new place gets Mark 0, so CellDropped does not refuse it for any target grid whose Mode is
    // not 0.
    GrowTab(tab - 1, MakeEntry(code, amount, flags, 0, 1, movable, 0));
    if (tab - 1 == Tag) UpdateRowCount(tab - 1);
}

void TMav_Grid::AddItemToCategoryTab(uint16_t code, uint16_t amount, uint8_t flags, uint8_t movable) {
    const int32_t tab = CategoryBagOf(code);
    // An item whose category has no tab is dropped without a message.
    if (tab < 1 || tab > 4) return;
    AppendItem(tab, code, amount, flags, movable);
}

// Without usePlace the first gap wins and place matters only when there is none. With usePlace the
// entry at place is overwritten.
void TMav_Grid::PutAt(uint16_t code, uint16_t amount, uint8_t flags, uint8_t lock, uint8_t movable, int32_t place,
                      bool usePlace) {
    if (!usePlace && PutInFirstFree(code, amount, flags, lock, movable, Tag)) return;
    std::vector<TGridEntry>& entries = TabAt(Tag);
    // A place past the end appends one entry and does not pad up to it: with 5 entries, place 9
    // ends up at index 5.
    if (place < 0 || static_cast<std::size_t>(place) >= entries.size()) {
        GrowTab(Tag, MakeEntry(code, amount, flags, lock, 1, movable, 0));
        UpdateRowCount(Tag);
        return;
    }
    TGridEntry& e = entries[static_cast<std::size_t>(place)];
    e = MakeEntry(code, amount, flags, lock, 1, movable, e.Mark);
}

// Blanks the entry instead of erasing it, so all others keep their places. Code, amount and flags
// must all match. With place -1 the first match is taken; any other place is the only one looked
// at, and nothing happens if it holds something else.
void TMav_Grid::RemoveItem(uint16_t code, uint16_t amount, uint8_t flags, int32_t tab, int32_t place) {
    std::vector<TGridEntry>& entries = TabAt(tab - 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (place != -1 && static_cast<int64_t>(i) != place) continue;
        TGridEntry& e = entries[i];
        if (e.Code != code || e.Amount != amount || e.Flags != flags) continue;
        // The place keeps its Lock and Mark; only the item is taken out.
        e = MakeEntry(0, 0, 0, e.Lock, 0, 0, e.Mark);
        return;
    }
}

// Blanks up to count matching entries from the front of the item's category tab. Finding fewer is
// not reported.
void TMav_Grid::RemoveItemsByCode(uint16_t code, uint16_t amount, uint8_t flags, int32_t count) {
    const int32_t tab = CategoryBagOf(code);
    if (tab < 1 || static_cast<std::size_t>(tab) > TabEntries.size()) return;
    for (TGridEntry& e : TabAt(tab - 1)) {
        if (count <= 0) return;
        if (e.Code != code || e.Amount != amount || e.Flags != flags) continue;
        e = MakeEntry(0, 0, 0, e.Lock, 0, 0, e.Mark);
        --count;
    }
}

void TMav_Grid::MoveAllTo(int32_t tab, TMav_Grid& target) {
    const std::size_t n = TabAt(tab - 1).size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copied because RemoveItem blanks the original before the values are passed on.
        const TGridEntry e = TabAt(tab - 1)[i];
        if (e.Code == 0) continue;
        RemoveItem(e.Code, e.Amount, e.Flags, tab, static_cast<int32_t>(i));
        target.AddItemToCategoryTab(e.Code, e.Amount, e.Flags, 1);
    }
}

void TMav_Grid::ScrollDownBy(int32_t n) {
    if (ScrollBar == nullptr) return;
    for (int32_t i = 0; i < n; ++i) ScrollBar->ScrollDown();
}

// Tells SortEntries whether the later entry k should come before j. Empty entries move to the end,
// codes rise, and an entry with lock 17 gives way to whatever follows it.
bool TMav_Grid::ShouldSwapEntries(uint16_t codeJ, uint16_t codeK, uint8_t lockJ) {
    return codeJ == 0 || lockJ == 17 || (codeK != 0 && codeK < codeJ);
}

// Compares each place with all later ones, in every tab. Codes 5, 0, 3 first become 3, 0, 5 and
// then 3, 5, 0. Whole entries are swapped, so Lock and Mark travel with the item.
void TMav_Grid::SortEntries() {
    for (std::vector<TGridEntry>& entries : TabEntries)
        for (std::size_t j = 0; j < entries.size(); ++j)
            for (std::size_t k = j + 1; k < entries.size(); ++k)
                if (ShouldSwapEntries(entries[j].Code, entries[k].Code, entries[j].Lock))
                    std::swap(entries[j], entries[k]);
}

void TMav_Grid::TabClicked() {
    const int32_t chosen = Parent != nullptr ? Parent->Tag : 0;
    // Tab switching handles the four tabs; a grid with fewer tab buttons raises.
    for (int32_t i = 0; i < 4; ++i) At(Tabs, i)->SetSelected(i == chosen);
    // A parent Tag that names no tab (another control wrote it) leaves the grid as it is.
    if (chosen < 0 || chosen >= 4 || static_cast<std::size_t>(chosen) >= TabEntries.size()) return;
    Tag = chosen;
    if (ScrollBar == nullptr) return;
    // The bar goes back to row 0, learns the new tab's length and then steps down to the
    // remembered row. All of it happens in the same call as the change of Tag, because the next
    // Paint stores the bar's row under the new tab.
    ScrollBar->FirstRow = 0;
    ScrollBar->ResetPosition();
    UpdateRowCount(Tag);
    ScrollDownBy(At(TabFirstRows, Tag));
}

// ---- TMav_Grid: drawing and dropping ----------------------------------------------------------

void TMav_Grid::Paint() {
    if (!Visible) return;
    // The constructor sets Picture to -1, which stands for no background.
    if (Picture != -1) {
        const TPoint p = ScreenPos();
        DrawMenuPicture(Picture, p.X, p.Y, true);
    }
    if (ScrollBar != nullptr) {
        // Remembers the scroll position of the current tab on every paint; PlaceOf reads it from
        // here, so scrolling reaches the cells only through this line.
        if (Tag >= 0 && static_cast<std::size_t>(Tag) < TabFirstRows.size())
            TabFirstRows[static_cast<std::size_t>(Tag)] = ScrollBar->FirstRow;
        ScrollBar->Paint();
    }
}

void TMav_Grid::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    if (!Tabs.empty() && Tag >= 0 && static_cast<std::size_t>(Tag) < Tabs.size())
        Tabs[static_cast<std::size_t>(Tag)]->Draw(handler);
    for (const auto& column : Cells)
        for (TMav_GridImage* cell : column) cell->Draw(handler);
}

// Runs on the grid the item is dragged from; t is the grid it lands on. All checks and hooks come
// before the first change, so a refusal leaves both grids as they were. A drop inside the same
// grid does nothing.
void TMav_Grid::CellDropped(Tqo_GrBasic* source, Tqo_Element* target) {
    auto* from = dynamic_cast<TMav_GridImage*>(source);
    auto* to = target != nullptr ? dynamic_cast<TMav_GridImage*>(target->AsGrBasic()) : nullptr;
    if (NoDragOut || from == nullptr || to == nullptr) return;
    TMav_Grid* const t = to->Grid();
    if (t == nullptr || t == this) return;
    // Two grids sorted by category exchange items only while both show the same tab.
    if (SortByCategory && t->SortByCategory && t->Tag != Tag) return;
    const int32_t d = PlaceOf(*from);
    const TGridEntry* source_entry = EntryAt(d);
    if (source_entry == nullptr) return;
    // A copy, since the calls below may change or move the list that the pointer leads into.
    const TGridEntry e = *source_entry;
    // An entry whose Mark equals the target's Mode is refused, as is one that may not be moved.
    if (e.Movable == 0 || e.Mark == t->Mode) return;
    const int32_t q = t->PlaceOf(*to);
    const TGridEntry* target_entry = t->EntryAt(q);
    // A place past the end of the list and a hidden entry both count as empty, so the item is
    // added and not swapped.
    const bool targetEmpty = target_entry == nullptr || !t->EntryShown(*target_entry);

    // A hook that is not set counts as consent. The hooks run in turn and the first refusal ends
    // the drop, though those before it have been called by then.
    auto asks = [](const DropHook& hook, uint16_t code, uint16_t amount, uint8_t flags, uint8_t flag, int32_t place,
                   const ByteString& name) { return !hook || hook(code, amount, flags, flag, place, name); };

    if (targetEmpty) {
        if (t->OnCanAccept && !t->OnCanAccept(e.Code, t->Tag)) return;
        if (!asks(t->OnDropIn, e.Code, e.Amount, e.Flags, 0, q, Caption)) return;
        if (!asks(t->OnDropFrom, e.Code, e.Amount, e.Flags, 0, d, t->Caption)) return;
        // A target sorted by category picks the tab and the place itself; otherwise the item goes
        // to the first gap, and q serves only when there is none.
        if (t->SortByCategory)
            t->AddItemToCategoryTab(e.Code, e.Amount, e.Flags, 1);
        else
            t->PutAt(e.Code, e.Amount, e.Flags, e.Lock, 1, q, false);
        // The entry is looked up again because hooks and insertions have run since the first
        // lookup.
        if (TGridEntry* s = EntryAt(d)) *s = MakeEntry(0, 0, 0, 0, 3, 0, s->Mark);
        return;
    }
    // From here on the target place is occupied, which calls for more consent: its grid must allow
    // dragging out and swapping in, and its item must be movable.
    if (t->NoDragOut || t->NoSwapIn) return;
    const TGridEntry f = *target_entry;
    if (f.Movable == 0) return;
    if (t->OnCanAccept && !t->OnCanAccept(e.Code, t->Tag)) return;
    if (!asks(t->OnSwapOut, f.Code, f.Amount, f.Flags, 1, q, ByteString())) return;
    if (!asks(t->OnDropIn, e.Code, e.Amount, e.Flags, 1, q, Caption)) return;
    if (!asks(t->OnDropFrom, e.Code, e.Amount, e.Flags, 0, d, t->Caption)) return;
    if (t->SortByCategory) {
        // Kept as designed: the dragged entry is added to the target's category tab and
        // both places keep what they had.
        t->AddItemToCategoryTab(e.Code, e.Amount, e.Flags, 1);
        return;
    }
    // The last argument makes the dragged item overwrite place q; f still holds what was there.
    t->PutAt(e.Code, e.Amount, e.Flags, e.Lock, 1, q, true);
    if (f.Code == 0) return;
    if (SortByCategory) {
        // Runs while place d is still occupied, so the returned item cannot land there; d is
        // cleared afterwards. A source grid that is not sorted puts the item straight into d
        // instead.
        AddItemToCategoryTab(f.Code, f.Amount, f.Flags, 1);
        if (TGridEntry* s = EntryAt(d)) *s = MakeEntry(0, 0, 0, 0, 0, 0, s->Mark);
    } else if (TGridEntry* s = EntryAt(d)) {
        *s = MakeEntry(f.Code, f.Amount, f.Flags, f.Lock, 1, 1, s->Mark);
    }
}

}  // namespace qc
