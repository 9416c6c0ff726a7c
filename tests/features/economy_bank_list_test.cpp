// The bank's take-out list and the reward bag's claims list: paging, line hits, the
// click gates and what each kind does with a click.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "features/economy/vy_banklist.h"
#include "platform/clock.h"
#include "ui/menu_handler.h"
#include "support/game_tick_scope.h"

namespace qc {
namespace {

class BankListTest : public ::testing::Test {
protected:
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    test::GameTickScope tickScope_;
    BankListTest() {
        clock_.SetMs(1000000);
        SetElapsedStart();
    }

    // A list at the take-out window's place with `count` lines of two bytes each.
    static std::unique_ptr<TVy_BankListBox> Make(BankListKind kind, int32_t count) {
        auto list = std::make_unique<TVy_BankListBox>(nullptr, kind, ElapsedMs());
        list->SetBounds(38, 44, 320, 280);
        for (int32_t i = 0; i < count; ++i) list->AddLine("ab");
        return list;
    }
    // Screen point inside the shown row `row` (0 = the top row's line).
    static int32_t RowY(int32_t row) { return 44 + 10 + row * 15 + 3; }
    static void Press(TVy_BankListBox& list, int32_t x, int32_t y, bool right = false) {
        if (MenuHandler() != nullptr) {
            MenuHandler()->MouseX = x;
            MenuHandler()->MouseY = y;
        }
        if (right) list.RightMouseDown(0, x, y);
        else list.MouseDown(0, x, y);
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
};

TEST_F(BankListTest, TheButtonsPageByEighteenLinesOnlyWhileAWholePageLiesThatWay) {
    struct Case {
        int32_t lines;
        std::string presses;  // 'd' down, 'u' up
        std::vector<int32_t> tops;
    };
    const Case cases[] = {
        {20, "ddu", {18, 18, 0}},
        {18, "d", {0}},
        {19, "dd", {18, 18}},
        {37, "dddu", {18, 36, 36, 18}},
        {0, "ud", {0, 0}},
    };
    for (const Case& c : cases) {
        auto owned = Make(BankListKind::Bank, c.lines);
        TVy_BankListBox& list = *owned;
        std::vector<int32_t> tops;
        for (char p : c.presses) {
            if (p == 'd') list.PageDown();
            else list.PageUp();
            tops.push_back(list.TopRow);
        }
        EXPECT_EQ(tops, c.tops) << c.lines << " lines, " << c.presses;
    }
}

TEST_F(BankListTest, ALineIsHitOnlyOverItsTextAmongTheShownLines) {
    auto owned = Make(BankListKind::Bank, 20);
    TVy_BankListBox& list = *owned;
    list.AddLine("abcd");  // line 20
    EXPECT_EQ(list.LineAt(58, RowY(0)), 0);
    EXPECT_EQ(list.LineAt(58 + 15, RowY(1)), 1);
    EXPECT_EQ(list.LineAt(58 + 16, RowY(1)), -1);  // past "ab" in 8-pixel cells
    EXPECT_EQ(list.LineAt(57, RowY(0)), -1);
    EXPECT_EQ(list.LineAt(58, RowY(18)), -1);  // only 18 lines are shown
    list.PageDown();
    EXPECT_EQ(list.LineAt(58, RowY(0)), 18);
    EXPECT_EQ(list.LineAt(58 + 31, RowY(2)), 20);
    EXPECT_EQ(list.LineAt(58, RowY(3)), -1);  // below the last line
    list.SetFontSize(2);
    EXPECT_EQ(list.LineAt(58 + 47, 44 + 10 + 2 * 24 + 20), 20);
    list.SetFontSize(7);
    EXPECT_EQ(list.FontSize, 2);
    list.Selected = 3;
    list.Clear();
    EXPECT_EQ(list.LineCount(), 0);
    EXPECT_EQ(list.Selected, -1);
}

TEST_F(BankListTest, TheBankTakesOutOneLineASecondAfterTheVisitOrTheLastTakeOut) {
    auto owned = Make(BankListKind::Bank, 5);
    TVy_BankListBox& list = *owned;
    std::vector<int32_t> taken;
    list.OnLineClick = [&](int32_t line) { taken.push_back(line); };
    clock_.AdvanceMs(999);
    Press(list, 58, RowY(2));  // the visit began 999 ms ago
    clock_.AdvanceMs(1);
    Press(list, 60, RowY(3) + 40 * 15);  // no line: nothing, and the gate stays open
    Press(list, 58, RowY(2));
    clock_.AdvanceMs(999);
    Press(list, 58, RowY(4));
    clock_.AdvanceMs(1);
    Press(list, 58, RowY(4));
    EXPECT_EQ(taken, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(list.Selected, 4);
}

TEST_F(BankListTest, TheBankAsksAQuantityOnARightClickWithTheTooltipsOff) {
    auto owned = Make(BankListKind::Bank, 3);
    TVy_BankListBox& list = *owned;
    std::vector<int32_t> asked;
    list.OnLineRightClick = [&](int32_t line) { asked.push_back(line); };
    Press(list, 58, RowY(5), true);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(list.TooltipsEnabled);
    Press(list, 58, RowY(1), true);
    EXPECT_EQ(asked, std::vector<int32_t>{1});
    EXPECT_FALSE(list.TooltipsEnabled);
}

TEST_F(BankListTest, TheRewardBagClaimsByNumberFromOneBehindATwoSecondGateThatMissesStartToo) {
    auto owned = Make(BankListKind::RewardBag, 4);
    TVy_BankListBox& list = *owned;
    std::vector<int32_t> claimed, asked;
    list.OnLineClick = [&](int32_t k) { claimed.push_back(k); };
    list.OnLineRightClick = [&](int32_t line) { asked.push_back(line); };
    Press(list, 58, RowY(1));  // the gate is open at creation
    clock_.AdvanceMs(2000);
    Press(list, 58, RowY(9));  // a miss starts the gate again
    clock_.AdvanceMs(1999);
    Press(list, 58, RowY(0));
    clock_.AdvanceMs(1);
    Press(list, 58, RowY(0));
    Press(list, 58, RowY(2), true);
    EXPECT_EQ(claimed, (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(list.TooltipsEnabled);
}

}  // namespace
}  // namespace qc
