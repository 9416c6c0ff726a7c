// The login result and the account messages, fed to the dispatcher as the connection
// would hand them over.
#include <gtest/gtest.h>

#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "core/data_checksums.h"
#include "base/not_built.h"
#include "engine/archive/data_root.h"
#include "engine/util/keys.h"
#include "games/uvo_happypoke.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "stage_fixture.h"
#include "ui/menu_handler.h"
#include "windows/qo_monthcardform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_textinputform.h"

namespace qc::test {
namespace {

std::string Le32(int64_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string Short(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

const std::string kSeed("\x11\x22\x33\x44", 4);

// An accepted login: result, seed, token, then the remainder.
std::string Accepted(const std::string& token, const std::string& remainder) {
    return std::string(1, '\x01') + kSeed + Short(token) + remainder;
}

// Remainder of the normal-entry layout: role name, seven role bytes, id, optional pool.
std::string RoleRemainder(const std::string& name, int64_t id, const std::string& tail = "") {
    return Short(name) + std::string("\x01\x02\x03\x04\x05\x06\x07", 7) + Le32(id) + tail;
}

// Remainder of the new-character layout: skipped string, seven attributes, id, unused
// byte, optional pool kind.
std::string NewRoleRemainder(int64_t id, const std::string& tail = "") {
    return Short("skip") + std::string("\x09\x08\x07\x06\x05\x04\x03", 7) + Le32(id) + std::string(1, '\0') + tail;
}

class StageLoginTest : public StageFixture {
protected:
    void SetUp() override {
        CreateConnected();
        Commute()->NormalQueue.clear();
    }
    void Dispatch(uint8_t code, const std::string& payload) { stage_->DispatchServerMessage(code, payload); }
    std::string LastQueued() const { return Commute()->NormalQueue.empty() ? std::string() : Commute()->NormalQueue.back(); }
};

TEST_F(StageLoginTest, RefusalsShowTheirBoxes) {
    struct Case {
        int reason;
        const char* text;
        bool fatal;
    };
    const Case cases[] = {
        {1, "账号登录错误", false},           {2, "用户名不存在", false},
        {3, "账号或密码太简单,请重新输入", false}, {8, "密码错误", false},
        {11, "帐号密码错误", true},           {15, "帐号已有人使用", false},
        {16, "账号封停,不能登录", false},      {17, "同一ip登陆帐号数超过阀值", false},
        {20, "客户端版本与服务器版本不匹配！", true}, {25, "连接不到服务器", true},
        {30, "连接不到服务器", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Box().ShownCount = 0;
        Box().Text.clear();
        MainWindowLink().CloseRequested = 0;
        stage_->ServerEndedFlag = 0;
        stage_->LoginWaitFlag = 1;
        LoginForm()->Busy = true;
        LoginForm()->Password = "typed";
        Dispatch(1, std::string(1, '\0') + static_cast<char>(c.reason));
        EXPECT_EQ(stage_->LoginWaitFlag, 0);
        EXPECT_EQ(LoginForm()->LastRefusalReason, c.reason);
        EXPECT_EQ(Box().Text, c.text);
        EXPECT_EQ(stage_->ServerEndedFlag, c.fatal ? 1 : 0);
        Box().Close();
        EXPECT_EQ(static_cast<bool>(MainWindowLink().CloseRequested), c.fatal);
        if (!c.fatal) {
            EXPECT_FALSE(LoginForm()->Busy);
            EXPECT_TRUE(LoginForm()->Password.empty());
        }
    }
    Box().ShownCount = 0;
    Box().Text.clear();
    Dispatch(1, std::string("\x00\x63", 2));  // unknown reason: nothing
    EXPECT_EQ(Box().ShownCount, 0);
}

TEST_F(StageLoginTest, RegistrationRoundTrip) {
    Dispatch(1, std::string("\x00\x07", 2));
    ASSERT_NE(MonthCardForm3(), nullptr);
    EXPECT_TRUE(MonthCardForm3()->Visible);  // modal as well where a menu handler runs (its own test)

    // Not accepted: the box reopens the window with cleared fields; the link stays.
    MonthCardForm3()->NameEditor->SetText("name");
    MonthCardForm3()->Close();
    Dispatch(1, std::string("\x00\x33", 2));  // 51
    EXPECT_EQ(Box().Text, "您所提供的认证资讯不规范");
    EXPECT_FALSE(MonthCardForm3()->Visible);
    Box().Close();
    EXPECT_TRUE(MonthCardForm3()->Visible);
    EXPECT_TRUE(MonthCardForm3()->NameEditor->Text.empty());
    EXPECT_TRUE(Socket().IsConnected());
    EXPECT_FALSE(MainWindowLink().CloseRequested);

    // Accepted: the login waits again (with a fresh start) and the window is dropped.
    clock_.AdvanceMs(70000);
    Dispatch(1, std::string("\x00\x32", 2));  // 50
    EXPECT_EQ(stage_->LoginWaitFlag, 1);
    EXPECT_EQ(MonthCardForm3(), nullptr);
    stage_->StageTick();
    EXPECT_FALSE(MainWindowLink().CloseRequested);
}

TEST_F(StageLoginTest, MinorRefusalClosesTheConnectionBeforeTheBoxIsClosed) {
    Dispatch(1, std::string("\x00\x34", 2));  // 52
    EXPECT_FALSE(Socket().IsConnected());
    EXPECT_TRUE(Box().Visible);
    EXPECT_EQ(Box().Text, "很抱歉，您属于未成年人，无法继续游戏，游戏即将结束。请您好好学习，天天向上。");
    EXPECT_EQ(stage_->ServerEndedFlag, 1);
    EXPECT_FALSE(MainWindowLink().CloseRequested);
    Box().Close();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
}

TEST_F(StageLoginTest, AcceptedPayloadOfThreeBytesChangesNothing) {
    stage_->LoginWaitFlag = 1;
    Dispatch(1, std::string("\x01\x00\x00", 3));
    EXPECT_EQ(stage_->LoginWaitFlag, 1);
    EXPECT_FALSE(Ping().Enabled);
    EXPECT_TRUE(Commute()->NormalQueue.empty());
}

TEST_F(StageLoginTest, NormalEntryTakesOverTheSessionAndRequestsTheGame) {
    struct Checksums final : DataChecksumService {
        std::optional<ByteString> ChecksumDataFiles(int mode) override {
            modes = modes * 10 + mode;
            return std::string(68, '\x5A');
        }
        int modes = 0;
    } checksums;
    Services().dataChecksum.Set(&checksums);
    const int& checksumModes = checksums.modes;
    stage_->EventTables[4].assign(96, 7);
    Dispatch(1, Accepted("ANYOTHERTOKN", RoleRemainder("hero", 4242)));
    EXPECT_EQ(Dropped(), 0u);
    EXPECT_EQ(checksumModes, 21);
    EXPECT_EQ(stage_->NextStage, 3);
    EXPECT_EQ(stage_->EnteringGameFlag, 1);
    EXPECT_EQ(stage_->RoleCount, 1);
    EXPECT_EQ(stage_->OwnCharacterId, 4242);
    EXPECT_EQ(stage_->RoleName, "hero");
    EXPECT_EQ(stage_->RoleBytes[6], 7);
    EXPECT_EQ(stage_->PendingRoleSlot, 1);
    EXPECT_EQ(stage_->EventTables[4], std::vector<uint8_t>(96, 0));
    EXPECT_TRUE(Ping().Enabled);
    EXPECT_NE(Session().checkDivisor, 0);
    EXPECT_EQ(QueuedCodes(), (std::vector<int>{116, 116, 24, 25}));
    EXPECT_EQ(Commute()->NormalQueue[0], "\x74\x02" + std::string(68, '\x5A'));
    // The client-check report goes immediately before the game-entry request: the first
    // fixed value, session check byte 1, the second fixed value, the client build value.
    const KeySettings& keys = Keys();
    EXPECT_EQ(Commute()->NormalQueue[2], "\x18" + Le32(static_cast<int32_t>(keys.Int("client_check_first"))) +
                                           std::string(1, static_cast<char>(SessionCheckByte1())) +
                                           Le32(static_cast<int32_t>(keys.Int("client_check_second"))) +
                                           Le32(MainWindowLink().ClientBuildValue));
    EXPECT_EQ(LastQueued(), std::string("\x19\x01", 2));
    // A remainder of exactly S + 13 bytes leaves the point-pool byte unread.
    EXPECT_FALSE(MainWindowLink().PointPoolA || MainWindowLink().PointPoolB || MainWindowLink().PointPoolC ||
                 MainWindowLink().PointPoolD);
}

TEST_F(StageLoginTest, ChecksumsThatCannotBeMadeAreNotSentAndTheEntryGoesOn) {
    // No checksum service: its null form answers nothing; the data files are missing: the
    // read error is logged. Neither sends a checksum text, and the game entry follows.
    for (bool service : {false, true}) {
        SCOPED_TRACE(service ? "missing files" : "no service");
        ResetNotBuiltLog();
        log_.clear();
        Commute()->NormalQueue.clear();
        if (!service) Services().dataChecksum.Set(nullptr);
        ScopedGlobal<std::string> root(DataRoot(), "/nonexistent-data-root/");
        if (service) Services().dataChecksum.Own(std::make_unique<FileDataChecksumService>());
        Dispatch(1, Accepted("ANYOTHERTOKN", RoleRemainder("hero", 4242)));
        EXPECT_EQ(QueuedCodes(), (std::vector<int>{24, 25}));
        EXPECT_FALSE(Logged("not built: data checksum"));
        EXPECT_EQ(Logged("data checksums: "), service);
    }
}

TEST_F(StageLoginTest, PointPoolKindOfTheNormalEntry) {
    Dispatch(1, Accepted("ANYOTHERTOKN", RoleRemainder("hero", 1, std::string("\x03\x00", 2))));
    EXPECT_EQ(MainWindowLink().PointPoolC, 1);
    EXPECT_EQ(MainWindowLink().PointPoolA, 0);
}

TEST_F(StageLoginTest, NewCharacterTokenEntersTheNewCharacterStage) {
    Dispatch(1, Accepted(Keys().Text("login_token_new_role"), NewRoleRemainder(77, "\x05")));
    EXPECT_EQ(stage_->CurrentStage, 2);
    EXPECT_EQ(stage_->OwnCharacterId, 77);
    EXPECT_EQ(stage_->StartAttributes[0], 9);
    ASSERT_NE(NewRoleForm(), nullptr);
    EXPECT_EQ(NewRoleForm()->Attributes[0], 9);
    EXPECT_EQ(MainWindowLink().PointPoolA, 1);  // any other kind sets A
    EXPECT_EQ(LoginForm(), nullptr);

    // The name is free: the game entry goes out for the pending slot with the record.
    stage_->PendingRoleSlot = 2;
    NewRoleForm()->RoleName = "hero";
    Dispatch(37, std::string(1, '\0'));
    // The record: start map 1305, name, empty nickname, the attributes, face, body, month, day.
    EXPECT_EQ(LastQueued(), std::string("\x19\x02\x19\x05\x04hero\x00\x09\x08\x07\x06\x05\x04\x03\x01\x01\x01\x01", 21));

    // A taken name shows the box and frees the window.
    NewRoleForm()->Busy = true;
    Dispatch(37, "\x01");
    EXPECT_EQ(Box().Text, "此名字已有人使用");
    EXPECT_FALSE(NewRoleForm()->Busy);
}

TEST_F(StageLoginTest, FirstPasswordThenGame) {
    Dispatch(1, Accepted(Keys().Text("login_token_password_then_game"), RoleRemainder("hero", 5)));
    EXPECT_EQ(stage_->PasswordThenGameFlag, 1);
    EXPECT_FALSE(LoginForm()->Visible);
    EXPECT_TRUE(DarkCodeForm()->FirstPasswordFocused);
    EXPECT_TRUE(Commute()->NormalQueue.empty());

    // The server asks to send the change again: password, new login, new secondary.
    stage_->SetNewAccountPassword("New Pw");
    stage_->SetNewSecondPassword("Dark");
    Dispatch(22, "\x02");
    const std::string expected = std::string("\x14", 1) + std::string("\x08\x00", 2) + "secretpw" +
                                 std::string("\x05\x00", 2) + "newpw" + std::string("\x04\x00", 2) + "dark";
    EXPECT_EQ(LastQueued(), expected);

    Dispatch(22, "\x01");
    EXPECT_EQ(stage_->NextStage, 3);
    EXPECT_EQ(stage_->EnteringGameFlag, 1);
    EXPECT_EQ(QueuedCodes().back(), 25);

    Dispatch(22, std::string(1, '\0'));
    EXPECT_EQ(Box().Text, "第一次设定密码失败，游戏即将结束");
}

TEST_F(StageLoginTest, FirstPasswordThenNewCharacterLeavesForStage2OnSuccess) {
    Dispatch(1, Accepted(Keys().Text("login_token_password_then_new_role"), NewRoleRemainder(8, "\x04")));
    EXPECT_EQ(stage_->PasswordThenNewRoleFlag, 1);
    EXPECT_EQ(MainWindowLink().PointPoolD, 1);
    EXPECT_EQ(stage_->CurrentStage, 1);
    Dispatch(22, "\x01");
    EXPECT_EQ(stage_->CurrentStage, 2);
}

TEST_F(StageLoginTest, NegativeCharacterIdDropsTheRecord) {
    Dispatch(1, Accepted("ANYOTHERTOKN", RoleRemainder("hero", -5)));
    EXPECT_EQ(Dropped(), 1u);
    EXPECT_EQ(stage_->OwnCharacterId, 0);
}

TEST_F(StageLoginTest, PasswordChangeResultsOutsideTheFirstSetup) {
    stage_->NextStage = 3;
    stage_->LeaveStage();  // game stage: the message log exists
    ASSERT_NE(NoteForm(), nullptr);
    Dispatch(22, std::string(1, '\0'));
    Dispatch(22, "\x01");
    ASSERT_EQ(NoteForm()->Notes.size(), 2u);
    EXPECT_EQ(NoteForm()->Notes[0].text, "更改密码失败");
    EXPECT_EQ(NoteForm()->Notes[1].text, "更改密码成功");
    const struct {
        char result;
        const char* text;
    } fatal[] = {{3, "设定暗码失败，游戏即将结束"},
                 {4, "设定暗密码与原先暗密码相同,请重新设定"},
                 {5, "设定密码与原先密码相同,请重新设定"}};
    for (const auto& f : fatal) {
        Dispatch(22, std::string(1, f.result));
        EXPECT_EQ(Box().Text, f.text);
    }
}

TEST_F(StageLoginTest, SessionEndedForOthersAndForTheOwnCharacter) {
    struct World final : WorldService {
        void RemoveCharacter(int32_t id) override { removed.push_back(id); }
        std::optional<int32_t> PlayerIdOfName(const ByteString&) override { return std::nullopt; }
        std::vector<int32_t> removed;
    } world;
    Services().world.Set(&world);
    const std::vector<int32_t>& removed = world.removed;
    stage_->OwnCharacterId = 500;

    Dispatch(5, Le32(600) + "\x02");
    EXPECT_EQ(removed, std::vector<int32_t>{600});
    Dispatch(5, Le32(0) + "\x02");  // id 0 while the own id is known: nothing
    EXPECT_EQ(Box().ShownCount, 0);
    EXPECT_EQ(stage_->ServerEndedFlag, 0);

    // Reason 3 in the login stage keeps the link and opens the play-time card window.
    Dispatch(5, Le32(500) + "\x03");
    EXPECT_TRUE(Socket().IsConnected());
    EXPECT_EQ(Box().ShownCount, 0);
    ASSERT_NE(SaveMonthCardForm(), nullptr);
    EXPECT_TRUE(SaveMonthCardForm()->Visible);
    EXPECT_EQ(stage_->ServerEndedFlag, 1);

    // Locked for some minutes: the link closes without a second box of its own.
    HappyPoke() = new TUvo_HappyPoke();
    Dispatch(5, Le32(500) + "\x05" + std::string("\x2c\x01", 2));
    EXPECT_FALSE(Socket().IsConnected());
    EXPECT_EQ(HappyPoke(), nullptr);
    EXPECT_EQ(Box().Text, "帐号被锁，请等待约300分钟再执行游戏");
    EXPECT_EQ(Box().ShownCount, 1);

    Dispatch(5, Le32(500) + "\x63");
    EXPECT_EQ(Box().Text, "server connected broken. type: 99");
    Box().Close();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
}

// The same with the menu handler of the running client, whose end-of-tick queues the
// stage controller's tick works off.
class StageLoginMenuTest : public StageLoginTest {
protected:
    void TearDown() override { stage_.reset(); }
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> menu_{MenuHandler(), &handler_};
};

TEST_F(StageLoginMenuTest, PlayTimeOverInTheLoginStageHidesTheLoginWindowAtTheEndOfTheTick) {
    ASSERT_NE(LoginForm(), nullptr);
    ASSERT_TRUE(LoginForm()->Visible);
    // Own id 0 before the login result: an id of 0 is the own character's. The record is
    // handled inside the tick: the window is still shown right after the handler, and
    // hidden once the tick has worked off the menu handler's queues.
    Dispatch(5, Le32(0) + "\x03");
    EXPECT_TRUE(LoginForm()->Visible);
    stage_->StageTick();
    EXPECT_FALSE(LoginForm()->Visible);
    ASSERT_NE(SaveMonthCardForm(), nullptr);
    EXPECT_TRUE(SaveMonthCardForm()->Visible);
    EXPECT_TRUE(Socket().IsConnected());
    EXPECT_EQ(Box().ShownCount, 0);
}

TEST_F(StageLoginTest, FatalPasswordChangeResultsEndTheSessionSoALaterDropAddsNoBox) {
    // In the game stage the handler's box is the only one: the drop that follows shows none.
    for (char result : {'\x03', '\x04', '\x05'}) {
        SCOPED_TRACE(static_cast<int>(result));
        sockets_.clear();
        stage_.reset();
        CurrentSession() = nullptr;
        CreateConnected();
        stage_->NextStage = 3;
        stage_->LeaveStage();
        Box().ShownCount = 0;
        Dispatch(22, std::string(1, result));
        EXPECT_EQ(stage_->ServerEndedFlag, 1);
        EXPECT_EQ(Box().ShownCount, 1);
        const ByteString first = Box().Text;
        Socket().ServerCloses();
        Commute()->PollSocket();
        EXPECT_EQ(Box().ShownCount, 1);
        EXPECT_EQ(Box().Text, first);
        Box().Close();
    }
    // During the first password set-up (login stage) the drop after a failed set-up says
    // that the game ends, not that the connection broke.
    sockets_.clear();
    stage_.reset();
    CurrentSession() = nullptr;
    CreateConnected();
    Feed(1, Accepted(Keys().Text("login_token_password_then_game"), RoleRemainder("hero", 5)));
    Feed(22, std::string(1, '\0'));
    stage_->StageTick();
    EXPECT_EQ(Box().Text, "第一次设定密码失败，游戏即将结束");
    EXPECT_EQ(stage_->ServerEndedFlag, 1);
    Socket().ServerCloses();
    Commute()->PollSocket();
    EXPECT_EQ(Box().Text, "网路传输中断，游戏即将结束");
}

TEST_F(StageLoginTest, GameEntryBuildsTheGameStage) {
    struct Own final : OwnCharacterService {
        void ApplyEnterInfo(const ByteString&) override {}
        void LoadOwnRole(const ByteString& r) override { role = r; }
        int32_t MapId() override { return 1203; }
        bool WaistPackHasItems() override { return false; }
        ByteString role;
    } own;
    Services().ownCharacter.Set(&own);
    // The entry block goes to the own avatar in the world model.
    struct World final : WorldService {
        void RemoveCharacter(int32_t) override {}
        void ApplyOwnEnterInfo(const ByteString& b) override { block = b; }
        ByteString block;
    } world;
    Services().world.Set(&world);
    const ByteString& block = world.block;
    const ByteString& role = own.role;
    int32_t map = 0;

    // A record too short for its entry block is dropped (a game entry during the game ends
    // the session whatever it holds, so this is checked before the game stage).
    Dispatch(30, Le32(0) + std::string("\x09\x00", 2) + std::string(60, 'x'));
    EXPECT_EQ(Dropped(), 1u);

    stage_->NextStage = 3;

    // Record: int16 n = 1, then bytes up to offset 52, the 50-byte block, 3 more bytes.
    std::string record = std::string("\x01\x00", 2) + std::string(50, 'r') + std::string(50, 'B') + "end";
    Dispatch(30, Le32(43) + record);
    EXPECT_EQ(Dropped(), 1u);
    EXPECT_EQ(stage_->CurrentStage, 3);
    ASSERT_NE(SceneCtrl(), nullptr);
    EXPECT_EQ(SceneCtrl()->Calendar, 40);
    EXPECT_EQ(stage_->GameStageStart - SceneCtrl()->QuarterTimerStart, 3u * 75000u);
    EXPECT_EQ(block, std::string(50, 'B'));
    EXPECT_EQ(role, std::string("\x01\x00", 2) + std::string(50, 'r') + "end");
    EXPECT_EQ(SceneCtrl()->CurrentMapId, 1203);
    (void)map;
}

TEST_F(StageLoginTest, RoleDeleteReferrerAndDebugBox) {
    Dispatch(54, "\x01");
    EXPECT_EQ(Box().Text, "删除角色成功，游戏即将结束");
    Box().Close();
    EXPECT_TRUE(MainWindowLink().CloseRequested);
    EXPECT_FALSE(Socket().IsConnected());

    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptScope(TextInputForm(), &prompt);
    Dispatch(148, Le32(321) + "\x01");
    EXPECT_EQ(stage_->ReferralValue, 321);
    EXPECT_TRUE(prompt.Visible);
    EXPECT_EQ(prompt.Caption, "请输入给你正式版游戏光碟的玩家ID");
    // The referrer id goes out with the referral value (plus the installation's offset);
    // a player-id prefix of any case is taken off first.
    const int64_t offset = std::stoll(Keys().Text("referral_offset"));
    struct Answer {
        const char* typed;
        int64_t sent;  // 0: nothing sent, the prompt asks again
    };
    const Answer answers[] = {{"12345", 12345}, {"pb77", 77}, {"PG0100", 100}, {"0", 0}, {"-5", 0},
                              {"12a", 0},       {"QA12", 0},  {"", 0}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.typed);
        Commute()->NormalQueue.clear();
        prompt.Visible = false;
        prompt.TextEditor->SetText(a.typed);  // typed, then OK
        prompt.Ok();
        if (a.sent != 0) {
            EXPECT_EQ(QueuedCodes(), std::vector<int>{121});
            EXPECT_EQ(LastQueued(), std::string("\x79", 1) + Le32(a.sent) + Le32(321 + offset));
            EXPECT_FALSE(prompt.Visible);
        } else {
            EXPECT_TRUE(QueuedCodes().empty());
            EXPECT_TRUE(prompt.Visible);  // asked again
            EXPECT_EQ(prompt.Caption, "请输入给你正式版游戏光碟的玩家ID");
        }
        // Let the prompt go for the next answer, as a correct answer would.
        prompt.TextEditor->SetText("1");
        prompt.Ok();
    }
    // No answer: the own account stands for the referrer only when it is a number.
    Commute()->NormalQueue.clear();
    prompt.Cancel();
    EXPECT_TRUE(QueuedCodes().empty());  // "player01"
    stage_->Account = "20261229";
    Dispatch(148, Le32(9) + "\x01");
    Commute()->NormalQueue.clear();
    prompt.Cancel();
    EXPECT_EQ(LastQueued(), std::string("\x79", 1) + Le32(20261229) + Le32(9 + offset));
    Dispatch(148, Le32(0) + std::string(1, '\0'));
    EXPECT_EQ(stage_->ReferralDoneFlag, 1);

    Dispatch(255, std::string(300, 'x'));
    EXPECT_EQ(Box().Text, "300");
}

}  // namespace
}  // namespace qc::test
