// The framework's elements as the running client reaches them: the ghost pet window's food
// grid (opened by the ghost charm from the inventory, named and valued by the server's
// 183/51 and 183/50), the top-ten board's hinted name labels (code 57), and the naming
// prompt's editor typed into through the menu handler's keys.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <vector>

#include "features/growth/b_devilform.h"
#include "features/skills/rud_comchooseform.h"
#include "platform/surface.h"
#include "support/in_game_stage_hooks.h"
#include "support/tiny_font_renderer.h"
#include "ui/b_itemgrid.h"
#include "ui/qo_editor.h"
#include "ui/qo_label.h"
#include "windows/mav_tenboard.h"
#include "windows/qo_textinputform.h"
#include "world/role_work.h"

namespace qc::test {
namespace {

constexpr uint16_t kGhostCharm = 45030;
constexpr uint16_t kGhostFood = 46012;  // the food of a ghost in its first stage

class FrameworkElementsWires : public ListChoiceFixture {
protected:
    // The presses and keys go to the windows as on the game stage.
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    FrameworkElementsWires() {
        items_.Add(kGhostCharm, 35, "ghost charm");
        items_.Add(kGhostFood, 35, "ghost food");
        role_.Skills[8].Level = 20;
    }
    ~FrameworkElementsWires() override {
        if (TextInputForm() != nullptr && TextInputForm()->Visible) TextInputForm()->Cancel();
        TB_DevilForm::Close();
        if (Mav_TenBoard() != nullptr) Mav_TenBoard()->CloseBoard();
        MenuHandler()->ProcessQueues();
    }
    // The mouse rests at (x, y) for one frame.
    void RestAt(int32_t x, int32_t y) {
        MenuHandler()->MouseMove(0, x, y);
        Frame();
    }
    // A point inside cell (row, column) of the food grid.
    static TPoint CellPoint(const TB_ItemGrid& grid, int row, int column) {
        const TPoint o = grid.ParentOrigin();
        const TB_CellRect& r = grid.CellRects[static_cast<size_t>(row)][static_cast<size_t>(column)];
        return TPoint{o.X + r.Left + 5, o.Y + r.Top + 5};
    }
    static ByteString I64(int64_t v) {
        ByteString s;
        for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(static_cast<uint64_t>(v) >> (8 * i)));
        return s;
    }
    static ByteString FeedMessage(uint16_t id, uint16_t word, uint8_t itemByte) {
        return B({151, 43, id & 0xFF, id >> 8, word & 0xFF, word >> 8, itemByte});
    }
};

// A named ghost's window, opened by the charm, lists the food of the bag it feeds from in
// 5 x 4 cells. The mouse resting on a cell shows the item tooltip once more than 2 s have
// passed, another cell hides it and starts the 2 s again, leaving the grid hides it; a
// right press on a cell feeds that item (151/43 with its id, word and byte) and takes the
// cell out; a press on an empty cell or beside the grid sends nothing. Freeing the window
// leaves the menu handler holding nothing of it.
TEST_F(FrameworkElementsWires, TheGhostFoodGridTipsTheRestingCellAndFeedsTheRightPressedOne) {
    ASSERT_TRUE(role_.AppendItem(kGhostCharm, 0, 1));
    ASSERT_EQ(Tqo_Role::BagOfItem(kGhostFood), 3);
    for (int16_t word = 1; word <= 7; ++word) ASSERT_TRUE(role_.AppendItem(kGhostFood, word, 2));
    Server(183, B({51}) + "Gh");
    Server(183, B({50, 1, 0, 0}));  // growth 0: the first stage
    ASSERT_NE(DevilForm(), nullptr);
    Use(0);
    ASSERT_TRUE(DevilForm()->Visible);
    TB_ItemGrid& grid = *DevilForm()->FoodGrid;
    ASSERT_EQ(grid.CellCount(), 7);
    EXPECT_EQ(grid.GetCell(1), (TB_ItemCell{kGhostFood, 2, 2}));

    const TPoint first = CellPoint(grid, 0, 1);
    RestAt(first.X, first.Y);
    EXPECT_EQ(MenuHandler()->HoveredElement(), &grid) << "the grid is drawn over its window";
    EXPECT_EQ(grid.HoverIndex, 1);
    EXPECT_FALSE(ItemInfoForm()->Visible);
    clock_.AdvanceMs(1960);
    Frame();
    Frame();  // 2,000 ms on the cell: not more than 2 s yet
    EXPECT_FALSE(grid.TipShown);
    Frame();
    EXPECT_TRUE(grid.TipShown);
    Frame();  // the tooltip pops up at the end of the tick
    EXPECT_TRUE(TipShows(kGhostFood, 2));
    clock_.AdvanceMs(3000);
    Frame();
    EXPECT_TRUE(TipShows(kGhostFood, 2)) << "shown once, and left shown";

    const TPoint second = CellPoint(grid, 1, 0);  // list cell 5
    RestAt(second.X, second.Y);
    EXPECT_EQ(grid.HoverIndex, 5);
    EXPECT_FALSE(ItemInfoForm()->Visible) << "another cell hides the tip";
    clock_.AdvanceMs(1960);
    Frame();
    EXPECT_FALSE(grid.TipShown) << "the 2 s start again";
    Frame();
    Frame();
    Frame();
    EXPECT_TRUE(TipShows(kGhostFood, 6));
    const TPoint beside = CellPoint(grid, 3, 4);  // a grid cell past the last item
    RestAt(beside.X, beside.Y);
    EXPECT_EQ(grid.HoverIndex, -1);
    EXPECT_FALSE(ItemInfoForm()->Visible) << "leaving the items hides the tip";

    Sent();
    ClickAt(beside.X, beside.Y, 1);
    ClickAt(first.X, first.Y, 0);  // a left press feeds nothing
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(grid.CellCount(), 7);
    ClickAt(first.X, first.Y, 1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{FeedMessage(kGhostFood, 2, 2)});
    EXPECT_EQ(grid.CellCount(), 6);
    EXPECT_EQ(grid.GetCell(1), (TB_ItemCell{kGhostFood, 3, 2})) << "the cells after it move up";

    // Freeing the window frees its grid with it, and the menu handler forgets both.
    ASSERT_EQ(MenuHandler()->HoveredElement(), &grid);
    TB_DevilForm::Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(DevilForm(), nullptr);
    EXPECT_EQ(MenuHandler()->HoveredElement(), nullptr);
    EXPECT_EQ(MenuHandler()->PrevHovered, nullptr);
    Frame();
}

// The top-ten board's name labels carry the wealth as their hint: a label the mouse rests
// on is the hovered element (drawn over its board) and, 400 ms on, draws its hint in a
// yellow box 20 pixels under itself, 8 pixels a byte and 4 more wide; an empty hint gives a
// 4 x 19 box.
TEST_F(FrameworkElementsWires, TheTopTenNameLabelsShowTheirHintInAYellowBoxUnderThemselves) {
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> useSurface{UiSurface(), &surface};
    Server(57, B({3, 3}) + "Ann" + I64(1234567) + B({2}) + "Bo" + I64(0));
    TMav_TenBoard* board = Mav_TenBoard();
    ASSERT_NE(board, nullptr);
    struct Row {
        int label;
        int32_t boxWidth;
    };
    for (const Row row : {Row{0, 7 * 8 + 4}, Row{1, 4}}) {
        SCOPED_TRACE(row.label);
        TMav_Label& label = *board->NameLabels[static_cast<size_t>(row.label)];
        const TPoint p = label.ScreenPos();
        surface.FillRect(platform::Rect{0, 0, 800, 600}, 0);
        RestAt(p.X + 3, p.Y + 3);
        EXPECT_EQ(MenuHandler()->HoveredElement(), &label);
        EXPECT_NE(surface.PixelAt(p.X, p.Y + 20), 0xFFE0) << "no hint before 400 ms";
        clock_.AdvanceMs(400);
        surface.FillRect(platform::Rect{0, 0, 800, 600}, 0);
        Frame();
        EXPECT_EQ(surface.PixelAt(p.X, p.Y + 20), 0xFFE0);
        EXPECT_EQ(surface.PixelAt(p.X + row.boxWidth - 1, p.Y + 38), 0xFFE0);
        EXPECT_NE(surface.PixelAt(p.X + row.boxWidth, p.Y + 20), 0xFFE0);
        EXPECT_NE(surface.PixelAt(p.X, p.Y + 39), 0xFFE0);
        EXPECT_NE(surface.PixelAt(p.X, p.Y + 19), 0xFFE0);
    }
}

// The crafting category window's caption label is laid out on the window's 98 x 18 place
// and sizes itself to the caption the window sets: the measured width, the small font's
// 15 pixels, the text put in the middle of the height it had then (1 pixel down); a caption
// of another category (the line the player picks) measures again and now centres on its
// own height (no offset).
TEST_F(FrameworkElementsWires, TheCraftingCategoryLabelSizesItselfToTheCaptionTheWindowSets) {
    TinyFontRenderer font;
    TheWorkPlace().OpenCraftCategories(41002);
    ASSERT_NE(ComChooseForm1(), nullptr);
    TRud_ComChooseForm1& w = *ComChooseForm1();
    ASSERT_GE(w.CategoryList->Items.size(), 2u);
    const Tqo_Label& label = *w.CategoryLabel;
    const ByteString first = w.CategoryList->Items[0];
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(label.Caption, first);
    EXPECT_EQ(label.Width, ChineseRenderer()->TextWidth(first, 0));
    EXPECT_EQ(label.Height, 15);
    EXPECT_EQ(label.TextOffsetY, 1);
    EXPECT_EQ(label.TextOffsetX, 0);
    EXPECT_EQ(label.Left, 44);
    w.ChooseCategoryLine(1);
    const ByteString second = w.CategoryList->Items[1];
    EXPECT_EQ(label.Caption, second);
    EXPECT_EQ(label.Width, ChineseRenderer()->TextWidth(second, 0));
    EXPECT_EQ(label.TextOffsetY, 0);
    MenuHandler()->CloseAndFreeLater(&w);
    MenuHandler()->ProcessQueues();
}

// The charm of a player without a ghost asks for its name: the prompt's editor holds the
// focus and takes the typed bytes through the menu handler, a two-byte character whole
// and none past the field's 16 bytes; Backspace takes the whole character before the
// caret, Left and Home move over whole characters, and Enter sends the name (151/40).
// Hiding the prompt clears its editor's focus, and showing the window again does not
// give it back.
TEST_F(FrameworkElementsWires, TheGhostNamePromptsEditorTakesTypedCharactersWhole) {
    ASSERT_TRUE(role_.AppendItem(kGhostCharm, 0, 1));
    Use(0);
    Tqo_TextInputForm* prompt = TextInputForm();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(prompt->Visible);
    Tqo_Editor& editor = *prompt->TextEditor;
    EXPECT_EQ(MenuHandler()->Focused, &editor);
    EXPECT_TRUE(editor.Focused);
    const auto type = [](const ByteString& text) {
        for (char ch : text) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
    };
    const auto key = [](uint16_t k) { MenuHandler()->KeyDown(k, 0); };
    type("小鬼");
    EXPECT_EQ(editor.Text, ByteString("小鬼"));
    EXPECT_EQ(editor.Caret, 4);
    key(8);  // Backspace
    EXPECT_EQ(editor.Text, ByteString("小"));
    type("ab");
    key(37);  // Left over "b"
    key(37);  // Left over "a"
    key(37);  // Left over the whole "小"
    EXPECT_EQ(editor.Caret, 0);
    type("c");
    EXPECT_EQ(editor.Text, ByteString("c小ab"));
    key(35);  // End
    type("0123456789a");  // 5 + 11 bytes: the field is full
    EXPECT_EQ(editor.Text.size(), 16u);
    type("小");  // two bytes past 16: dropped whole
    EXPECT_EQ(editor.Text.size(), 16u);
    key(36);  // Home
    key(46);  // Delete the "c"
    key(46);  // Delete the whole "小"
    EXPECT_EQ(editor.Text, ByteString("ab0123456789a"));
    key(35);  // End
    for (int i = 0; i < 13; ++i) key(8);
    EXPECT_EQ(editor.Text, ByteString());
    EXPECT_EQ(editor.Caret, 0);
    key(8);  // nothing left to take
    type("小鬼ab");

    Sent();
    key(13);  // Enter presses OK, whose click comes once its pressed look ends
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 40}) + "小鬼ab"});
    EXPECT_FALSE(prompt->Visible);
    EXPECT_FALSE(editor.Focused) << "hiding a window clears the focus of its elements";
    prompt->SetVisible(true);
    EXPECT_FALSE(editor.Focused) << "showing it again does not give the focus back";
    prompt->SetVisible(false);
}

}  // namespace
}  // namespace qc::test
