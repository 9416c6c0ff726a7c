// The auction house's windows: opening and closing, bids against the channel's price,
// gathering a batch from the bags and putting it up, and the ranking of the own batches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/economy/economy_handlers.h"
#include "features/economy/economy_module.h"
#include "features/economy/vy_sellsform.h"
#include "features/economy/vy_sellshandle.h"
#include "features/economy_fixture.h"
#include "platform/clock.h"
#include "text/game_setting.h"

namespace qc::test {
namespace {

// Time moves only when a test advances clock_, which is declared before useClock_ and so outlives
// it.
class AuctionWindowsTest : public EconomyTest {
protected:
    AuctionWindowsTest() {
        clock_.SetMs(800000);
        items_.Add(11001, 0, 0, 1, "剑");
        items_.Add(11002, 0, 0, 1, "盾");
        items_.Add(11003, 0, 9, 1, "符");  // only into the own stores: never auctioned
    }
    // The main form is reached through a global, so a window that a test left open is closed here,
    // while client_ and the clock still exist.
    ~AuctionWindowsTest() override {
        if (SellsMainForm() != nullptr) CloseAuctionWindow(client_.Context(), false);
    }
    AuctionState& Auction() { return client_.Context().Module<EconomyModule>().Auction(); }
    // The reference points into Auction().Handle and dies with it: closing the auction resets the
    // handle.
    TVy_SellsHandle& Open() {
        OpenAuctionHouse(client_.Context());
        return *Auction().Handle;
    }
    // The selection window of channel 2 with the test's bag 1.
    TVy_SellsSelectObjForm& PutUpWindow() {
        Open();
        // The channel is counted from 0 here, so 1 means channel 2, and the batch goes out with
        // channel byte 2.
        OpenAuctionPutUp(client_.Context(), 1);
        return *SellsSelectObjForm();
    }
    // 0 is a free entry, 21 one reserved for the auction.
    int StateOf(int index) const { return role_.Bag(1).Places[static_cast<size_t>(index)].State; }

    ScopedGlobal<int32_t> chineseType_{ChineseType(), 1};
    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
};

TEST_F(AuctionWindowsTest, OpeningAsksForTheChannelsAndClosingTellsTheServer) {
    Open();
    OpenAuctionHouse(client_.Context());  // open already: nothing more
    ASSERT_EQ(Sent(), (std::vector<ByteString>{"\x34"}));
    ASSERT_NE(SellsMainForm(), nullptr);

    ClearSent();
    CloseAuctionWindow(client_.Context(), false);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x24\x02", 2)}));
    EXPECT_EQ(Auction().Handle, nullptr);
    EXPECT_EQ(SellsMainForm(), nullptr);
    EXPECT_FALSE(Auction().CloseFlag);

    // A map change closes it by force: the flag holds off the channel states.
    Open();
    EconomyNpcShop().CloseAuctionForMapChange();
    EXPECT_EQ(Auction().Handle, nullptr);
    EXPECT_TRUE(Auction().CloseFlag);
}

TEST_F(AuctionWindowsTest, ABidMustTopTheChannelsPrice) {
    TVy_SellsHandle& handle = Open();
    handle.Channel(1).Main.ItemId = 11001;
    handle.Channel(1).Price = 500;
    // CurrentChannel counts from 0 while Channel() counts from 1, so both lines above and this one
    // mean the same channel.
    handle.CurrentChannel = 0;
    ClearSent();
    // A bid equal to the price of 500 is refused too; it has to be higher.
    for (int32_t refused : {500, 0, -7}) AuctionBidAnswered(client_.Context(), true, refused);
    AuctionBidAnswered(client_.Context(), false, 900);
    EXPECT_TRUE(Sent().empty());
    // Three notes for four answers: the cancelled prompt is dropped silently, although its 900
    // would top the price.
    EXPECT_EQ(Notes(), (std::vector<ByteString>(3, "您的喊价太低了")));
    AuctionBidAnswered(client_.Context(), true, 600);
    ASSERT_EQ(Sent().size(), 1u);
    // Message 54, channel 1, then 600 (0x258) as four bytes, lowest first.
    EXPECT_EQ(Sent()[0].substr(0, 6), std::string("\x36\x01\x58\x02\x00\x00", 6));
    EXPECT_EQ(Sent()[0].size(), 7u);  // and its check byte
}

TEST_F(AuctionWindowsTest, ABatchTakesOnlyIdenticalAuctionableItemsUpToTwentyFour) {
    // These fill places 0 to 24, one more than a batch holds, so the odd items that follow start
    // at 25.
    for (int i = 0; i < 25; ++i) role_.AppendItem(11001, 0, 7);
    role_.AppendItem(11002, 0, 7);  // 25
    role_.AppendItem(11003, 0, 7);  // 26
    role_.AppendItem(11001, 0, 8);  // 27: another item byte
    TVy_SellsSelectObjForm& form = PutUpWindow();
    TVy_SellsHandle& handle = *Auction().Handle;

    EXPECT_FALSE(form.PutOne(1, 26));
    EXPECT_EQ(Notes().back(), "此物品不可拍卖");
    for (int i = 0; i < 24; ++i) form.BagCellClicked(i);
    EXPECT_EQ(handle.SelectedCount, 24);
    EXPECT_EQ(StateOf(23), 21);
    notes_.notes.clear();
    form.BagCellClicked(24);  // the 25th: silent
    EXPECT_EQ(StateOf(24), 0);
    EXPECT_TRUE(Notes().empty());

    // Cancelling frees the reserved entries, so the next item put in sets what the batch must
    // match: 25 differs from it in the item id, 27 in the item byte alone.
    CancelAuctionSelection(client_.Context());
    EXPECT_EQ(handle.SelectedCount, 0);
    EXPECT_EQ(StateOf(0), 0);
    EXPECT_TRUE(form.PutOne(1, 0));
    for (int mixed : {25, 27}) {
        EXPECT_FALSE(form.PutOne(1, mixed));
        EXPECT_EQ(Notes().back(), "同一批之拍卖物品必须完全相同");
        EXPECT_EQ(StateOf(mixed), 0);
    }
}

TEST_F(AuctionWindowsTest, ThePriceSendsTheBatchOrGivesTheSelectionBack) {
    for (int i = 0; i < 3; ++i) role_.AppendItem(11001, 0, 7);
    TVy_SellsSelectObjForm& form = PutUpWindow();
    TVy_SellsHandle& handle = *Auction().Handle;
    // The upper limit is exclusive: 12000000 is refused and 11999999 goes out. A cancelled prompt
    // gives the items back without a note. The accepted price stands last because it leaves places
    // 0 and 2 reserved, while the refused rounds free them for the next one.
    const struct {
        bool ok;
        int32_t price;
        bool sent;
    } cases[] = {{true, 12000000, false}, {true, 0, false}, {false, 100, false}, {true, 11999999, true}};
    for (const auto& c : cases) {
        ClearSent();
        notes_.notes.clear();
        form.PutOne(1, 0);
        form.PutOne(1, 2);
        AuctionPriceAnswered(client_.Context(), c.ok, c.price);
        EXPECT_EQ(handle.SelectedCount, 0) << c.price;
        if (!c.sent) {
            EXPECT_TRUE(Sent().empty()) << c.price;
            EXPECT_EQ(Notes(), c.ok ? std::vector<ByteString>{"数目不能太大或零"} : std::vector<ByteString>{});
            EXPECT_EQ(StateOf(0), 0) << c.price;
            EXPECT_EQ(StateOf(2), 0) << c.price;
            continue;
        }
        ASSERT_EQ(Sent().size(), 1u);
        // Message 53 for channel 2: item id, variant, item byte 7, two pieces and the price, 2 + 2
        // + 2 + 1 + 1 + 4 = 12 bytes.
        EXPECT_EQ(Sent()[0].substr(0, 12),
                  std::string("\x35\x02", 2) + EcoLe(11001, 2) + EcoLe(0, 2) + "\x07\x02" + EcoLe(11999999, 4));
        // The selection is empty while the items stay reserved for the batch.
        for (const TAuctionCell& cell : handle.Selection) EXPECT_EQ(cell.ItemId, 0);
        EXPECT_EQ(StateOf(0), 21);
        EXPECT_EQ(StateOf(2), 21);
    }
}

TEST_F(AuctionWindowsTest, TheRankingLabelAsksAtMostOnceInThreeSeconds) {
    Open();
    ClearSent();
    SellsMainForm()->QueryRanking();
    // Exactly 3000 ms after the first query is still too early; 3001 ms is enough. The refused
    // query does not restart the wait, or the third one would be refused as well.
    clock_.AdvanceMs(3000);
    SellsMainForm()->QueryRanking();
    clock_.AdvanceMs(1);
    SellsMainForm()->QueryRanking();
    EXPECT_EQ(Sent(), (std::vector<ByteString>(2, std::string("\x94\x13", 2))));
}

// ---- ranking ----------------------------------------------------------------------------

TEST(AuctionRankingTest, LinesHoldTheNameInTwentyTwoCharactersAndThePositionInThree) {
    const ByteString line = AuctionRankingLine("ab", 4);
    // The name is padded to 22 characters and the position is right-aligned in 3, which makes 25.
    // A name of 30 characters is cut to keep that length.
    EXPECT_EQ(line, "ab" + std::string(20, ' ') + "  4");
    EXPECT_EQ(AuctionRankingName(line), "ab");
    EXPECT_EQ(AuctionRankingPosition(line), 4);
    EXPECT_EQ(AuctionRankingLine(std::string(30, 'x'), 12).size(), 25u);
}

TEST(AuctionRankingTest, AdvancingMovesEveryLineUpAndUsesAQueueNameHeldOnce) {
    // A line at 0 goes away and the others normally drop by one. At position 4, "once" jumps to 2,
    // its index in Extras, while "twice" is ambiguous there and only drops to 3. At 5 and 7 the
    // queue changes nothing, even for names it holds once.
    const struct {
        int32_t position;
        const char* name;
        int32_t after;  // -1: removed
    } cases[] = {
        {0, "aa", -1}, {1, "aa", 0}, {4, "twice", 3}, {4, "once", 2}, {5, "first", 4}, {7, "once", 6},
    };
    TAuctionChannel queue;
    queue.Extras[0] = {1, 0, 0, 0, "first"};
    queue.Extras[1] = {2, 0, 0, 0, "twice"};
    queue.Extras[2] = {3, 0, 0, 0, "once"};
    queue.Extras[3] = {4, 0, 0, 0, "twice"};
    for (const auto& c : cases) {
        AuctionRanking ranking;
        // Channels counts from 0 and Advance from 1, so index 1 and channel 2 belong together.
        ranking.Channels[1] = {AuctionRankingLine(c.name, c.position)};
        ranking.Rebuild();
        EXPECT_TRUE(ranking.Advance(2, queue));
        if (c.after < 0) {
            EXPECT_TRUE(ranking.Channels[1].empty()) << c.position << c.name;
            // Advance updates the header itself; no second Rebuild is needed to see the channel
            // empty.
            EXPECT_EQ(ranking.Header[1], -1);
        } else {
            ASSERT_EQ(ranking.Channels[1].size(), 1u);
            EXPECT_EQ(AuctionRankingPosition(ranking.Channels[1][0]), c.after) << c.position << c.name;
        }
    }
    AuctionRanking empty;
    empty.Rebuild();
    EXPECT_FALSE(empty.Advance(2, queue));
}

TEST(AuctionRankingTest, TheServersListFillsTheChannelsUnderTheirHeaders) {
    EconomyItemScope items;
    items.Add(11001, 0, 0, 1, "剑");
    ScopedGlobal<int32_t> chineseType{ChineseType(), 1};
    AuctionRanking ranking;
    // Each record is four bytes: channel, item id in two, position. Channel 3 gets position 2,
    // channel 9 is skipped without stopping the reading, channel 1 gets position 0, and the lone
    // last byte is ignored.
    ranking.Fill(EcoLe(3, 1) + EcoLe(11001, 2) + EcoLe(2, 1) + EcoLe(9, 1) + EcoLe(11001, 2) + EcoLe(1, 1) +
                 EcoLe(1, 1) + EcoLe(11001, 2) + EcoLe(0, 1) + "\x01");  // a bad channel and a cut record
    ranking.Rebuild();
    ASSERT_EQ(ranking.Combined.size(), 4u);
    // Header holds the index of each channel's heading in Combined, or -1 for a channel without
    // lines. Here heading and line of channel 1 take 0 and 1, those of channel 3 take 2 and 3.
    EXPECT_EQ(ranking.Header, (std::array<int32_t, 4>{0, -1, 2, -1}));
    // In GBK the heading takes 8 + 13 + 4 = 25 bytes, as wide as a ranking line.
    EXPECT_EQ(ranking.Combined[0], "第一频道" + std::string(13, ' ') + "顺位");
    EXPECT_EQ(AuctionRankingPosition(ranking.Combined[3]), 2);
    // MarkNext lowers the position from 2 to 1 in Combined directly, without a Rebuild.
    EXPECT_TRUE(ranking.MarkNext(3, "剑"));
    EXPECT_EQ(AuctionRankingPosition(ranking.Combined[3]), 1);
    EXPECT_FALSE(ranking.MarkNext(1, "剑"));  // at position 0: stays
    // Fill replaces the earlier list, so an empty message leaves neither lines nor headings after
    // the Rebuild.
    ranking.Fill("");
    ranking.Rebuild();
    EXPECT_TRUE(ranking.Combined.empty());
}

}  // namespace
}  // namespace qc::test
