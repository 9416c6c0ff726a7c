// The receive dispatcher: the routing table, code 151, the named place of handlers not
// built yet, and a failing handler that drops only its own record.
#include <gtest/gtest.h>

#include <set>

#include "app/qo_loginform.h"
#include "stage_fixture.h"

namespace qc::test {
namespace {

const std::set<int> kIgnoredCodes = {0,   12,  14,  15,  18,  25,  59,  65,  160, 163, 192, 193, 195,
                                     196, 197, 200, 201, 202, 203, 204, 205, 206, 207, 208, 254};

TEST(StageDispatchTable, Routes231CodesAndIgnoresTheOther25) {
    int handled = 0;
    for (int code = 0; code < 256; ++code) {
        const DispatchRoute& r = RouteOf(static_cast<uint8_t>(code));
        EXPECT_EQ(r.Handled(), kIgnoredCodes.count(code) == 0) << code;
        if (r.Handled()) ++handled;
    }
    EXPECT_EQ(handled, 231);
}

TEST(StageDispatchTable, SharedAndOutsideRoutes) {
    const std::string battle = "Tqo_StageCtrl.ForwardBattleMessage";
    for (int code : {198, 210, 230, 251, 253}) {
        EXPECT_EQ(RouteOf(static_cast<uint8_t>(code)).name, battle) << code;
    }
    EXPECT_NE(RouteOf(209).name, battle);
    EXPECT_NE(RouteOf(252).name, battle);
    EXPECT_NE(RouteOf(252).outside, nullptr);  // payload alone
    EXPECT_NE(RouteOf(93).outside, nullptr);
    EXPECT_STREQ(RouteOf(1).name, "Tqo_StageCtrl.HandleLoginResult");
    EXPECT_NE(RouteOf(1).stage, nullptr);
    EXPECT_STREQ(RouteOf(175).name, "HandlePrisonMessage");
    EXPECT_TRUE(RouteOf(175).Pending());
    EXPECT_TRUE(RouteOf(151).split151);

    struct Case {
        int firstByte;
        const char* name;  // null: ignored
    };
    const Case cases[] = {{0, nullptr},
                          {1, "Tqo_StageCtrl.HandleSmsSendResult"},
                          {10, "Tqo_StageCtrl.HandleSmsSendResult"},
                          {11, "HandleColourBallCardMessage"},
                          {30, "HandleColourBallCardMessage"},
                          {31, "HandleNumberLotteryMessage"},
                          {50, "HandleNumberLotteryMessage"},
                          {51, nullptr},
                          {255, nullptr}};
    for (const Case& c : cases) {
        const DispatchRoute& r = Route151(static_cast<uint8_t>(c.firstByte));
        if (c.name) {
            EXPECT_STREQ(r.name, c.name) << c.firstByte;
        } else {
            EXPECT_FALSE(r.Handled()) << c.firstByte;
        }
    }
}

using StageDispatchTest = StageFixture;

TEST_F(StageDispatchTest, IgnoredCodesChangeNothingAndPendingCodesLogOnce) {
    CreateInLogin();
    log_.clear();
    for (int code : {0, 12, 160, 254}) stage_->DispatchServerMessage(static_cast<uint8_t>(code), "xyz");
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(stage_->DroppedRecords(), 0u);

    // Code 175's receiver is not built yet: a named place logs it once, drops it.
    stage_->DispatchServerMessage(175, "a");
    stage_->DispatchServerMessage(175, "bc");
    int lines = 0;
    for (const auto& l : log_) lines += l.find("175") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Logged("HandlePrisonMessage"));
    EXPECT_EQ(stage_->DroppedRecords(), 0u);
}

TEST_F(StageDispatchTest, EmptyCode151IsDroppedWithCodeUnreadCountAndPreviousCode) {
    CreateInLogin();
    stage_->DispatchServerMessage(3, "");
    stage_->DispatchServerMessage(151, "");
    EXPECT_EQ(stage_->DroppedRecords(), 1u);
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
    EXPECT_EQ(stage_->DroppedRecords(), 1u);
    EXPECT_TRUE(Logged("server message 5 dropped"));
    EXPECT_TRUE(Logged("2 of 2 bytes unread"));
    EXPECT_TRUE(Logged("previous code 3"));
    EXPECT_EQ(Box().Text, "4");
    EXPECT_EQ(stage_->PreviousCode(), 54);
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
