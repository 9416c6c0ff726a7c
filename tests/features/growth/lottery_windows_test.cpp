// The lottery-character windows: the gift recipes and the exchange bodies they send,
// the count records, the king card and the character trade's offers.
#include <gtest/gtest.h>

#include "features/events/event_fixture.h"
#include "features/growth/lottery_windows.h"
#include "ui/b_combobox.h"
#include "ui/qo_button.h"

namespace qc::test {
namespace {

// Drives the lottery windows directly and compares the bytes they send with hand-built messages.
// An exchange body is one kind byte followed by three-byte entries: a row counted from 1, then a
// 16-bit count. The allocation arrays and selected lines count from 0, so index 3 travels as row
// 4. The recipe test works on plain arrays, while the other two open windows whose state carries
// from one step to the next, so their statements depend on order.
ByteString Entry(int row, int count) { return EvB(row) + EvI16(count); }

class LotteryWindowsTest : public EventTest {
protected:
    // The forms are reached through globals, and a test may already have closed its own, hence the
    // null checks.
    ~LotteryWindowsTest() override {
        if (ChooseWordForm() != nullptr) ChooseWordForm()->Close();
        if (ChangeWordForm() != nullptr) ChangeWordForm()->Close();
    }
};

TEST_F(LotteryWindowsTest, RecipesAndTheirExchangeBodies) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> allocated;  // (row index, count)
        int32_t tag;
        ByteString body;  // empty: the recipe fails
    };
    ByteString all14;
    for (int r = 1; r <= 14; ++r) all14 += Entry(r, 1);
    // Index 2 holds 7: one goes into the run of fourteen, and the other six follow as a second
    // entry for row 3.
    std::vector<std::pair<int, int>> coupletOnes;
    for (int r = 0; r < 14; ++r) coupletOnes.push_back({r, r == 2 ? 7 : 1});
    // Gift 6 needs six in total and takes index 3 first: 4 from there, 1 from index 0, then 1 of
    // the 2 at index 1. Gift 7 needs five neighbouring rows, and index 13 is followed by 0;
    // without index 13 the run breaks.
    const Case cases[] = {
        {"gift 0, row 2 seven", coupletOnes, 0, EvB(1) + all14 + Entry(3, 6)},
        {"gift 6", {{3, 4}, {0, 1}, {1, 2}}, 6, EvB(6) + Entry(4, 4) + Entry(1, 1) + Entry(2, 1)},
        {"gift 6, row 3 above 5", {{3, 7}}, 6, EvB(6) + Entry(4, 6)},
        {"gift 7 through the ring", {{11, 1}, {12, 1}, {13, 1}, {0, 1}, {1, 1}}, 7,
         EvB(7) + Entry(12, 1) + Entry(13, 1) + Entry(14, 1) + Entry(1, 1) + Entry(2, 1)},
        {"gift 8 sends kind 24", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, 8,
         EvB(24) + Entry(1, 1) + Entry(2, 1) + Entry(3, 1) + Entry(4, 1) + Entry(5, 1)},
        {"gift 9", {{1, 3}, {4, 1}, {8, 1}, {9, 1}}, 9, EvB(8) + Entry(2, 1) + Entry(5, 1) + Entry(9, 1) + Entry(10, 1)},
        {"gift 10", {{1, 3}, {4, 2}}, 10, EvB(9) + Entry(2, 3) + Entry(5, 1)},
        {"golden tool 2", {{5, 1}, {6, 1}, {12, 1}, {13, 1}}, 102, EvB(12) + Entry(6, 1) + Entry(7, 1) + Entry(13, 1) + Entry(14, 1)},
        {"gift 17", {{20, 1}}, 17, EvB(22) + Entry(21, 1)},
        {"gift 7, a broken run", {{11, 1}, {12, 1}, {0, 1}, {1, 1}, {2, 1}}, 7, ""},
    };
    for (const Case& c : cases) {
        LotteryCounts a{};
        for (const auto& [row, n] : c.allocated) a[static_cast<size_t>(row)] = n;
        // Tag 102 is a variant of gift 3, and the availability check takes the plain gift number.
        const int32_t gift = c.tag >= 100 ? 3 : c.tag;
        EXPECT_EQ(CanExchangeGift(a, gift), !c.body.empty()) << c.what;
        ByteString body;
        // Building lowers the allocations in place, so the copy has to be taken first.
        const LotteryCounts before = a;
        EXPECT_EQ(BuildExchangeBody(c.tag, a, body), !c.body.empty()) << c.what;
        EXPECT_EQ(body, c.body) << c.what;
        int32_t spent = 0, counted = 0;
        for (size_t r = 0; r < a.size(); ++r) spent += before[r] - a[r];
        // Byte 0 is the kind and byte 1 the first row, so the low count bytes sit at 2, 5, 8 and
        // so on. A failed recipe has an empty body, so its spent total must be 0.
        for (size_t at = 2; at < body.size(); at += 3) counted += static_cast<uint8_t>(body[at]);
        EXPECT_EQ(spent, counted) << c.what;  // every entry lowered its allocation
    }
}

TEST_F(LotteryWindowsTest, CountRecordsAndTheKingCard) {
    TB_ChangeGiftForm& gift = OpenChangeGiftForm();
    gift.AllocatedCounts[4] = 3;
    // Rows 0 and 23 lie just outside the rows checked here, 1 and 22. The fill also resets
    // allocations, even for row 5, which no record names.
    gift.FillCounts(Entry(1, 5) + Entry(0, 9) + Entry(23, 9) + Entry(22, 2) + EvB(4) + EvB(1));
    EXPECT_EQ(gift.Counts[0], 5);
    EXPECT_EQ(gift.Counts[21], 2);
    EXPECT_EQ(gift.Counts[3], 0);  // the trailing two bytes are no record
    EXPECT_EQ(gift.AllocatedCounts[4], 0);
    OpenChooseWordForm();
    ASSERT_NE(ChooseWordForm(), nullptr);
    ChooseWordForm()->Combo->SetText("千");  // not in the list, accepted as typed
    ChooseWordForm()->ChooseClick();
    EXPECT_EQ(Sent().back(), EvB(162) + EvB(3) + EvB(22));
    EXPECT_EQ(ChooseWordForm(), nullptr);
    EXPECT_EQ(gift.Counts[17], -1);  // the king card lowers row 17 without a lower bound
    OpenChooseWordForm();
    ChooseWordForm()->Combo->SetText("x");
    ChooseWordForm()->ChooseClick();
    EXPECT_EQ(log.notes.back(), "请选择所要的字");
}

// Each accepted entry sends the whole offer again, so setting a row to 0 withdraws it by leaving
// it out of the next message.
TEST_F(LotteryWindowsTest, TradeOffersCarryOnlyTheirNonZeroRows) {
    TB_ChangeWordForm& trade = OpenChangeWordForm();
    trade.FillOwnedCounts(Entry(1, 5) + Entry(3, 2));
    trade.SelectedLine = 0;
    trade.OfferEntered(true, 6);
    EXPECT_EQ(log.notes.back(), "数字已超过上限");
    EXPECT_TRUE(Sent().empty());
    trade.OfferEntered(true, 5);
    trade.SelectedLine = 2;
    trade.OfferEntered(true, 2);
    EXPECT_EQ(Sent().back(), EvB(162) + EvB(6) + Entry(1, 5) + Entry(3, 2));
    trade.SelectedLine = 0;
    trade.OfferEntered(true, 0);
    EXPECT_EQ(Sent().back(), EvB(162) + EvB(6) + Entry(3, 2));
    role.Money = 100;
    // Money has the same inclusive limit, taken from the role's current money.
    trade.MoneyEntered(true, 101);
    EXPECT_EQ(log.notes.back(), "数字已超过上限");
    trade.MoneyEntered(true, 100);
    EXPECT_EQ(Sent().back(), EvB(162) + EvB(11) + EvI32(100));
    trade.ConfirmClick(0);
    EXPECT_EQ(Sent().back(), EvB(162) + EvB(7));
    EXPECT_TRUE(trade.TradeButtons[0]->Enabled);
    trade.CancelClick();
    EXPECT_EQ(Sent().back(), EvB(162) + EvB(9));
    EXPECT_EQ(ChangeWordForm(), nullptr);
}

}  // namespace
}  // namespace qc::test
