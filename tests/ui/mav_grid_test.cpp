/*
 * Checks the item grid: which bag places it draws, how it scrolls, switches tabs and sorts, and
 * what dragging, hovering and clicking do. The fixture's bags feed a grid built with a first
 * argument of 0, which gets four tabs; a first argument of 1 makes a one-tab grid whose entries
 * the tests fill in themselves. Drawn icons are caught by a hook and read back as codes, so a test
 * compares item codes instead of pixels. Grids are created with new under the fixture's window.
 * The drop tests share a source grid S and a target grid T and call the drop handler directly.
 */
#include <gtest/gtest.h>

#include "base/globals.h"
#include "support/item_icons.h"
#include "ui/mav_grid.h"
#include "ui/qo_form.h"
#include "widget_fixture.h"

namespace qc {
namespace {

struct IconDraw {
    uint16_t icon;
    int32_t x, y;
};

class MavGridTest : public test::WindowWidgetTest {
protected:
    // Place i holds the code first + i, so a test can work out the place from a drawn code: 1006
    // from a first code of 1001 is place 5.
    static std::vector<TBagPlace> Places(uint16_t first, int n) {
        std::vector<TBagPlace> v;
        for (int i = 0; i < n; ++i) v.push_back(TBagPlace{static_cast<uint16_t>(first + i), 1, 0, 0});
        return v;
    }
    // The codes the grid draws in one frame, in cell order (column by column).
    std::vector<uint16_t> DrawnCodes(TMav_Grid& g) {
        // Emptied first so that it holds this frame alone; it is left filled afterwards for tests
        // that check positions.
        draws_.clear();
        g.Paint();
        g.Draw(handler_);
        std::vector<uint16_t> codes;
        for (const IconDraw& d : draws_) codes.push_back(d.icon);
        return codes;
    }

    std::vector<IconDraw> draws_;
    // Declared after draws_, so it is destroyed before the list its callback writes to.
    test::ItemIconsTo icons_{[this](uint16_t icon, int32_t x, int32_t y) { draws_.push_back({icon, x, y}); }};
};

TEST_F(MavGridTest, StandardGridShowsTwentyPlacesAndScrollsByRows) {
    bags[0] = Places(1001, 30);
    auto* g = new TMav_Grid(&window_);
    g->Build(0, 0, 0, 0);
    window_.SetVisible(true);
    EXPECT_EQ(g->Mode, 1);
    EXPECT_TRUE(g->SortByCategory);
    ASSERT_EQ(g->Tabs.size(), 4u);
    ASSERT_NE(g->ScrollBar, nullptr);
    EXPECT_EQ(g->ScrollBar->RowsPerPage, 4);
    // Six rows of five places plus four more, 10 in all.
    EXPECT_EQ(g->ScrollBar->RowCount, 30 / 5 + 4);
    std::vector<uint16_t> codes = DrawnCodes(*g);
    // Five columns of four rows. Drawing goes down each column, so draw n is column n / 4, row n %
    // 4, and its place is row * 5 + column.
    ASSERT_EQ(codes.size(), 20u);
    EXPECT_EQ(codes[0], 1001);   // column 0, row 0: place 0
    EXPECT_EQ(codes[1], 1006);   // column 0, row 1: place 5
    EXPECT_EQ(codes[19], 1020);  // column 4, row 3: place 19
    g->ScrollBar->ScrollDown();
    codes = DrawnCodes(*g);
    // One row down moves every cell on by five places.
    EXPECT_EQ(codes[0], 1006);
    // The cells lie in the parent's frame: cell (1, 0) at grid Left + 44.
    EXPECT_EQ(draws_[4].x, 44);
    EXPECT_EQ(draws_[4].y, 4);
}

TEST_F(MavGridTest, AddingAnEntryUpdatesTheBarsRowCount) {
    bags[0] = Places(1001, 20);
    auto* g = new TMav_Grid(&window_);
    g->Build(0, 0, 0, 0);
    // The first argument counts tabs from one: 1 adds to TabEntries[0], and 5 is the first number
    // past the four tabs.
    g->AddItem(1, 1100, 3, 7, 0);
    EXPECT_EQ(g->TabCounts[0], 21);
    // 21 / 5 + 4 = 8 in whole numbers.
    EXPECT_EQ(g->ScrollBar->RowCount, 8);
    EXPECT_EQ(g->TabEntries[0][20], (TGridEntry{1100, 3, 7, 0, 1, 1, 1}));
    // A tab beyond the tabs is ignored.
    g->AddItem(5, 1, 1, 1, 0);
    g->AppendItem(5, 1, 1, 1, 1);
    EXPECT_EQ(g->TabEntries.size(), 4u);
}

TEST_F(MavGridTest, LockedAndHiddenEntriesAreNotDrawn) {
    // The last field decides here: 0x80 leaves Shown at 1 and the entry is drawn, while 1 turns
    // Shown to 3 and it is skipped.
    bags[0] = {{1001, 1, 0, 0x80}, {1002, 1, 0, 1}, {1003, 1, 0, 0}};
    bags[2] = {{47040, 1, 0, 0}, {3001, 1, 0, 0}};
    auto* g = new TMav_Grid(&window_);
    g->Build(0, 0, 0, 0);
    window_.SetVisible(true);
    EXPECT_EQ(g->TabEntries[0][0].Shown, 1);
    EXPECT_EQ(g->TabEntries[0][1].Shown, 3);
    EXPECT_EQ(DrawnCodes(*g), (std::vector<uint16_t>{1001, 1003}));
    // TabClicked takes no argument; it reads the tab's index from the parent window's Tag, so that
    // must be set first.
    window_.Tag = 2;
    g->TabClicked();
    EXPECT_EQ(DrawnCodes(*g), (std::vector<uint16_t>{3001}));
}

TEST_F(MavGridTest, EachTabReopensAtItsOwnRow) {
    bags[0] = Places(1001, 40);
    bags[1] = Places(2001, 40);
    auto* g = new TMav_Grid(&window_);
    g->Build(0, 0, 0, 0);
    window_.SetVisible(true);
    g->ScrollDownBy(3);
    g->Paint();
    window_.Tag = 1;
    g->TabClicked();
    EXPECT_EQ(g->CurrentTab(), 1);
    EXPECT_EQ(g->ScrollBar->FirstRow, 0);
    EXPECT_TRUE(g->Tabs[1]->Selected);
    EXPECT_FALSE(g->Tabs[0]->Selected);
    g->Paint();
    window_.Tag = 0;
    g->TabClicked();
    EXPECT_EQ(g->ScrollBar->FirstRow, 3);
    // Three rows of five are scrolled past, so the first code is 1001 + 15 = 1016.
    EXPECT_EQ(DrawnCodes(*g)[0], 1016);
}

// Places j and k exchange when j is empty, j is reserved (lock 17) or k holds a lower code:
// the items end in ascending order, empty and reserved places behind them.
TEST_F(MavGridTest, SortingOrdersByCodeAndMovesEmptyAndReservedPlacesBack) {
    auto* g = new TMav_Grid(&window_);
    g->Build(1, 5, 0, 1);
    g->TabEntries[0] = {{0, 0, 0, 0, 0, 0, 0}, {3000, 1, 0, 17, 1, 1, 1}, {1500, 2, 0, 0, 1, 1, 1},
                        {1200, 3, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}};
    g->SortEntries();
    std::vector<uint16_t> codes;
    for (const TGridEntry& e : g->TabEntries[0]) codes.push_back(e.Code);
    // With j at 0 the first place holds 3000, then 1500, then 1200. An empty j changes with
    // whatever k holds, so the tail is not ordered in itself and the reserved 3000 ends between
    // two empty places.
    EXPECT_EQ(codes, (std::vector<uint16_t>{1200, 1500, 0, 3000, 0}));
    EXPECT_EQ(g->TabEntries[0][3].Lock, 17);
}

// Two custom grids of one tab with two places each; the source entry sits at place 0 of
// S, the target cell is cell (0, 0) of T (place 0).
class GridDropTest : public MavGridTest {
protected:
    // The base SetUp runs first, before the grids are put in the window. The captions are the
    // names the drop hooks receive, and the last Build argument gives T mode 2, which the mark
    // rule compares against.
    void SetUp() override {
        MavGridTest::SetUp();
        s_ = new TMav_Grid(&window_);
        s_->Build(1, 2, 0, 1);
        s_->SetCaption("S");
        t_ = new TMav_Grid(&window_);
        t_->Build(1, 2, 0, 2);
        t_->SetCaption("T");
        s_->TabEntries[0][0] = {1001, 5, 9, 0, 1, 1, 1};
    }
    // CellDropped is called on the source grid, with the source cell first and the target cell
    // second; no mouse events are involved.
    void Drop() { s_->CellDropped(s_->CellAt(0, 0), t_->CellAt(0, 0)); }
    TMav_Grid* s_ = nullptr;
    TMav_Grid* t_ = nullptr;
};

TEST_F(GridDropTest, DropRules) {
    const TGridEntry e{1001, 5, 9, 0, 1, 1, 1};
    const TGridEntry f{1002, 6, 4, 0, 1, 1, 2};
    struct Case {
        const char* name;
        bool targetOccupied;
        std::function<void(TMav_Grid& s, TMav_Grid& t)> setup;
        std::vector<TGridEntry> expectS, expectT;
    };
    // The place left behind keeps its own mark, 1, cannot be moved, and has Shown at 3, the value
    // with which an entry is not drawn.
    const TGridEntry cleared{0, 0, 0, 0, 3, 0, 1};
    // A moved entry keeps the mark of the place it is written to (0 for a fresh place).
    const TGridEntry moved{1001, 5, 9, 0, 1, 1, 0};
    // A refused drop leaves both grids as they were. In a swap the entries change places but the
    // marks stay: 1002 takes mark 1 in S, and 1001 takes mark 2 in T.
    const Case cases[] = {
        {"plain move", false, [](TMav_Grid&, TMav_Grid&) {}, {cleared, {}}, {moved, {}}},
        {"drop-in hook refuses", false,
         [](TMav_Grid&, TMav_Grid& t) { t.OnDropIn = [](auto...) { return false; }; }, {e, {}}, {{}, {}}},
        {"accept hook refuses", false,
         [](TMav_Grid&, TMav_Grid& t) { t.OnCanAccept = [](uint16_t, int32_t) { return false; }; }, {e, {}}, {{}, {}}},
        {"drop-from hook refuses", false,
         [](TMav_Grid&, TMav_Grid& t) { t.OnDropFrom = [](auto...) { return false; }; }, {e, {}}, {{}, {}}},
        {"mark equal to the target mode", false, [](TMav_Grid& s, TMav_Grid&) { s.TabEntries[0][0].Mark = 2; },
         {{1001, 5, 9, 0, 1, 1, 2}, {}}, {{}, {}}},
        {"not movable", false, [](TMav_Grid& s, TMav_Grid&) { s.TabEntries[0][0].Movable = 0; },
         {{1001, 5, 9, 0, 1, 0, 1}, {}}, {{}, {}}},
        {"no drag out", false, [](TMav_Grid& s, TMav_Grid&) { s.NoDragOut = true; }, {e, {}}, {{}, {}}},
        {"swap", true, [](TMav_Grid&, TMav_Grid&) {}, {{1002, 6, 4, 0, 1, 1, 1}, {}}, {{1001, 5, 9, 0, 1, 1, 2}, {}}},
        {"swap refused by the target", true, [](TMav_Grid&, TMav_Grid& t) { t.NoSwapIn = true; }, {e, {}}, {f, {}}},
        {"swap-out hook refuses", true, [](TMav_Grid&, TMav_Grid& t) { t.OnSwapOut = [](auto...) { return false; }; },
         {e, {}}, {f, {}}},
        // Kept as designed: onto an occupied cell of a category grid the entry is added to
        // its category tab there and both places keep what they had.
        {"occupied category target", true, [](TMav_Grid&, TMav_Grid& t) { t.SortByCategory = true; }, {e, {}},
         {f, {1001, 5, 9, 0, 1, 1, 0}}},
        {"empty category target", false, [](TMav_Grid&, TMav_Grid& t) { t.SortByCategory = true; }, {cleared, {}},
         {moved, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same two grids serve every case, so entries, switches and hooks are put back before
        // the case's own setup runs.
        s_->TabEntries[0] = {e, {}};
        t_->TabEntries[0] = {c.targetOccupied ? f : TGridEntry{}, {}};
        s_->NoDragOut = t_->NoSwapIn = t_->SortByCategory = false;
        t_->OnDropIn = t_->OnDropFrom = t_->OnSwapOut = nullptr;
        t_->OnCanAccept = nullptr;
        c.setup(*s_, *t_);
        Drop();
        EXPECT_EQ(s_->TabEntries[0], c.expectS);
        std::vector<TGridEntry> t = t_->TabEntries[0];
        // Compares as many places as the case lists, here two, whatever the length of T's tab.
        t.resize(c.expectT.size());
        EXPECT_EQ(t, c.expectT);
    }
}

TEST_F(GridDropTest, HooksSeeTheEntriesPlacesAndGridNames) {
    std::vector<std::string> calls;
    auto record = [&calls](const char* name) {
        // The name is copied because record's parameter is gone once it returns; the list is
        // shared by reference.
        return [&calls, name](uint16_t code, uint16_t amount, uint8_t flags, uint8_t flag, int32_t place,
                              const ByteString& grid) {
            calls.push_back(std::string(name) + " " + std::to_string(code) + " " + std::to_string(amount) + " " +
                            std::to_string(flags) + " " + std::to_string(flag) + " " + std::to_string(place) + " " +
                            grid);
            // Accepting lets the swap run on, so all three hooks are reached.
            return true;
        };
    };
    t_->OnDropIn = record("in");
    t_->OnDropFrom = record("from");
    t_->OnSwapOut = record("out");
    t_->TabEntries[0][0] = {1002, 6, 4, 0, 1, 1, 2};
    Drop();
    // The entry leaving T is offered first, with an empty grid name, hence the trailing space. The
    // drop-in hook is then told the source grid S, and the drop-from hook the target grid T.
    EXPECT_EQ(calls, (std::vector<std::string>{"out 1002 6 4 1 0 ", "in 1001 5 9 1 0 S", "from 1001 5 9 0 0 T"}));
}

TEST_F(MavGridTest, TooltipShowsOnce400MsAfterEntering) {
    bags[0] = Places(1001, 3);
    auto* g = new TMav_Grid(&window_);
    g->Build(0, 0, 0, 0);
    Show(window_);
    MoveTo(10, 10);
    TMav_GridImage* cell = g->CellAt(0, 0);
    ASSERT_EQ(handler_.Hovered, cell);
    // MoveTo only sets the hovered cell; the wait starts with this frame.
    Frame();  // the hover step enters the cell
    EXPECT_TRUE(cell->HintArmed);
    Advance(400);
    Frame();
    // Exactly 400 ms is still too early; the tip comes at 401 and is not repeated while the mouse
    // stays.
    EXPECT_TRUE(tips.empty());
    Advance(1);
    Frame();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].code, 1001);
    EXPECT_EQ(tips[0].price, -1);
    Advance(1000);
    Frame();
    EXPECT_EQ(tips.size(), 1u);
}

TEST_F(MavGridTest, ClicksReportTheEntryAndItsPlace) {
    bags[0] = Places(1001, 8);
    auto* g = new TMav_Grid(&window_);
    g->Build(0, 0, 0, 0);
    Show(window_);
    std::vector<int32_t> places;
    g->OnCellClick = [&](uint16_t code, uint16_t, uint8_t, uint8_t, uint16_t place, int32_t) {
        EXPECT_EQ(code, 1001 + place);
        places.push_back(place);
    };
    // Copied after the hook is set, so right clicks go through the same check and land in the same
    // list.
    g->OnCellRightClick = g->OnCellClick;
    ClickAt(44 + 10, 4 + 10);  // cell (1, 0): place 1
    ClickAt(4 + 10, 44 + 10);  // cell (0, 1): place 5
    MoveTo(4 + 10, 84 + 10);   // cell (0, 2): place 10, empty
    // Only eight places are filled, so a press on place 10 must report nothing.
    handler_.MouseDown(1, 0, 14, 94);
    handler_.MouseUp(1, 0, 14, 94);
    MoveTo(84 + 10, 4 + 10);
    handler_.MouseDown(1, 0, 94, 14);
    handler_.MouseUp(1, 0, 94, 14);
    // Places 1 and 5 come from ClickAt, and 2 from the button 1 press on cell (2, 0).
    EXPECT_EQ(places, (std::vector<int32_t>{1, 5, 2}));
}

}  // namespace
}  // namespace qc
