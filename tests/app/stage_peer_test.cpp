// A login against the scripted test server on loopback, driven through the real socket,
// the connection's framing and the dispatcher.
#include <gtest/gtest.h>

#include "app/qo_loginform.h"
#include "net/qo_msgsender.h"
#include "stage_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class StagePeerTest : public StageFixture {
protected:
    void Start(const std::vector<std::string>& args) {
        peer_ = std::make_unique<PeerProcess>(args);
        realSockets_ = true;
        CreateInLogin();
        stage_->ServerPort = peer_->Port();
        stage_->ConnectAndLogin("Player01", "Secret Pw");
    }
    // One main-loop tick: 20 ms pass, the socket is polled, the stage controller runs.
    void Pump() {
        clock_.AdvanceMs(20);
        Commute()->PollSocket();
        stage_->StageTick();
    }
    static bool HasCode(const std::vector<PeerEvent>& events, int code) {
        for (const auto& e : events) {
            if (e.event == "record" && e.code == code) return true;
        }
        return false;
    }

    std::unique_ptr<PeerProcess> peer_;
};

TEST_F(StagePeerTest, AcceptedLoginTakesOverTheSessionAndRequestsTheGame) {
    Start({"--accept", "--token", "ANYOTHERTOKN", "--role-name", "hero", "--role-id", "4321"});
    const bool entered = peer_->PumpUntil([](const auto& ev) { return HasCode(ev, 25); }, [&] { Pump(); });
    ASSERT_TRUE(entered);
    EXPECT_EQ(stage_->OwnCharacterId, 4321);
    EXPECT_EQ(stage_->RoleName, "hero");
    EXPECT_EQ(stage_->NextStage, 3);
    EXPECT_EQ(stage_->EnteringGameFlag, 1);
    EXPECT_EQ(stage_->LoginWaitFlag, 0);
    EXPECT_TRUE(Ping().Enabled);
    EXPECT_EQ(Box().ShownCount, 0);

    const auto records = peer_->Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().code, 1);  // the login went first
    for (const auto& r : records) {
        if (r.code == 25) {
            EXPECT_EQ(r.payload, std::string("\x01", 1));
        }
    }
}

TEST_F(StagePeerTest, RefusedLoginShowsItsMessageAndStaysInTheLoginStage) {
    Start({"--refuse", "8"});
    const bool shown = peer_->PumpUntil([&](const auto&) { return Box().ShownCount > 0; }, [&] { Pump(); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(Box().Text, "密码错误");
    EXPECT_EQ(stage_->CurrentStage, 1);
    EXPECT_EQ(LoginForm()->LastRefusalReason, 8);
    EXPECT_EQ(stage_->LoginWaitFlag, 0);
    EXPECT_FALSE(MainWindowLink().CloseRequested);
}

}  // namespace
}  // namespace qc::test
