// A refused login as the player sees it: the refusal fed to the dispatcher shows the
// message box, drawn into the frame, and its button gives the login window its retry.
#include <gtest/gtest.h>

#include "app/qo_loginform.h"
#include "app/stage_fixture.h"
#include "dialog_screen.h"
#include "windows/qo_messageform.h"

namespace qc::test {
namespace {

class LoginBoxTest : public StageFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Ready());
        SetElapsedStart();
        screen_.handler_.AddForm(&box_);
        CreateConnected();
        Commute()->NormalQueue.clear();
    }
    void TearDown() override { stage_.reset(); }  // its windows go before the menu handler

    DialogScreen screen_;
    Tqo_MessageForm box_;  // made after the pictures are there
    ScopedGlobal<Tqo_MessageForm*> boxScope_{MessageForm(), &box_};
};

TEST_F(LoginBoxTest, RefusalShowsTheBoxAndItsButtonGivesTheRetryOnce) {
    ASSERT_NE(LoginForm(), nullptr);
    LoginForm()->Busy = true;
    LoginForm()->Password = "typed";
    stage_->DispatchServerMessage(1, std::string("\x00\x08", 2));
    EXPECT_EQ(box_.Text, "密码错误");
    EXPECT_EQ(screen_.handler_.ModalWindow, &box_);
    screen_.handler_.ProcessQueues();
    ASSERT_TRUE(box_.Visible);
    screen_.Frame();
    EXPECT_EQ(screen_.surface_.PixelAt(300, 200), kDialogBack);
    EXPECT_EQ(screen_.surface_.PixelAt(372, 306), kRed);
    EXPECT_TRUE(LoginForm()->Busy);  // the attempt waits for the player

    screen_.ClickAt(308 + 64 + 10, 208 + 98 + 5);
    clock_.AdvanceMs(251);
    screen_.Frame();
    EXPECT_FALSE(box_.Visible);
    EXPECT_FALSE(screen_.handler_.ModalFlag);
    EXPECT_FALSE(LoginForm()->Busy);
    EXPECT_TRUE(LoginForm()->Password.empty());

    // The retry ran once: later frames do not end a new attempt.
    LoginForm()->Busy = true;
    screen_.handler_.ProcessQueues();
    clock_.AdvanceMs(1000);
    screen_.Frame();
    EXPECT_TRUE(LoginForm()->Busy);
    EXPECT_EQ(box_.ShownCount, 1);
}

}  // namespace
}  // namespace qc::test
