// The purchase window: modes and ball slots, the group list and its totals, the bundles
// (direct and through the generator), the refusals and the purchase messages.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "base/errors.h"
#include "games/lottery_fixture.h"
#include "net/msg_registry.h"

namespace qc::test {
namespace {

using LotteryWindow = LotteryTestBase;

// Builds the expected bytes of one request: 162, the sub-code, then the payload with every int cut
// to one byte. push_back keeps zero bytes, so padded payloads compare at their full length.
std::string LotteryMsg(uint8_t sub, const std::vector<int>& bytes) {
    std::string m{static_cast<char>(162), static_cast<char>(sub)};
    for (int b : bytes) m.push_back(static_cast<char>(b));
    return m;
}

// Follows one window object through open, show, close and show again. The pointer saved as &w is
// compared after the second Open and after CloseClick, so a window that was rebuilt or freed on
// close would be noticed.
TEST_F(LotteryWindow, OpenIsHiddenShowGivesModeZeroAndCloseOnlyHides) {
    TB_SelectNumForm::Open();
    ASSERT_NE(SelectNumForm(), nullptr);
    ASSERT_NE(SelectNumPop(), nullptr);
    TB_SelectNumForm& w = *SelectNumForm();
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(w.Tabs.size(), 5u);
    TB_SelectNumForm::Open();  // a second open makes nothing new
    EXPECT_EQ(SelectNumForm(), &w);
    w.Show();
    EndTick();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(H().ModalWindow, &w);
    EXPECT_EQ(w.Mode, 0);
    // Mode 0 has six fixed slots on one row, 35 pixels apart, so slot 5 lies at 28 + 175 = 203.
    // Ball 6 belongs to the growing modes and must stay hidden.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(w.GridBalls[i]->Visible);
        EXPECT_EQ(w.GridBalls[i]->Left, 28 + 35 * i);
        EXPECT_EQ(w.GridBalls[i]->Top, 80);
        EXPECT_EQ(BallNumber(*w.GridBalls[i]), 0);
    }
    EXPECT_FALSE(w.GridBalls[6]->Visible);
    // The chosen tab shows the part of its picture that starts at x 86, the others the part at 0.
    EXPECT_EQ(w.Tabs[0]->SourceRect.Left, 86);
    EXPECT_EQ(w.Tabs[1]->SourceRect.Left, 0);
    EXPECT_EQ(w.TotalLabels[1]->Caption, "0");
    EXPECT_EQ(w.TotalLabels[3]->Caption, "0");
    EXPECT_FALSE(w.ConfirmButton->Visible);
    EXPECT_FALSE(w.StopButton->Visible);
    EXPECT_TRUE(w.BuyButton->Visible);
    // Drawn: the window picture at (150, 50) and ball 0 at (178, 130) showing the empty cell.
    screen_.Frame();
    EXPECT_EQ(screen_.surface_.PixelAt(155, 52), kLotteryBack);
    EXPECT_EQ(screen_.surface_.PixelAt(180, 132), LotteryBallColour(0));
    // Added before closing so that the last check can tell a kept list from an empty one.
    w.AddGroup(std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}.data());
    w.CloseClick();
    EndTick();
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(SelectNumForm(), &w);
    EXPECT_EQ(H().ModalWindow, nullptr);
    // Shown again in mode 0, the list still holds its lines.
    w.SetMode(2);
    // The mode was changed to 2 while the window was hidden. Show puts it back to 0, and neither
    // SetMode nor Show empties the group list.
    w.Show();
    EXPECT_EQ(w.Mode, 0);
    EXPECT_EQ(w.GroupList->Count, 1);
}

// In mode 0 a number may stand in one slot at a time. The refused slot keeps its old value, here
// 0, and the slot that already has the number is untouched.
TEST_F(LotteryWindow, OwnNumbersRefuseARepeatInAnotherSlotOnly) {
    TB_SelectNumForm& w = Shown();
    w.SetSlotNumber(4, 12);
    w.SetSlotNumber(2, 12);
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"这个数字你已经选了"}));
    EXPECT_EQ(w.MainNumbers[2], 0);
    // Giving slot 4 the 12 it already holds is no repeat, so the note count stays at one.
    w.SetSlotNumber(4, 12);
    EXPECT_EQ(log_.notes.size(), 1u);
    EXPECT_EQ(BallNumber(*w.GridBalls[4]), 12);
    // Zero empties a slot. In this mode nothing moves up, and the vector keeps its six entries.
    w.SetSlotNumber(4, 0);
    EXPECT_EQ(w.MainNumbers[4], 0);
    EXPECT_EQ(BallNumber(*w.GridBalls[4]), 0);
    w.SetSlotNumber(7, 3);  // outside the mode's slots
    w.SetSlotNumber(1, 50);  // not a number of the draw
    EXPECT_EQ(w.MainNumbers, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0}));
}

// In mode 2 MainNumbers is packed and grows with the picks. The balls show its numbers plus one
// empty ball that takes the next pick, and those after it are hidden.
TEST_F(LotteryWindow, ConsecutiveSlotsMoveDownWhenOneIsCleared) {
    TB_SelectNumForm& w = Shown();
    w.SetMode(2);
    EXPECT_TRUE(w.GridBalls[0]->Visible);
    EXPECT_FALSE(w.GridBalls[1]->Visible);
    // Ball 8 is row 1, column 1: the balls run seven to a row, 35 pixels apart across and 34 down.
    EXPECT_EQ(w.GridBalls[8]->Left, 28 + 35);
    EXPECT_EQ(w.GridBalls[8]->Top, 80 + 34);
    Pick(w, 0, {5, 9, 30});
    EXPECT_TRUE(w.GridBalls[3]->Visible);
    // Removing the 9 pulls 30 from slot 2 into slot 1. Ball 2 becomes the empty one and ball 3,
    // which was empty before, disappears.
    w.SetSlotNumber(1, 0);
    EXPECT_EQ(w.MainNumbers, (std::vector<uint8_t>{5, 30}));
    EXPECT_EQ(BallNumber(*w.GridBalls[1]), 30);
    EXPECT_EQ(BallNumber(*w.GridBalls[2]), 0);
    EXPECT_TRUE(w.GridBalls[2]->Visible);
    EXPECT_FALSE(w.GridBalls[3]->Visible);
    w.SetSlotNumber(5, 0);  // beyond the last number: nothing
    w.SetSlotNumber(7, 11);  // not the next slot: ignored
    EXPECT_EQ(w.MainNumbers, (std::vector<uint8_t>{5, 30}));
    // The two earlier picks are replaced by 1 to 49 in order. With every number taken, no empty
    // ball is left over.
    w.SelectAll();
    for (int i = 0; i < 49; ++i) {
        EXPECT_TRUE(w.GridBalls[i]->Visible) << i;
        EXPECT_EQ(BallNumber(*w.GridBalls[i]), i + 1) << i;
    }
    EXPECT_EQ(w.MainNumbers.size(), 49u);
}

// In mode 3 slots from 100 on are the preferred numbers, kept in MainNumbers, while slots from 0
// on are the numbers not to use, kept in SecondNumbers. The grid balls therefore show
// SecondNumbers here.
TEST_F(LotteryWindow, SmartBundleKeepsPreferredAndExcludedApart) {
    TB_SelectNumForm& w = Shown();
    w.SetMode(3);
    EXPECT_TRUE(w.GroupLabels[0]->Visible);
    EXPECT_FALSE(w.SelectAllLabel->Visible);
    Pick(w, 100, {7, 8, 9});
    Pick(w, 0, {7});  // 7 becomes a number not to use: it leaves the preferred numbers
    EXPECT_EQ(w.MainNumbers, (std::vector<uint8_t>{8, 9}));
    EXPECT_EQ(w.SecondNumbers, (std::vector<uint8_t>{7}));
    // Taking 7 out of {7, 8, 9} closes the gap, so 8 moves to the first preferred ball. Ball 2 is
    // now the empty one and ball 3 is hidden.
    EXPECT_EQ(BallNumber(*w.PreferredBalls[0]), 8);
    EXPECT_FALSE(w.PreferredBalls[3]->Visible);
    // Slot 102 is the next free preferred slot, since 8 and 9 hold 100 and 101. A later slot would
    // be ignored.
    w.SetSlotNumber(102, 7);  // and the reverse
    EXPECT_EQ(w.MainNumbers, (std::vector<uint8_t>{8, 9, 7}));
    EXPECT_TRUE(w.SecondNumbers.empty());
    EXPECT_EQ(BallNumber(*w.GridBalls[0]), 0);
    // Slots 103 and 104 complete the five preferred numbers, so no empty ball remains among them.
    Pick(w, 103, {1, 2});
    EXPECT_EQ(w.MainNumbers.size(), 5u);
    for (TB_Image* b : w.PreferredBalls) EXPECT_NE(BallNumber(*b), 0);
}

// In mode 4 slots from 0 on fill the first group and slots from 50 on the second. The second
// group's label and balls move down as the first group needs more rows, and a number belongs to
// one group at most.
TEST_F(LotteryWindow, CombinationBundleGroupsAndTheSecondLabel) {
    TB_SelectNumForm& w = Shown();
    w.SetMode(4);
    EXPECT_EQ(w.GroupLabels[3]->Top, 160);
    EXPECT_EQ(w.SecondBalls[0]->Top, 185);
    EXPECT_TRUE(w.FirstCountBox->Shown);
    Pick(w, 0, {1, 2, 3, 4, 5, 6, 7, 8});
    // The first group's empty ball is ball 8 (row 1); the label sits 30 below it.
    EXPECT_EQ(w.GroupLabels[3]->Top, w.GridBalls[8]->Top + 30);
    Pick(w, 50, {30, 31});
    EXPECT_EQ(w.SecondBalls[2]->Top, w.GroupLabels[3]->Top + 25);
    w.SetSlotNumber(8, 31);  // into the first group: leaves the second
    EXPECT_EQ(w.SecondNumbers, (std::vector<uint8_t>{30}));
    std::vector<int> rest;
    for (int v = 10; v < 22; ++v) rest.push_back(v);
    // Nine numbers are already in the first group, so these twelve bring it to 21, its full size.
    // There is no empty ball any more, and the label is placed from the last number's ball, 20,
    // instead.
    Pick(w, 9, rest);  // 21 numbers
    EXPECT_EQ(w.MainNumbers.size(), 21u);
    EXPECT_FALSE(w.GridBalls[21]->Visible);
    EXPECT_EQ(w.GroupLabels[3]->Top, w.GridBalls[20]->Top + 30);
    EXPECT_EQ(w.SecondBalls[0]->Top, w.GroupLabels[3]->Top + 25);
}

TEST_F(LotteryWindow, GroupLinesTotalsAndResetKeepsTheList) {
    TB_SelectNumForm& w = Shown();
    w.AddGroup(std::array<uint8_t, 6>{1, 2, 3, 4, 5, 10}.data());
    w.AddGroup(std::array<uint8_t, 6>{11, 12, 13, 14, 15, 16}.data());
    w.AddGroup(std::array<uint8_t, 6>{41, 42, 43, 44, 45, 46}.data());
    EXPECT_EQ(w.GroupList->LineText(0), "01 ,02 ,03 ,04 ,05 ,10");
    EXPECT_EQ(w.TotalLabels[1]->Caption, "3");
    // A group costs 2,000, so three lines make 6,000.
    EXPECT_EQ(w.TotalLabels[3]->Caption, "6000");
    // Reset sets the total labels back to zero but leaves the listed groups, so the labels and the
    // list may differ afterwards.
    w.ResetClick();
    EXPECT_EQ(w.TotalLabels[1]->Caption, "0");
    EXPECT_EQ(w.TotalLabels[3]->Caption, "0");
    EXPECT_EQ(w.GroupList->Count, 3);
    // A click toggles only that line's mark.
    screen_.ClickAt(150 + 280 + 30, 50 + 75 + 10 + 16 + 4);
    EXPECT_TRUE(w.GroupList->Marked(1));
    screen_.ClickAt(150 + 280 + 30, 50 + 75 + 10 + 4);
    EXPECT_TRUE(w.GroupList->Marked(0));
    EXPECT_TRUE(w.GroupList->Marked(1));
    EXPECT_FALSE(w.GroupList->Marked(2));
    // Marked rows are drawn on their mark colour (the list at window (280, 75), rows of
    // 16 pixels from (10, 10)); the third row is not.
    screen_.Frame();
    EXPECT_EQ(screen_.surface_.PixelAt(600, 50 + 75 + 10 + 16 + 8), 0x07FF);
    EXPECT_NE(screen_.surface_.PixelAt(600, 50 + 75 + 10 + 32 + 8), 0x07FF);
    // A tab clears the list.
    w.Tabs[2]->OnPress(2, 0);
    // Pressing the tab empties the list, which a plain SetMode does not do.
    EXPECT_EQ(w.GroupList->Count, 0);
    EXPECT_EQ(w.Mode, 2);
}

TEST_F(LotteryWindow, PickerCellsGiveTheirNumbers) {
    TB_SelectNumForm& w = Shown();
    // The ball slot 2 opens the picker beside the window.
    screen_.ClickAt(150 + 28 + 70 + 5, 50 + 80 + 5);
    EndTick();
    ASSERT_TRUE(SelectNumPop()->Visible);
    // PickedSlot carries the choice between the two windows: the ball click stores the slot, and
    // the picker's cell click writes its number there.
    EXPECT_EQ(w.PickedSlot, 2);
    EXPECT_EQ(SelectNumPop()->Left, 350);
    EXPECT_EQ(SelectNumPop()->Top, 100);
    // Tag 9: row 1, column 2 of the picker gives 10.
    screen_.ClickAt(350 + 20 + 27 * 2 + 5, 100 + 12 + 27 + 5);
    EndTick();
    EXPECT_FALSE(SelectNumPop()->Visible);
    EXPECT_EQ(w.MainNumbers[2], 10);
    // The slot is set by hand so that CellClick can be called without opening the picker again.
    w.PickedSlot = 2;
    // A cell gives its tag plus one, but tag 49, the cell after the 49 numbers, gives 0 and
    // empties the slot.
    SelectNumPop()->CellClick(49);
    EXPECT_EQ(w.MainNumbers[2], 0);
    SelectNumPop()->CellClick(0);
    EXPECT_EQ(w.MainNumbers[2], 1);
}

// Bundles small enough are listed within the click itself, so Generator is already empty when
// ConfirmClick returns.
TEST_F(LotteryWindow, DirectBundlesListTheirGroups) {
    TB_SelectNumForm& w = Shown();
    w.SetMode(2);
    Pick(w, 0, {40, 3, 17, 8, 1, 25, 33});
    w.ConfirmClick();
    ASSERT_FALSE(w.Generator);
    const auto lines = Lines(w);
    ASSERT_EQ(lines.size(), 7u);
    // Seven numbers give C(7,6) = 7 groups, each leaving one out. They are built from a sorted
    // copy: the first line lacks 40, the last lacks 1.
    EXPECT_EQ(lines[0], "01 ,03 ,08 ,17 ,25 ,33");
    EXPECT_EQ(lines[6], "03 ,08 ,17 ,25 ,33 ,40");
    EXPECT_EQ(w.TotalLabels[1]->Caption, "7");
    EXPECT_EQ(w.TotalLabels[3]->Caption, "14000");
    EXPECT_EQ(w.MainNumbers[0], 40);  // the window's own order stays
    w.SetMode(2);
    Pick(w, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    w.ConfirmClick();
    EXPECT_FALSE(w.Generator);
    // C(12,6) = 924 is still listed directly; one number more gives 1,716 and goes to the
    // generator in the next test.
    EXPECT_EQ(w.GroupList->Count, 924);

    // Smart: 5 preferred, 36 not to use: 8 groups of the sorted preferred and one available.
    w.SetMode(3);
    // 49 less 5 preferred and 36 excluded leaves 1, 4, 6, 8, 10, 11, 12 and 13. Each fills the one
    // open place after the sorted preferred numbers, so a line as a whole need not ascend.
    Pick(w, 100, {9, 2, 7, 5, 3});
    std::vector<int> excluded;
    for (int v = 14; v <= 49; ++v) excluded.push_back(v);
    Pick(w, 0, excluded);
    w.ConfirmClick();
    const auto smart = Lines(w);
    ASSERT_EQ(smart.size(), 8u);
    EXPECT_EQ(smart[0], "02 ,03 ,05 ,07 ,09 ,01");
    EXPECT_EQ(smart[7], "02 ,03 ,05 ,07 ,09 ,13");

    // Combination: a first group of 2 and the box at "5": the box becomes "2".
    w.SetMode(4);
    Pick(w, 0, {20, 10});
    Pick(w, 50, {1, 2, 3, 4, 5});
    // The box says how many numbers come from the first group, which has two, so 5 is lowered to
    // 2. The other four come from the second group: C(2,2) x C(5,4) = 5 lines.
    w.FirstCountBox->SetText("5");
    w.ConfirmClick();
    EXPECT_EQ(w.FirstCountBox->GetText(), "2");
    const auto comb = Lines(w);
    ASSERT_EQ(comb.size(), 5u);
    // Unlike mode 2, the picked order is kept: 20 stays before 10.
    EXPECT_EQ(comb[0], "20 ,10 ,01 ,02 ,03 ,04");
}

// Larger bundles are produced by a worker and handed to the list bit by bit. The totals are
// computed beforehand, so they show the whole bundle while the list is still filling.
TEST_F(LotteryWindow, LargeBundlesRunOnTheGeneratorWithTheirTotals) {
    TB_SelectNumForm& w = Shown();
    w.SetMode(2);
    Pick(w, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    w.ConfirmClick();
    ASSERT_TRUE(w.Generator);
    EXPECT_FALSE(w.ConfirmButton->Visible);
    EXPECT_TRUE(w.StopButton->Visible);
    EXPECT_EQ(w.TotalLabels[1]->Caption, "1716");
    // The lines arrive as the ticks are pumped; the list may be counted once Generator is gone.
    PumpUntilDone(w);
    ASSERT_FALSE(w.Generator);
    EXPECT_TRUE(w.ConfirmButton->Visible);
    EXPECT_FALSE(w.StopButton->Visible);
    EXPECT_EQ(w.GroupList->Count, 1716);
    EXPECT_EQ(w.TotalLabels[3]->Caption, "3432000");
    EXPECT_EQ(w.GroupList->LineText(0), "01 ,02 ,03 ,04 ,05 ,06");
    EXPECT_EQ(w.GroupList->LineText(1715), "08 ,09 ,10 ,11 ,12 ,13");

    // Combination of 21 and 21 with k = 3: the totals first show the whole bundle.
    w.SetMode(4);
    std::vector<int> a, b;
    for (int v = 1; v <= 21; ++v) a.push_back(v);
    for (int v = 22; v <= 42; ++v) b.push_back(v);
    Pick(w, 0, a);
    Pick(w, 50, b);
    w.FirstCountBox->SetText("3");
    w.ConfirmClick();
    ASSERT_TRUE(w.Generator);
    // C(21,3) is 1,330 for either group, and 1,330 x 1,330 = 1,768,900. At 2,000 each the price is
    // 3,537,800,000, beyond a signed 32-bit number, so the label needs a wider or unsigned value.
    EXPECT_EQ(w.TotalLabels[1]->Caption, "1768900");
    EXPECT_EQ(w.TotalLabels[3]->Caption, "3537800000");
    // Stopped: what was handed over stays, the thread is gone, the buttons come back.
    w.StopClick();
    EXPECT_FALSE(w.Generator);
    // How far the worker came before the stop depends on timing, so there is only an upper bound,
    // and the first line is checked only if one arrived.
    EXPECT_LE(w.GroupList->Count, 1768900);
    EXPECT_TRUE(w.ConfirmButton->Visible);
    EXPECT_FALSE(w.StopButton->Visible);
    if (w.GroupList->Count > 0) {
        EXPECT_EQ(w.GroupList->LineText(0), "01 ,02 ,03 ,22 ,23 ,24");
    }

    // Smart with one preferred number: 1,712,304 groups; closing stops the worker.
    w.SetMode(3);
    // One preferred number leaves five places for the 48 others: C(48,5) = 1,712,304.
    w.SetSlotNumber(100, 7);
    w.ConfirmClick();
    ASSERT_TRUE(w.Generator);
    EXPECT_EQ(w.TotalLabels[1]->Caption, "1712304");
    w.CloseClick();
    EXPECT_FALSE(w.Generator);
}

// The cases share one window and run in order, so an act that changes SaleClosed or the count box
// puts it back itself.
TEST_F(LotteryWindow, EveryRefusalHasItsNote) {
    TB_SelectNumForm& w = Shown();
    struct Case {
        std::function<void()> act;
        const char* note;
    };
    const std::vector<Case> cases = {
        {[&] { w.SaleClosed = true; w.BuyClick(); w.SaleClosed = false; }, "目前尚不能购买"},
        {[&] { w.SetMode(0); w.SetSlotNumber(0, 1); w.BuyClick(); }, "请选择六个数字"},
        {[&] { w.SetMode(2); Pick(w, 0, {1, 2, 3}); w.ConfirmClick(); }, "数字要六个以上"},
        {[&] { w.SetMode(3); std::vector<int> x; for (int v = 1; v <= 37; ++v) x.push_back(v);
               Pick(w, 0, x); w.ConfirmClick(); }, "可用的数字不足六个"},
        {[&] { w.SetMode(3); Pick(w, 0, {1}); w.BuyClick(); }, "至少要选一个优先使用的号码"},
        {[&] { w.SetMode(4); Pick(w, 0, {1}); w.ConfirmClick(); }, "第一、二组号码至少各一个"},
        {[&] { w.SetMode(4); w.FirstCountBox->SetText("9"); w.BuyClick(); w.FirstCountBox->SetText("1"); }, "请选择选项"},
        {[&] { role_.Money = 1999; w.SetMode(0); Pick(w, 0, {1, 2, 3, 4, 5, 6}); w.BuyClick(); }, "钱不够"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        log_.notes.clear();
        cases[i].act();
        // Comparing the whole list demands exactly one note: a click that fails several conditions
        // reports just the first.
        EXPECT_EQ(log_.notes, (std::vector<ByteString>{cases[i].note})) << i;
    }
    EXPECT_TRUE(Sent().empty());
}

// The four requests are collected and compared at the end in order. Each price limit is met
// exactly or missed by one, so the refused click must leave no message between them.
TEST_F(LotteryWindow, PurchasesSendTheirExactBytes) {
    TB_SelectNumForm& w = Shown();
    role_.Money = 2000;
    Pick(w, 0, {30, 2, 45, 7, 19, 1});
    w.BuyClick();
    // Mode 2: 8 numbers cost 56,000.
    w.SetMode(2);
    Pick(w, 0, {9, 4, 1, 30, 22, 17, 8, 49});
    // C(8,6) = 28 groups at 2,000 make 56,000. One coin less is refused, the exact sum is
    // accepted.
    role_.Money = 55999;
    w.BuyClick();
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"钱不够"}));
    role_.Money = 56000;
    w.BuyClick();
    // Mode 3: preferred 5, 3; not to use 1 to 36 but those two (34 numbers): 37..49 remain.
    role_.Money = 100000000;
    w.SetMode(3);
    Pick(w, 100, {5, 3});
    std::vector<int> x;
    for (int v = 1; v <= 36; ++v)
        if (v != 5 && v != 3) x.push_back(v);
    Pick(w, 0, x);
    w.BuyClick();
    // Mode 4: k = 2.
    w.SetMode(4);
    Pick(w, 0, {11, 12, 13});
    Pick(w, 50, {21, 22, 23, 24, 25});
    w.FirstCountBox->SetText("2");
    w.BuyClick();

    // The numbers go out in picked order, padded with zeros to 49 bytes, room for every number of
    // the draw.
    std::vector<int> b23 = {9, 4, 1, 30, 22, 17, 8, 49};
    b23.resize(49, 0);
    // Five bytes for the preferred numbers, zero where unused, then 48 for the numbers still
    // available. The excluded numbers themselves are not sent.
    std::vector<int> b24 = {5, 3, 0, 0, 0, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
    b24.resize(53, 0);
    // Two blocks of 49 bytes: a count, then that group's numbers padded to 48. The counts are k =
    // 2 and 6 - k = 4, so the second count stands at byte 49.
    std::vector<int> b25 = {2, 11, 12, 13};
    b25.resize(49, 0);
    b25.push_back(4);
    for (int v : {21, 22, 23, 24, 25}) b25.push_back(v);
    b25.resize(98, 0);
    const std::vector<ByteString> want = {LotteryMsg(21, {30, 2, 45, 7, 19, 1}), LotteryMsg(23, b23),
                                          LotteryMsg(24, b24), LotteryMsg(25, b25)};
    EXPECT_EQ(Sent(), want);
    EXPECT_EQ(Sent()[1].size(), 51u);
    EXPECT_EQ(Sent()[2].size(), 55u);
    EXPECT_EQ(Sent()[3].size(), 100u);
}

TEST_F(LotteryWindow, ComputerNumbersAskACountAndPriceItInSigned32Bits) {
    TB_SelectNumForm& w = Shown();
    w.AddGroup(std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}.data());
    w.Tabs[1]->OnPress(1, 0);
    EXPECT_EQ(w.Mode, 1);
    EXPECT_EQ(w.GroupList->Count, 0);
    EXPECT_FALSE(w.BuyButton->Visible);
    ASSERT_TRUE(prompt_.Visible);
    // Exactly the price of three groups, 3 x 2,000.
    role_.Money = 6000;
    for (char c : std::string("3")) H().KeyPress(static_cast<uint8_t>(c));
    uint16_t key = platform::VK_RETURN;
    H().KeyDown(key, 0);
    EndTick();
    // The count travels as 16 bits, low byte first, so 3 becomes 3, 0.
    ASSERT_EQ(Sent(), (std::vector<ByteString>{LotteryMsg(22, {3, 0})}));
    // Clears the good request so that the emptiness check after the table covers the table's cases
    // alone.
    capture_.Clear();
    struct Case {
        bool ok;
        int64_t count;
        uint32_t money;
        const char* note;  // null: none
        bool overflows = false;
    };
    // A cancelled prompt and a count of 0 end silently. The price limit lies between 1,073,741,
    // which costs 2,147,482,000 and still fits, and 1,073,742, which costs 2,147,484,000 and
    // passes 2,147,483,647. 65,536 is the first count that 16 bits cannot hold.
    const Case cases[] = {
        {false, 3, 100000, nullptr},  {true, 0, 100000, nullptr}, {true, 3, 5999, "钱不够"},
        // 1,073,742 x 2,000 passes 32 signed bits: the overflow error, whatever the money,
        // and no note.
        {true, 1073742, 2000000000, nullptr, true},
        {true, 2000000, 4000000000u, nullptr, true},
        {true, 1073741, 1000000000, "钱不够"},
        // Affordable but beyond the request's 16 bits: not sent.
        {true, 1073741, 4000000000u, nullptr},
        {true, 65536, 4000000000u, nullptr},
    };
    for (const Case& c : cases) {
        log_.notes.clear();
        role_.Money = c.money;
        if (c.overflows)
            EXPECT_THROW(w.ComputerCountEntered(c.ok, c.count), IntOverflowError) << c.count;
        else
            w.ComputerCountEntered(c.ok, c.count);
        EXPECT_EQ(log_.notes.size(), c.note ? 1u : 0u) << c.count;
        // The count check above does not end the test, so the list is tested for being empty
        // before its first note is read.
        if (c.note && !log_.notes.empty()) {
            EXPECT_EQ(log_.notes[0], c.note);
        }
    }
    EXPECT_TRUE(Sent().empty());
    w.SaleClosed = true;
    log_.notes.clear();
    w.SetMode(2);
    // With the sale closed the tab is refused before the mode changes, so the window stays in mode
    // 2.
    w.ComputerTabClick();
    EXPECT_EQ(w.Mode, 2);
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"目前尚不能购买"}));
}

}  // namespace
}  // namespace qc::test
