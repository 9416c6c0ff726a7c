// The stage machine, the login timeout, lost connections, socket errors and quitting.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "app/qo_darkcodeform.h"
#include "net/net_test_util.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "core/game_set.h"
#include "engine/picturedb/item_pic_db.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "stage_fixture.h"
#include "windows/qo_noteform.h"

namespace qc::test {
namespace {

using StageCtrlTest = StageFixture;

TEST_F(StageCtrlTest, StagesFollowEachOtherAndOwnTheirObjects) {
    Create();
    EXPECT_EQ(stage_->CurrentStage, 0);
    EXPECT_EQ(stage_->NextStage, 1);
    ASSERT_NE(Commute(), nullptr);

    stage_->LeaveStage();
    EXPECT_EQ(stage_->CurrentStage, 1);
    EXPECT_EQ(stage_->NextStage, 2);
    ASSERT_NE(MsgSender(), nullptr);
    ASSERT_NE(LoginForm(), nullptr);
    EXPECT_TRUE(LoginForm()->Visible);
    ASSERT_NE(DarkCodeForm(), nullptr);
    EXPECT_FALSE(DarkCodeForm()->Visible);

    stage_->LeaveStage();
    EXPECT_EQ(stage_->CurrentStage, 2);
    EXPECT_EQ(LoginForm(), nullptr);
    EXPECT_NE(NewRoleForm(), nullptr);

    stage_->LeaveStage();
    EXPECT_EQ(stage_->CurrentStage, 3);
    EXPECT_EQ(NewRoleForm(), nullptr);
    ASSERT_NE(SceneCtrl(), nullptr);
    EXPECT_TRUE(SceneCtrl()->WorldCreated);
    ASSERT_NE(NoteForm(), nullptr);
    const uint32_t start = stage_->GameStageStart;
    EXPECT_GE(stage_->AddressReportTime - start, 100000u);
    EXPECT_LE(stage_->AddressReportTime - start, 199999u);

    stage_->StageTick();
    EXPECT_EQ(SceneCtrl()->FramesRun, 1u);
    EXPECT_EQ(gameStage_.Count("address"), 0);
    clock_.AdvanceMs(stage_->AddressReportTime - start + 1);
    stage_->StageTick();
    stage_->StageTick();
    EXPECT_EQ(gameStage_.Count("address"), 1);  // once only
    // The game stage's tick work in its order: (the stage controller's play-time notices,)
    // the address report when due, (its pending walk, the music refill, the scene's
    // frame,) the helper.
    const std::vector<std::string> due{"address", "helper", "helper"};
    ASSERT_GE(gameStage_.calls.size(), due.size());
    EXPECT_EQ(std::vector<std::string>(gameStage_.calls.end() - 3, gameStage_.calls.end()), due);
    EXPECT_EQ(SceneCtrl()->FramesRun, 3u);

    stage_->LeaveStage();  // game -> close: scene, builder and game windows go
    EXPECT_EQ(stage_->CurrentStage, 4);
    EXPECT_EQ(SceneCtrl(), nullptr);
    EXPECT_EQ(MsgSender(), nullptr);
    EXPECT_EQ(NoteForm(), nullptr);
    EXPECT_FALSE(MainWindowLink().CloseRequested);

    stage_->StageTick();  // the close stage closes the main window
    EXPECT_TRUE(MainWindowLink().CloseRequested);
}

TEST_F(StageCtrlTest, LoginThatNeverConnectsEndsAfter50001MsWithoutAMessage) {
    CreateInLogin();
    stage_->ConnectAndLogin("player01", "Secret Pw");
    EXPECT_TRUE(Socket().IsActive());
    EXPECT_EQ(Socket().Port(), 7000);

    clock_.AdvanceMs(50000);
    stage_->StageTick();
    EXPECT_FALSE(MainWindowLink().CloseRequested);

    clock_.AdvanceMs(1);
    stage_->StageTick();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
    EXPECT_EQ(Box().ShownCount, 0);
    // No box, but one log line and a failure exit code.
    EXPECT_EQ(Count("login timed out"), 1);
    EXPECT_EQ(MainWindowLink().FailureExitCode, 4);
    EXPECT_NE(stage_->Password, "Secret Pw");
    EXPECT_NE(stage_->Account, "player01");
    EXPECT_EQ(stage_->Password.size(), 10u);
}

// No server at the address: the player hears of it at once in the login window, no
// timeout ends the program, and the next attempt connects again.
TEST_F(StageCtrlTest, ARefusedConnectIsToldAtOnceAndTheNextAttemptConnectsAgain) {
    CreateInLogin();
    ASSERT_NE(LoginForm(), nullptr);
    LoginForm()->LoginCount = 1;
    stage_->ConnectAndLogin("player01", "Secret Pw");
    Socket().FailConnection(ECONNREFUSED);
    Commute()->PollSocket();
    EXPECT_TRUE(Box().Visible);
    EXPECT_EQ(Box().Text, "连接不到服务器");
    EXPECT_EQ(stage_->LoginWaitFlag, 0);
    EXPECT_EQ(LoginForm()->LoginCount, 0);
    EXPECT_EQ(Count("cannot connect to"), 1);

    clock_.AdvanceMs(60000);
    stage_->StageTick();
    EXPECT_FALSE(MainWindowLink().CloseRequested);
    EXPECT_EQ(MainWindowLink().FailureExitCode, 0);
    Box().Close();
    EXPECT_FALSE(MainWindowLink().CloseRequested);

    const int opened = Socket().OpenCount();
    stage_->ConnectAndLogin("player01", "Secret Pw");
    EXPECT_EQ(Socket().OpenCount(), opened + 1);
    EXPECT_EQ(stage_->LoginWaitFlag, 1);
}

// Cancel in the login window after an attempt (the link up, or still connecting) is the
// player's own end: no lost-connection box, no failure code.
class LoginCancelTest : public StageFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(LoginCancelTest, CancelAfterALoginAttemptEndsNormally) {
    if (GetParam()) {
        CreateConnected();
    } else {
        CreateInLogin();
        stage_->ConnectAndLogin("player01", "Secret Pw");
    }
    ASSERT_NE(LoginForm(), nullptr);
    LoginForm()->ExitGame();
    Commute()->PollSocket();
    stage_->StageTick();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
    EXPECT_EQ(MainWindowLink().FailureExitCode, 0);
    EXPECT_FALSE(Box().Visible);
    EXPECT_EQ(Count("connection to the server lost"), 0);
    EXPECT_FALSE(Socket().IsConnected());
}

INSTANTIATE_TEST_SUITE_P(ConnectedOrConnecting, LoginCancelTest, ::testing::Bool());

TEST_F(StageCtrlTest, ConnectingSendsTheLoginAndTheAnswerEndsItsOwnTimeout) {
    CreateConnected();
    EXPECT_EQ(stage_->LoginWaitFlag, 0);
    EXPECT_EQ(stage_->LoginAnswerWaitFlag, 1);
    EXPECT_EQ(Commute()->ConnectedFlag, 1);
    ASSERT_EQ(QueuedCodes(), std::vector<int>{1});

    clock_.AdvanceMs(50000);
    stage_->StageTick();
    EXPECT_FALSE(MainWindowLink().CloseRequested);
    // Any login result ends the wait for the answer (here a refusal, which lets the
    // player try again).
    Feed(1, std::string("\x00\x02", 2));
    stage_->StageTick();
    EXPECT_EQ(stage_->LoginAnswerWaitFlag, 0);
    clock_.AdvanceMs(60000);
    stage_->StageTick();
    EXPECT_FALSE(MainWindowLink().CloseRequested);

    // A login repeated on the open connection waits (and times out) again.
    stage_->LoginAgain("player01", "Secret Pw");
    EXPECT_EQ(stage_->LoginWaitFlag, 1);
    clock_.AdvanceMs(50001);
    stage_->StageTick();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
    EXPECT_FALSE(Socket().IsConnected());
}

TEST_F(StageCtrlTest, AConnectedServerThatNeverAnswersTheLoginEndsItAfter50001Ms) {
    CreateConnected();
    clock_.AdvanceMs(50000);
    stage_->StageTick();
    EXPECT_FALSE(MainWindowLink().CloseRequested);
    // Part of a frame never completed is no answer.
    Socket().Arrive(std::string("\x00\x80\x8e\x63", 4));
    Commute()->PollSocket();
    clock_.AdvanceMs(1);
    stage_->StageTick();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
    EXPECT_EQ(Count("login timed out"), 1);
    EXPECT_EQ(MainWindowLink().FailureExitCode, 4);
    EXPECT_FALSE(Socket().IsConnected());
}

TEST_F(StageCtrlTest, TimeoutIsMeasuredAcrossTheWrapOfThe32BitTick) {
    // The start reference is process-wide and other tests move it: take a fresh one so
    // that the 32-bit tick reads 10 s before its wrap.
    SetElapsedStart();
    const uint32_t elapsedNow = ElapsedMs();
    clock_.AdvanceMs((1ull << 32) - 10000 - elapsedNow);
    ASSERT_EQ(ElapsedMs(), 0xFFFFFFFFu - 9999u);
    CreateInLogin();
    stage_->ConnectAndLogin("a", "b");
    clock_.AdvanceMs(40000);  // the 32-bit tick wrapped in between
    stage_->StageTick();
    EXPECT_FALSE(MainWindowLink().CloseRequested);
    clock_.AdvanceMs(10001);
    stage_->StageTick();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
}

TEST_F(StageCtrlTest, LostConnectionShowsTheBoxAndQuitsWhenItIsClosed) {
    CreateConnected();
    Socket().ServerCloses();
    Commute()->PollSocket();
    EXPECT_TRUE(Box().Visible);
    EXPECT_EQ(Box().Text, "server connected broken. type: 12");
    EXPECT_EQ(Commute()->ConnectedFlag, 0);
    EXPECT_FALSE(MainWindowLink().CloseRequested);
    EXPECT_EQ(Count("connection to the server lost"), 1);
    Box().Close();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
    EXPECT_EQ(MainWindowLink().FailureExitCode, 5);
}

// A dropped connection and a refused login are one log line each, however many events
// and ticks follow them.
TEST_F(StageCtrlTest, ADroppedConnectionAndARefusedLoginAreLoggedOnceEach) {
    CreateConnected();
    Commute()->NormalQueue.clear();
    log_.clear();
    Socket().Arrive(ServerFrame(ServerRecord(1, std::string("\x00\x08", 2))));
    for (int i = 0; i < 5; ++i) {
        Commute()->PollSocket();
        stage_->StageTick();
    }
    EXPECT_EQ(Count("login refused by the server"), 1);
    EXPECT_EQ(log_.size(), 1u) << log_.back();
    Box().Close();

    log_.clear();
    Socket().ServerCloses();
    for (int i = 0; i < 5; ++i) {
        Commute()->PollSocket();
        stage_->StageTick();
    }
    EXPECT_EQ(Count("connection to the server lost"), 1);
    EXPECT_EQ(log_.size(), 1u) << log_.back();
}

TEST_F(StageCtrlTest, ARefusedConnectionWritesOneLogLine) {
    CreateInLogin();
    stage_->ConnectAndLogin("player01", "Secret Pw");
    int code = ECONNREFUSED;
    stage_->OnServerSocketError(platform::SocketErrorKind::Connect, code);
    EXPECT_EQ(Count("cannot connect to"), 1);
    EXPECT_EQ(Count(std::strerror(ECONNREFUSED)), 1);
    EXPECT_EQ(Count("Secret Pw"), 0);
    // Told at once in the login window, once (no waiting for the login timeout).
    EXPECT_EQ(Box().ShownCount, 1);
}

TEST_F(StageCtrlTest, DisconnectDuringAServerSwitchOnlySetsTheDroppedFlag) {
    CreateConnected();
    MainWindowLink().SwitchTarget = 12;
    Socket().ServerCloses();
    Commute()->PollSocket();
    EXPECT_EQ(Commute()->DroppedFlag, 1);
    EXPECT_EQ(Box().ShownCount, 0);
    EXPECT_FALSE(MainWindowLink().CloseRequested);
}

TEST_F(StageCtrlTest, AutoReconnectQuitsQuietlyOnceAndKeepsTheResumeRecord) {
    int captures = 0;
    gameStage_.autoReconnect = true;
    gameStage_.capture = [&](Tqo_StageCtrl& s) {
        ++captures;
        s.StoreResume("player01", "Secret Pw");
        return true;
    };
    CreateConnected();
    Socket().ServerCloses();
    Commute()->PollSocket();
    EXPECT_EQ(Box().ShownCount, 0);
    EXPECT_TRUE(MainWindowLink().CloseRequested);
    EXPECT_EQ(stage_->ReconnectTriedFlag, 1);
    EXPECT_EQ(stage_->ResumeAccount, "player01");
    EXPECT_NE(stage_->ResumePasswordMasked, "Secret Pw");
    EXPECT_EQ(stage_->UnmaskedResumePassword(), "Secret Pw");

    // A second lost connection (reconnect already tried) shows the box.
    MainWindowLink().CloseRequested = 0;
    stage_->ConnectAndLogin("player01", "Secret Pw");
    Socket().AcceptConnection();
    Commute()->PollSocket();
    Socket().ServerCloses();
    Commute()->PollSocket();
    EXPECT_EQ(Box().Text, "server connected broken. type: 12");
}

TEST_F(StageCtrlTest, AltF4DropsTheResumeRecord) {
    gameStage_.autoReconnect = true;
    gameStage_.capture = [](Tqo_StageCtrl& s) {
        s.StoreResume("player01", "pw");
        return true;
    };
    CreateConnected();
    stage_->AltF4Flag = 1;
    Socket().ServerCloses();
    Commute()->PollSocket();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
    EXPECT_TRUE(stage_->ResumeAccount.empty());
    EXPECT_TRUE(stage_->ResumePasswordMasked.empty());
}

TEST_F(StageCtrlTest, AStoredResumeRecordLogsInByItselfOnTheLoginStage) {
    Create();
    stage_->StoreResume("player01", "Secret Pw");
    stage_->ResumeAddress = "127.0.0.9";
    stage_->LeaveStage();
    EXPECT_EQ(stage_->ServerAddress, "127.0.0.9");  // the resume record's gateway
    EXPECT_EQ(LoginForm()->Account, "player01");
    EXPECT_EQ(LoginForm()->Password, "Secret Pw");
    EXPECT_TRUE(Socket().IsActive());
    EXPECT_EQ(stage_->LoginWaitFlag, 1);
    EXPECT_EQ(screen_.cursors, std::vector<int>{11});
}

TEST_F(StageCtrlTest, ServerEndedSessionOutsideTheGameShowsTheBrokenLinkText) {
    CreateConnected();
    stage_->ServerEndedFlag = 1;
    Socket().ServerCloses();
    Commute()->PollSocket();
    EXPECT_EQ(Box().Text, "网路传输中断，游戏即将结束");

    // In the game stage the handler that ended the session has said everything.
    Box().ShownCount = 0;
    Box().Text.clear();
    stage_->CurrentStage = Tqo_StageCtrl::kGame;
    stage_->ConnectAndLogin("a", "b");
    Socket().AcceptConnection();
    Commute()->PollSocket();
    Socket().ServerCloses();
    Commute()->PollSocket();
    EXPECT_EQ(Box().ShownCount, 0);
}

TEST_F(StageCtrlTest, SocketErrorsCountAndThe51stShowsTheTransferErrorBox) {
    CreateInLogin();
    int code = 0;
    for (int i = 0; i < 50; ++i) {
        code = 10054;
        stage_->OnServerSocketError(i % 2 ? platform::SocketErrorKind::Send : platform::SocketErrorKind::Receive, code);
        EXPECT_EQ(code, 0);
    }
    code = 1;
    stage_->OnServerSocketError(platform::SocketErrorKind::Connect, code);  // not counted, count 50
    EXPECT_EQ(Box().ShownCount, 0);

    stage_->OnServerSocketError(platform::SocketErrorKind::Receive, code);
    EXPECT_EQ(stage_->SocketErrorCount, 51);
    EXPECT_EQ(Box().Text, "网路传输错误，游戏即将结束");
    EXPECT_EQ(Box().ShownCount, 1);

    // From now on every error, of any kind, shows it again.
    stage_->OnServerSocketError(platform::SocketErrorKind::Connect, code);
    stage_->OnServerSocketError(platform::SocketErrorKind::General, code);
    EXPECT_EQ(Box().ShownCount, 3);
    // A login's failed connect too, which up to then is told in the login window.
    stage_->ConnectAndLogin("player01", "Secret Pw");
    Socket().FailConnection(ECONNREFUSED);
    Commute()->PollSocket();
    EXPECT_EQ(Box().Text, "网路传输错误，游戏即将结束");
    EXPECT_EQ(Box().ShownCount, 4);
}

TEST_F(StageCtrlTest, ADisconnectErrorShowsTheBrokenLinkBox) {
    CreateInLogin();
    int code = 5;
    stage_->OnServerSocketError(platform::SocketErrorKind::Disconnect, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Box().Text, "网路传输中断，游戏即将结束");
    Box().Close();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
}

TEST_F(StageCtrlTest, ExitFromLoginWipesAndCloses) {
    CreateConnected();
    stage_->ExitFromLogin();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
    EXPECT_FALSE(Socket().IsConnected());
    EXPECT_EQ(Box().ShownCount, 0);  // our own disconnect is no lost connection
    EXPECT_NE(stage_->Password, "Secret Pw");
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The item-icon database of the game stage is sized by the video class of the per-role
// options (byte 14): 100 icons and 40 ground pictures, the icon sheet from class 1 on,
// 200 and 80 in class 2.
TEST_F(StageCtrlTest, TheItemIconDatabaseFollowsTheVideoClass) {
    struct Case {
        uint8_t videoClass;
        int32_t icons, grounds;
        bool sheet;
    };
    for (const Case c : {Case{0, 100, 40, false}, Case{1, 100, 40, true}, Case{2, 200, 80, true}, Case{7, 100, 40, false}}) {
        SCOPED_TRACE(static_cast<int>(c.videoClass));
        Tqo_GameSet set;
        set.Options[14] = c.videoClass;
        ScopedGlobal<Tqo_GameSet*> setScope(GameSet(), &set);
        stage_.reset();
        sockets_.clear();
        CreateInLogin();
        stage_->NextStage = 3;
        stage_->LeaveStage();
        ASSERT_NE(ItemPictureDB(), nullptr);
        EXPECT_EQ(ItemPictureDB()->IconCount(), c.icons);
        EXPECT_EQ(ItemPictureDB()->GroundCount(), c.grounds);
        EXPECT_EQ(ItemPictureDB()->UsesIconSheet(), c.sheet);
        stage_->LeaveStage();  // the game stage frees it
        EXPECT_EQ(ItemPictureDB(), nullptr);
        stage_.reset();
    }
}

}  // namespace
}  // namespace qc::test
