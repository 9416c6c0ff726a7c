// Received records through the stage controller's tick and the registry: ignored and
// pending codes, code 151 without its sub-code, and a failing handler that drops only
// its own record. (Which code goes where: tests/root/handler_coverage_test.cpp.)
#include <gtest/gtest.h>

#include "app/qo_loginform.h"
#include "stage_fixture.h"

namespace qc::test {
namespace {

using StageDispatchTest = StageFixture;

TEST_F(StageDispatchTest, IgnoredCodesChangeNothingAndPendingCodesLogOnce) {
    CreateInLogin();
    log_.clear();
    for (int code : {0, 12, 160, 254}) stage_->DispatchServerMessage(static_cast<uint8_t>(code), "xyz");
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(Dropped(), 0u);

    // Code 175's receiver is not built yet: its pending entry logs it once, drops it.
    stage_->DispatchServerMessage(175, "a");
    stage_->DispatchServerMessage(175, "bc");
    int lines = 0;
    for (const auto& l : log_) lines += l.find("175") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Logged("HandlePrisonMessage"));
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
    EXPECT_TRUE(Commute->ReceivedCodes.empty());
    EXPECT_TRUE(Commute->ReceivedPayloads.empty());
    EXPECT_EQ(Dropped(), 1u);
    EXPECT_TRUE(Logged("server message 5 dropped"));
    EXPECT_TRUE(Logged("2 of 2 bytes unread"));
    EXPECT_TRUE(Logged("previous code 3"));
    EXPECT_EQ(Box().Text, "4");
    EXPECT_EQ(Messages().PreviousCode(), 54);
}

TEST_F(StageDispatchTest, RecordsOfATickAreDispatchedInArrivalOrderBeforeTheSend) {
    CreateConnected();
    Commute->NormalQueue.clear();
    // Two refusals in one tick: the later one's text is the one left on the box.
    Feed(1, std::string("\x00\x02", 2));
    Feed(1, std::string("\x00\x08", 2));
    stage_->StageTick();
    EXPECT_EQ(Box().Text, "密码错误");
    EXPECT_EQ(LoginForm->LastRefusalReason, 8);
}

}  // namespace
}  // namespace qc::test
