// End to end against the scripted test server: the player logs in through the login
// window, sets the first password pair in the secondary-password window, creates a
// character in the new-character window and the client asks to enter the game. Every
// key and click goes through the stage controller's input events and the routers.
#include <gtest/gtest.h>

#include "core/main_window_link.h"
#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "app/qo_stagectrl.h"
#include "engine/util/keys.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "net/wire.h"
#include "platform/vk.h"
#include "support/peer_process.h"
#include "ui/key_routing.h"
#include "ui/mouse_routing.h"
#include "ui/ui_fixture.h"
#include "windows/qo_messageform.h"
#include "windows/qo_monthcardform.h"
#include "support/test_client.h"
#include "support/scripted_input.h"

namespace qc::test {
namespace {

class AccountPeerTest : public UiTest {
protected:
    void TearDown() override {
        stage_.reset();
        peer_.reset();
        UiTest::TearDown();
    }
    void FatalPasswordResultThenClose(const char* result, const ByteString& text);
    void Start(const std::vector<std::string>& args, const std::string& script) {
        peer_ = std::make_unique<PeerProcess>(args, script);
        stage_ = std::make_unique<Tqo_StageCtrl>();
        CurrentSession() = stage_.get();
        stage_->ServerAddress = "127.0.0.1";
        stage_->ServerPort = peer_->Port();
        stage_->OnMouseDown(0, 0, 1, 1);  // any press leaves the intro picture
        ASSERT_EQ(stage_->CurrentStage, Tqo_StageCtrl::kLogin);
    }
    void Pump() {
        clock_.AdvanceMs(20);
        Commute()->PollSocket();
        stage_->StageTick();
        Frame();
    }
    bool PumpUntil(const std::function<bool()>& done) {
        return peer_->PumpUntil([&](const auto&) { return done(); }, [&] { Pump(); }, 8000);
    }
    void Type(const ByteString& text) {
        for (char c : text) stage_->OnKeyPress(static_cast<uint8_t>(c));
    }
    void Key(uint16_t key) {
        stage_->OnKeyDown(key, 0);
        stage_->OnKeyUp(key, 0);
    }
    // A click on an element: the mouse moves there, a frame finds it under the mouse.
    void Click(Tqo_GrBasic* e) {
        const TPoint p = e->ScreenPos();
        ClickAt(p.X + e->Width / 2, p.Y + e->Height / 2);
    }
    void ClickAt(int32_t x, int32_t y) {
        stage_->OnMouseMove(0, x, y);
        Frame();
        stage_->OnMouseDown(0, 0, x, y);
        stage_->OnMouseUp(0, 0, x, y);
    }
    static std::vector<int> Codes(const std::vector<PeerEvent>& records) {
        std::vector<int> codes;
        for (const auto& r : records) codes.push_back(r.code);
        return codes;
    }

    TestClient client_;
    Tqo_MessageForm& box_ = client_.Box();
    ScopedInput input_;
    std::unique_ptr<PeerProcess> peer_;
    std::unique_ptr<Tqo_StageCtrl> stage_;
};

TEST_F(AccountPeerTest, LoginSecondPasswordNewCharacterAndGameEntry) {
    Start({"--accept", "--token", Keys().Text("login_token_password_then_new_role"), "--role-name", "",
           "--start-attributes", "05050505050505", "--remainder-tail", "00"},
          "expect 88\nsend 22 01\nexpect 32\nsend 37 00\nexpect 25\n");

    // The login window: account, Tab, password, Enter.
    ASSERT_NE(LoginForm(), nullptr);
    handler_.SetFocus(LoginForm()->AccountField);
    Type("Player01");
    Key(platform::VK_TAB);
    Type("Secret1");
    Key(platform::VK_RETURN);

    // The server asks for the first password set-up: the secondary-password window opens.
    ASSERT_TRUE(PumpUntil([] { return DarkCodeForm() != nullptr && DarkCodeForm()->Visible; }));
    EXPECT_FALSE(LoginForm()->Visible);
    EXPECT_TRUE(LoginForm()->Password.empty());  // wiped with the window
    EXPECT_EQ(handler_.Focused, DarkCodeForm()->Fields[0]);
    for (const char* t : {"newpw1", "newpw1", "dark22", "dark22"}) {
        Type(t);
        Key(platform::VK_RETURN);
    }

    // Its answer leads to the new-character stage.
    ASSERT_TRUE(PumpUntil([&] { return stage_->CurrentStage == Tqo_StageCtrl::kNewRole && NewRoleForm() != nullptr; }));
    Tqo_NewRoleForm* form = NewRoleForm();
    EXPECT_EQ(form->FreePoints, 5);
    ClickAt(742, 87);  // the third starting place
    EXPECT_FALSE(form->Intro);
    EXPECT_EQ(form->StartMap, 2802);
    handler_.SetFocus(form->NameField);
    Type("hero");
    Key(platform::VK_TAB);
    Type("nick");
    for (int i = 0; i < 5; ++i) form->RaiseAttribute(i);  // the attribute buttons' clicks
    form->ChooseFemale();
    form->SubmitNewRole();
    EXPECT_TRUE(form->Busy);

    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& r : peer_->Records())
            if (r.code == 25) return true;
        return false;
    }));
    const auto records = peer_->Records();
    std::vector<int> codes;
    for (int c : Codes(records))
        if (c == 1 || c == 88 || c == 32 || c == 25) codes.push_back(c);
    EXPECT_EQ(codes, (std::vector<int>{1, 88, 32, 25}));
    for (const auto& r : records) {
        if (r.code == 88) {
            EXPECT_EQ(r.payload, std::string("\x06\x00newpw1\x06\x00" "dark22", 16));
        } else if (r.code == 32) {
            EXPECT_EQ(r.payload, std::string("\x01hero", 5));
        } else if (r.code == 25) {
            // Slot 1, start map 2802, name, nickname, attributes, face, body, month, day.
            EXPECT_EQ(r.payload,
                      std::string("\x01\xf2\x0a\x04hero\x04nick\x06\x06\x06\x06\x06\x05\x05\x80\x80\x01\x01", 24));
        }
    }
    EXPECT_EQ(box_.ShownCount, 0);
}

// A failed first password set-up (22/0, and 22/3 at any time) ends the game with its box
// and sets the server-ended flag: when the server then closes the link, the login stage
// shows the broken-transfer box in its place, never the broken-connection box of a link
// lost unannounced.
void AccountPeerTest::FatalPasswordResultThenClose(const char* result, const ByteString& text) {
    Start({"--accept", "--token", Keys().Text("login_token_password_then_new_role"), "--role-name", "",
           "--start-attributes", "05050505050505", "--remainder-tail", "00"},
          std::string("expect 88\nsend 22 ") + result + "\nwait 300\nclose\n");
    handler_.SetFocus(LoginForm()->AccountField);
    Type("Player01");
    Key(platform::VK_TAB);
    Type("Secret1");
    Key(platform::VK_RETURN);
    ASSERT_TRUE(PumpUntil([] { return DarkCodeForm() != nullptr && DarkCodeForm()->Visible; }));
    for (const char* t : {"newpw1", "newpw1", "dark22", "dark22"}) {
        Type(t);
        Key(platform::VK_RETURN);
    }
    ASSERT_TRUE(PumpUntil([&] { return box_.Visible; }));
    EXPECT_EQ(box_.Text, text);
    EXPECT_EQ(stage_->ServerEndedFlag, 1);
    ASSERT_TRUE(PumpUntil([&] { return box_.Text != text; }));
    EXPECT_EQ(box_.Text, "网路传输中断，游戏即将结束");
    for (int i = 0; i < 20; ++i) Pump();
    EXPECT_EQ(box_.Text, "网路传输中断，游戏即将结束");
    EXPECT_TRUE(box_.Visible);
}

TEST_F(AccountPeerTest, AFailedFirstPasswordThenTheServersCloseNeverShowsTheBrokenConnectionBox) {
    FatalPasswordResultThenClose("00", "第一次设定密码失败，游戏即将结束");
}

TEST_F(AccountPeerTest, AFailedSecretCodeThenTheServersCloseNeverShowsTheBrokenConnectionBox) {
    FatalPasswordResultThenClose("03", "设定暗码失败，游戏即将结束");
}

// The account's time ran out (5 with reason 3) while the login waits for its answer: the
// link stays open, the login window goes at the end of that tick and the play-time card
// window opens in its place, with no box.
TEST_F(AccountPeerTest, AnExpiredAccountAtTheLoginOpensTheCardWindowAndKeepsTheLink) {
    Start({"--silent", "--script-at-connect"}, "expect 1\nsend 5 0000000003\nwait 2000\n");
    handler_.SetFocus(LoginForm()->AccountField);
    Type("Player01");
    Key(platform::VK_TAB);
    Type("Secret1");
    Key(platform::VK_RETURN);
    ASSERT_TRUE(PumpUntil([] { return SaveMonthCardForm() != nullptr && SaveMonthCardForm()->Visible; }));
    EXPECT_FALSE(LoginForm()->Visible);
    EXPECT_EQ(stage_->CurrentStage, Tqo_StageCtrl::kLogin);
    EXPECT_EQ(stage_->LoginWaitFlag, 0);
    EXPECT_EQ(stage_->ServerEndedFlag, 1);
    EXPECT_EQ(Commute()->ConnectedFlag, 1);
    EXPECT_EQ(box_.ShownCount, 0);
}

}  // namespace
}  // namespace qc::test
