// Received records through the stage controller's tick and the registry: ignored and
// pending codes, code 151 without its sub-code, and a failing handler that drops only
// its own record. (Which code goes where: tests/root/handler_coverage_test.cpp.)
#include <gtest/gtest.h>

#include <fstream>

#include "app/qo_loginform.h"
#include "engine/archive/data_root.h"
#include "net/net_test_util.h"
#include "stage_fixture.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

using StageDispatchTest = StageFixture;

TEST_F(StageDispatchTest, IgnoredCodesChangeNothingAndPendingCodesLogOnce) {
    CreateInLogin();
    log_.clear();
    for (int code : {0, 12, 160, 254}) stage_->DispatchServerMessage(static_cast<uint8_t>(code), "xyz");
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(Dropped(), 0u);

    // The prison message has members for sub-codes 1-5 only: 0 and 6-255 are ignored
    // without a line.
    for (uint8_t sub : {0, 6, 200, 255}) stage_->DispatchServerMessage(175, ByteString(1, static_cast<char>(sub)) + "a");
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(Dropped(), 0u);

    // A code whose handler is not built yet logs its first record once; both are dropped
    // without counting as failures.
    Messages().RegisterPending(14, "PendingOwner");
    stage_->DispatchServerMessage(14, "a");
    stage_->DispatchServerMessage(14, "bc");
    int lines = 0;
    for (const auto& l : log_) lines += l.find("PendingOwner") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Dropped(), 0u);
}

TEST_F(StageDispatchTest, EmptyCode151IsDroppedWithCodeUnreadCountAndPreviousCode) {
    CreateInLogin();
    stage_->DispatchServerMessage(3, "");
    stage_->DispatchServerMessage(151, "");
    EXPECT_EQ(Dropped(), 1u);
    EXPECT_TRUE(Logged("server message 151 dropped"));
    EXPECT_TRUE(Logged("previous code 3"));
}

TEST_F(StageDispatchTest, AFailingHandlerDropsOnlyItsRecordAndTheTickGoesOn) {
    CreateInLogin();
    Feed(3, "");
    Feed(5, "\x01\x02");        // session ended: too short for its id
    Feed(255, "four");         // debug box: the payload length
    Feed(54, std::string(1, '\x02'));
    stage_->StageTick();
    EXPECT_TRUE(Commute()->ReceivedCodes.empty());
    EXPECT_TRUE(Commute()->ReceivedPayloads.empty());
    EXPECT_EQ(Dropped(), 1u);
    EXPECT_TRUE(Logged("server message 5 dropped"));
    EXPECT_TRUE(Logged("2 of 2 bytes unread"));
    EXPECT_TRUE(Logged("previous code 3"));
    EXPECT_EQ(Box().Text, "4");
    EXPECT_EQ(Messages().PreviousCode(), 54);
}

TEST_F(StageDispatchTest, RecordsOfATickAreDispatchedInArrivalOrderBeforeTheSend) {
    CreateConnected();
    Commute()->NormalQueue.clear();
    // Two refusals in one tick: the later one's text is the one left on the box.
    Feed(1, std::string("\x00\x02", 2));
    Feed(1, std::string("\x00\x08", 2));
    stage_->StageTick();
    EXPECT_EQ(Box().Text, "密码错误");
    EXPECT_EQ(LoginForm()->LastRefusalReason, 8);
}


// The tick's dispatch budget: a record count and a share of the tick's time. What is
// left waits, in arrival order, for the next tick; the send pump and the stage's work
// still run in the tick that stopped early.
class DispatchBudgetTest : public StageFixture {
protected:
    void SetUp() override {
        CreateConnected();
        Messages().SetRecorder([this](uint8_t code, const ByteString& payload) {
            seen_.push_back(payload);
            (void)code;
            clock_.AdvanceMs(costMs_);
        });
    }
    void TearDown() override { Messages().SetRecorder({}); }
    void FeedNumbered(int n) {
        for (int i = 0; i < n; ++i) Feed(3, std::to_string(i));
    }
    std::vector<std::string> seen_;
    uint64_t costMs_ = 0;
};

TEST_F(DispatchBudgetTest, TheRecordCountEndsATickAndTheRestFollowInOrder) {
    stage_->DispatchRecordLimit = 3;
    FeedNumbered(7);
    Commute()->NormalQueue.clear();
    Commute()->QueueMessage(std::string("\x07", 1));  // exempt: leaves in this tick
    stage_->StageTick();
    EXPECT_EQ(seen_, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(Commute()->ReceivedCodes.size(), 4u);
    EXPECT_EQ(Commute()->ReceivedPayloads.size(), 4u);
    EXPECT_TRUE(Commute()->NormalQueue.empty()) << "the send pump ran in the shortened tick";
    stage_->StageTick();
    stage_->StageTick();
    EXPECT_EQ(seen_, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
    EXPECT_TRUE(Commute()->ReceivedCodes.empty());
    EXPECT_TRUE(Commute()->ReceivedPayloads.empty());
}

TEST_F(DispatchBudgetTest, TheTimeShareEndsATickButOneRecordAlwaysGoes) {
    stage_->DispatchTimeLimitMs = 10;
    costMs_ = 3;
    FeedNumbered(6);
    stage_->StageTick();
    // 0, 3, 6 and 9 ms spent before the 1st to 4th record; 12 ms before the 5th.
    EXPECT_EQ(seen_.size(), 4u);
    // A record that takes longer than the whole share still goes, one per tick.
    costMs_ = 50;
    stage_->StageTick();
    EXPECT_EQ(seen_.size(), 5u);
    stage_->StageTick();
    EXPECT_EQ(seen_, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
}

TEST_F(DispatchBudgetTest, OnAClockThatStandsStillThePayloadBytesEndATick) {
    // The clock does not move while records are handled (the stepped clock): the tick
    // takes records until the next one would pass the byte budget; a record bigger than
    // the whole budget still goes, alone in its tick.
    stage_->DispatchByteLimit = 100;
    const std::string big(150, 'b');
    for (const std::string& p : {std::string(40, '0'), std::string(40, '1'), std::string(30, '2'), big,
                                 std::string(10, '4'), std::string(90, '5'), std::string(5, '6')})
        Feed(3, p);
    std::vector<size_t> perTick;
    for (int tick = 0; tick < 5 && !Commute()->ReceivedCodes.empty(); ++tick) {
        const size_t before = seen_.size();
        stage_->StageTick();
        perTick.push_back(seen_.size() - before);
    }
    // 40+40 (a third of 30 would make 110), then 30 (150 would pass), then 150 alone,
    // then 10+90, then 5.
    EXPECT_EQ(perTick, (std::vector<size_t>{2, 1, 1, 2, 1}));
    ASSERT_EQ(seen_.size(), 7u);
    EXPECT_EQ(seen_[3], big) << "arrival order kept";

    // Records of an ignored code are dropped unread: they weigh nothing.
    for (int i = 0; i < 3; ++i) {
        Feed(12, big);
        Feed(3, std::string(30, 'h'));
    }
    stage_->StageTick();
    EXPECT_TRUE(Commute()->ReceivedCodes.empty());
}

TEST_F(DispatchBudgetTest, TheBudgetComesFromTheSettingsFileWithDefaultsForBadValues) {
    EXPECT_EQ(stage_->DispatchRecordLimit, Tqo_StageCtrl::kDefaultDispatchRecords);
    EXPECT_EQ(stage_->DispatchTimeLimitMs, Tqo_StageCtrl::kDefaultDispatchMs);
    EXPECT_EQ(stage_->DispatchByteLimit, Tqo_StageCtrl::kDefaultDispatchBytes);
    TempDir dir;
    const std::string oldData = DataRoot(), oldClient = ClientRoot();
    SetDataRoots(dir.path(), dir.path());
    constexpr size_t kDefaultBytes = Tqo_Commute::kDefaultReceiveBacklogBytes;
    struct Case {
        const char* text;
        uint32_t records, ms;
        size_t backlogBytes;
        size_t tickBytes = Tqo_StageCtrl::kDefaultDispatchBytes;
    } cases[] = {
        {"[Net]\nDispatchRecordsPerTick=250\nDispatchMsPerTick=4\nReceiveBacklogKB=512\nDispatchKBPerTick=16\n", 250,
         4, 512 * 1024, 16 * 1024},
        {"[Net]\nDispatchKBPerTick=0\n", Tqo_StageCtrl::kDefaultDispatchRecords, Tqo_StageCtrl::kDefaultDispatchMs,
         kDefaultBytes},
        {"[Net]\nDispatchRecordsPerTick=0\nDispatchMsPerTick=-3\nReceiveBacklogKB=-1\n",
         Tqo_StageCtrl::kDefaultDispatchRecords, Tqo_StageCtrl::kDefaultDispatchMs, kDefaultBytes},
        {"[Net]\nDispatchRecordsPerTick=many\n", Tqo_StageCtrl::kDefaultDispatchRecords,
         Tqo_StageCtrl::kDefaultDispatchMs, kDefaultBytes},
        {"[Other]\nDispatchMsPerTick=4\n", Tqo_StageCtrl::kDefaultDispatchRecords, Tqo_StageCtrl::kDefaultDispatchMs,
         kDefaultBytes},
    };
    for (const Case& c : cases) {
        std::ofstream(dir.path() / "GameSetting.ini") << c.text;
        stage_->ReadDispatchSettings();
        EXPECT_EQ(stage_->DispatchRecordLimit, c.records) << c.text;
        EXPECT_EQ(stage_->DispatchTimeLimitMs, c.ms) << c.text;
        EXPECT_EQ(Commute()->ReceiveBacklogLimit, std::max<size_t>(c.records * 2u, 1024u)) << c.text;
        EXPECT_EQ(Commute()->ReceiveBacklogBytes, c.backlogBytes) << c.text;
        EXPECT_EQ(stage_->DispatchByteLimit, c.tickBytes) << c.text;
    }
    SetDataRoots(oldData, oldClient);
}

TEST_F(DispatchBudgetTest, AFullBacklogLeavesTheBytesInTheSocketUntilTheTicksCatchUp) {
    stage_->DispatchRecordLimit = 2;
    Commute()->ReceiveBacklogLimit = 4;
    Commute()->FirstRecordFlag = 0;
    std::string flood;
    for (int i = 0; i < 10; ++i) {
        flood += ServerFrame(ServerRecord(3, std::to_string(i)));
    }
    // The first read takes everything the socket holds; frames are unframed up to the
    // backlog limit and the rest waits unframed.
    Socket().Arrive(flood.substr(0, flood.size() / 2));
    Commute()->PollSocket();
    EXPECT_EQ(Commute()->ReceivedCodes.size(), 4u);
    EXPECT_FALSE(Commute()->RawBuffer.empty());
    Socket().Arrive(flood.substr(flood.size() / 2));
    Commute()->PollSocket();
    EXPECT_EQ(Commute()->ReceivedCodes.size(), 4u) << "nothing unframed or read while the backlog is full";
    EXPECT_EQ(Socket().PendingBytes(), flood.size() - flood.size() / 2);
    stage_->StageTick();  // 2 left: below the limit again
    Commute()->PollSocket();
    EXPECT_EQ(Socket().PendingBytes(), 0u);
    EXPECT_EQ(Commute()->ReceivedCodes.size(), 4u);
    for (int i = 0; i < 6; ++i) {
        stage_->StageTick();
        Commute()->PollSocket();
        EXPECT_LE(Commute()->ReceivedCodes.size(), 4u);
    }
    EXPECT_TRUE(Commute()->RawBuffer.empty());
    ASSERT_EQ(seen_.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(seen_[static_cast<size_t>(i)], std::to_string(i));
}

TEST_F(DispatchBudgetTest, BigRecordsAreBoundedByTheirBytesNotOnlyTheirCount) {
    stage_->DispatchRecordLimit = 1;
    Commute()->ReceiveBacklogBytes = 2500;
    Commute()->FirstRecordFlag = 0;
    std::string flood;
    for (int i = 0; i < 8; ++i) flood += ServerFrame(ServerRecord(3, std::string(1000, static_cast<char>('0' + i))));
    Socket().Arrive(flood);
    Commute()->PollSocket();
    // The record that reaches the limit is the last one unframed; the rest wait as bytes.
    EXPECT_EQ(Commute()->ReceivedCodes.size(), 3u);
    EXPECT_EQ(Commute()->ReceivedPayloadBytes, 3000u);
    Socket().Arrive(flood);
    Commute()->PollSocket();
    EXPECT_EQ(Commute()->ReceivedCodes.size(), 3u);
    EXPECT_EQ(Socket().PendingBytes(), flood.size()) << "the socket is not read while the bytes are over the limit";
    for (int i = 0; i < 20 && seen_.size() < 16; ++i) {
        stage_->StageTick();
        Commute()->PollSocket();
        EXPECT_LE(Commute()->ReceivedPayloadBytes, 3000u);
    }
    ASSERT_EQ(seen_.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(seen_[static_cast<size_t>(i)][0], static_cast<char>('0' + i % 8)) << i;
    EXPECT_EQ(Commute()->ReceivedPayloadBytes, 0u);
}

}  // namespace
}  // namespace qc::test
