// The server's service results (code 26): the note of every result value and the side
// effects that release jobs, change the bags or the money.
#include <gtest/gtest.h>

#include <set>

#include "features/economy/economy_module.h"
#include "features/economy/rud_store.h"
#include "features/economy/service_results.h"
#include "features/economy_fixture.h"
#include "windows/qo_controlform.h"
#include "windows/qo_talkform.h"

namespace qc::test {
namespace {

// Feeds service results to the client as messages of code 26 and checks what they leave behind in
// notes, money, bags and the economy module's jobs.
class ServiceResultTest : public EconomyTest {
protected:
    // The first number decides the bag: the tests below find 40322 in bag 3 and 11001 in bag 1.
    ServiceResultTest() {
        items_.Add(40322, 30);  // the word-lottery ticket
        items_.Add(11001, 0);
    }
    EconomyModule& Economy() { return client_.Context().Module<EconomyModule>(); }
    // The result value is the first payload byte; texts or item records follow it.
    void Result(int value, const std::string& rest = "") { Dispatch(26, std::string(1, static_cast<char>(value)) + rest); }
};

// Every value that has no row does nothing; every row that has a text shows it once.
TEST_F(ServiceResultTest, EveryResultValue) {
    // Values that must show no notice. 101 is among them although it has a row, because its effect
    // comes without a text.
    std::set<int> silent{0, 1, 2, 6, 13, 30, 45, 101};
    for (int v = 81; v <= 99; ++v) silent.insert(v);
    for (int v = 107; v <= 255; ++v) silent.insert(v);
    const auto& table = ServiceResultTable();
    for (int v = 0; v < 256; ++v) {
        notes_.notes.clear();
        // Reset on each pass, or the 200 taken by value 79 would still be missing when 80 is
        // checked.
        role_.Money = 500;
        Result(v);
        if (silent.count(v) != 0) {
            EXPECT_TRUE(Notes().empty()) << v;
            EXPECT_EQ(table[static_cast<size_t>(v)].effect, v == 101 ? ServiceEffect::BattleRescueItem : ServiceEffect::None) << v;
        } else if (v == 102) {
            EXPECT_TRUE(Notes().empty());  // a chat line, not a notice
        } else if (v != 14) {              // 14 needs its item record
            ASSERT_EQ(Notes().size(), 1u) << v;
            // Nothing follows the result byte here, so values that append a name, such as 3 and 8,
            // show the table's text alone.
            EXPECT_EQ(Notes()[0], table[static_cast<size_t>(v)].text) << v;
        }
        EXPECT_EQ(role_.Money, v == 79 ? 300u : 500u) << v;
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ServiceResultTest, TextsAfterTheResultByte) {
    Result(3, "Ann");
    Result(3);
    Result(8, "Bo");
    Result(100, "whole note");
    Result(104, "made it");
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"信件已成功寄给：Ann", "信件已成功寄给：", "寄件失败,查无以下玩家：Bo",
                                                "whole note", "made it"}));
}

TEST_F(ServiceResultTest, WeddingFeeNeverGoesBelowZero) {
    const struct {
        uint32_t before, after;
    } cases[] = {{150, 0}, {200, 0}, {201, 1}, {5000, 4800}};
    // The fee is 200. Money is unsigned, so taking it from 150 without a floor would wrap to a
    // huge amount instead of giving 0.
    for (const auto& c : cases) {
        role_.Money = c.before;
        Result(79);
        EXPECT_EQ(role_.Money, c.after) << c.before;
    }
}

TEST_F(ServiceResultTest, JobsAreReleasedAsTheResultSays) {
    Tqo_TalkForm talk;
    talk.Visible = true;
    ScopedGlobal<Tqo_TalkForm*> talkScope{TalkForm(), &talk};
    // Both held: a wrong place releases only the escort job.
    Economy().EscortJob = std::make_unique<TVy_BodyGaurdHandle>();
    Economy().PostOfficeJob = std::make_unique<TVy_PostOfficeHandle>();
    Result(11);
    EXPECT_EQ(Economy().EscortJob, nullptr);
    EXPECT_NE(Economy().PostOfficeJob, nullptr);
    EXPECT_FALSE(talk.Visible);
    // With the escort job gone, the same result now releases the post office job.
    Result(11);
    EXPECT_EQ(Economy().PostOfficeJob, nullptr);

    // 12 and 20 release without touching the dialogue; 16 hides it.
    for (int v : {12, 20, 21, 16}) {
        // Dialogue and job are set up anew for each value, since the value before has released the
        // job.
        talk.Visible = true;
        Economy().EscortJob = std::make_unique<TVy_BodyGaurdHandle>();
        Result(v);
        EXPECT_EQ(Economy().EscortJob, nullptr) << v;
        EXPECT_EQ(talk.Visible, v != 16) << v;
    }
}

TEST_F(ServiceResultTest, ExpiredTicketsInStateZeroAreDeleted) {
    role_.AppendItem(40322, 0, 1);
    role_.AppendItem(40322, 0, 1);
    role_.AppendItem(40322, 0, 1);
    role_.Bag(3).Places[1].State = 16;
    Result(58);
    EXPECT_EQ(role_.Bag(3).Count, 1);
    // The entry in state 16 survives and keeps its index 1: deleting its neighbours empties their
    // places without moving it.
    EXPECT_EQ(role_.Bag(3).Places[1].Id(), 40322);
    EXPECT_EQ(role_.Bag(3).Places[0].ItemId, 0);
    EXPECT_EQ(role_.Bag(3).Places[2].ItemId, 0);
}

TEST_F(ServiceResultTest, ConsignedItemsLeaveTheBagsAndACutRecordChangesNothing) {
    for (int i = 0; i < 3; ++i) role_.AppendItem(11001, 2, 7);
    // The record reads count 2, id 11001, variant 2, item byte 7. It matches all three entries,
    // but only two leave the bag.
    Result(14, EcoLe(2, 1) + EcoLe(11001, 2) + EcoLe(2, 2) + EcoLe(7, 1));
    EXPECT_EQ(role_.Bag(1).Count, 1);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"托镖成功"}));
    // One byte short, the record is ignored as a whole: no item leaves and no second note appears.
    Result(14, EcoLe(1, 1) + EcoLe(11001, 2) + EcoLe(2, 2));  // item byte missing
    EXPECT_EQ(role_.Bag(1).Count, 1);
    EXPECT_EQ(Notes().size(), 1u);
}

TEST_F(ServiceResultTest, NoNewMailClearsTheIndicatorAndFullBagsReadyTheShop) {
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barScope{ControlForm(), &bar};
    bar.Bird->SetNewMail(true);
    Result(5);
    EXPECT_EQ(bar.Bird->NewMail, 0);

    TRud_Store store;
    // 0 is the state in which a confirm leaves the shop while it waits for the server. Result 39
    // ends that wait, so the player can trade again.
    store.Ready = 0;
    ScopedGlobal<TRud_Store*> storeScope{RudStore(), &store};
    Result(39);
    EXPECT_EQ(store.Ready, 1);
}

}  // namespace
}  // namespace qc::test
