// The login, secondary-password and new-character windows on a stage controller with a
// scripted socket, driven by their operations and by real key routing.
#include <gtest/gtest.h>

#include "core/main_window_link.h"
#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "text/gb_big5.h"
#include "app/qo_stagectrl.h"
#include "base/errors.h"
#include "engine/util/word_filter.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/socket.h"
#include "platform/vk.h"
#include "ui/key_routing.h"
#include "ui/mouse_routing.h"
#include "ui/ui_fixture.h"
#include "windows/qo_birthdaypops.h"
#include "windows/qo_messageform.h"
#include "support/bytes.h"
#include "support/test_client.h"
#include "support/scripted_input.h"

namespace qc::test {
namespace {

// The fixture builds a stage controller over scripted sockets, makes it the current session and
// moves it to the login stage; the fixtures derived from it call LeaveStage once more to reach the
// new-character stage. Tests then act on the window the stage made, through its operations or
// through keys and clicks sent to the input handler. Results are read from the window's fields,
// from the shared message box and from the queue of outgoing messages, whose first byte is the
// message code. Since that queue and the box last through a whole test, tests clear the queue or
// note the box's count before the step they measure.
class AccountFormsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        stage_ = std::make_unique<Tqo_StageCtrl>([this] {
            auto s = std::make_unique<platform::ScriptedClientSocket>();
            // Only the first socket made is remembered. The pointer does not own it, because
            // ownership goes to the caller of the factory, so socket_ must not be used once the
            // stage has gone.
            if (socket_ == nullptr) socket_ = s.get();
            return std::unique_ptr<platform::ClientSocket>(std::move(s));
        });
        CurrentSession() = stage_.get();
        stage_->ServerAddress = "127.0.0.1";
        stage_->ServerPort = 7000;
        stage_->LeaveStage();  // the login stage: builder, login and secondary-password windows
    }
    void TearDown() override {
        // The stage goes first, so its destructor, which also frees the windows' pop-ups, runs
        // while the base fixture is still set up.
        stage_.reset();
        UiTest::TearDown();
    }
    void Type(const ByteString& text) {
        // Text is sent byte by byte, so a double-byte character arrives as two key presses; the
        // cast keeps bytes from 0x80 up from turning negative where char is signed.
        for (char c : text) handler_.KeyPress(static_cast<uint8_t>(c));
    }
    void Press(uint16_t key) { handler_.KeyDown(key, 0); }
    // Reduces every queued message to its code, in sending order: a message starting with 0x58
    // gives 88. The cast to uint8_t keeps codes above 127 positive.
    std::vector<int> QueuedCodes() const {
        std::vector<int> codes;
        for (const auto& m : Commute()->NormalQueue) codes.push_back(static_cast<uint8_t>(m[0]));
        return codes;
    }

    TestClient client_;
    // A reference into client_, so client_ has to stay declared before it.
    Tqo_MessageForm& box_ = client_.Box();
    ScopedInput input_;
    platform::ScriptedClientSocket* socket_ = nullptr;
    std::unique_ptr<Tqo_StageCtrl> stage_;
};

// ---- login window ------------------------------------------------------------------

TEST_F(AccountFormsTest, LoginChecksBothFieldsLocally) {
    struct Case {
        const char* account;
        const char* password;
        const char* box;  // null: accepted
    };
    // The rows sit on both sides of the limits: an account of 3 characters is refused and one of 4
    // passes, a password of 4 is refused and one of 5 passes. The accepted row must stay last,
    // because LoginCount is never set back in the loop and the refused rows expect it to be 0.
    const Case cases[] = {
        {"", "secret1", "账号未填写"},
        {"abc", "secret1", "账号或密码太简单,请重新输入"},
        {"abcd", "", "密码未填写"},
        {"abcd", "1234", "账号或密码太简单,请重新输入"},
        {"abcd", "12345", nullptr},
    };
    for (const auto& c : cases) {
        LoginForm()->Retry();
        box_.Close();
        // The count is taken after closing the previous box, so a rise of exactly one means that
        // this submission opened a box, even when two rows expect the same text.
        const int shown = box_.ShownCount;
        LoginForm()->SetCredentials(c.account, c.password);
        LoginForm()->SubmitLogin();
        if (c.box != nullptr) {
            EXPECT_EQ(box_.ShownCount, shown + 1) << c.account;
            EXPECT_EQ(box_.Text, c.box);
            EXPECT_EQ(LoginForm()->LoginCount, 0);
            box_.Close();  // the box's callback ends the attempt
            EXPECT_FALSE(LoginForm()->Busy);
        } else {
            EXPECT_EQ(box_.ShownCount, shown);
            EXPECT_EQ(LoginForm()->LoginCount, 1);
            EXPECT_TRUE(LoginForm()->Busy);
        }
    }
}

TEST_F(AccountFormsTest, TypedLoginConnectsOnceThenLogsInAgainOnTheOpenLink) {
    LoginForm()->SetVisible(true);
    handler_.SetFocus(LoginForm()->AccountField);
    Type("Player01");
    Press(platform::VK_TAB);
    EXPECT_EQ(handler_.Focused, LoginForm()->PasswordField);
    Type("pw123");
    Press(platform::VK_RETURN);
    EXPECT_EQ(stage_->Account, "PLAYER01");  // upper-cased; the builder lower-cases it
    EXPECT_EQ(stage_->Password, "PW123");
    EXPECT_TRUE(socket_->IsActive());
    EXPECT_EQ(cursor_.CursorNumber, 11);

    Press(platform::VK_RETURN);  // busy: nothing
    EXPECT_EQ(LoginForm()->LoginCount, 1);

    // The scripted socket only reports the connection; the poll lets the communication object
    // notice it. The queue is emptied afterwards so that whatever connecting put there does not
    // count in the check of the second login.
    socket_->AcceptConnection();
    Commute()->PollSocket();
    Commute()->NormalQueue.clear();
    LoginForm()->Retry();  // a refusal's box was closed
    EXPECT_TRUE(LoginForm()->Password.empty());
    EXPECT_EQ(handler_.Focused, LoginForm()->AccountField);
    // Retry wiped the password but kept the account, so typing a new password alone is enough for
    // the second attempt to pass the local checks.
    handler_.SetFocus(LoginForm()->PasswordField);
    Type("pw456");
    Press(platform::VK_RETURN);
    EXPECT_EQ(LoginForm()->LoginCount, 2);
    EXPECT_EQ(QueuedCodes(), std::vector<int>{1});  // only the login again, no reconnect
}

TEST_F(AccountFormsTest, ResetRestoresTheLaunchAccountAfterAnUnknownAccount) {
    LaunchArgs().Account = "launcher";
    LoginForm()->SetCredentials("typo", "secret");
    // The refusal reason decides what a reset does with the account: after 8 the typed one stays,
    // after 2 the one from the launch arguments replaces it. The password is emptied by the first
    // reset already.
    LoginForm()->LastRefusalReason = 8;
    LoginForm()->ResetFields();
    EXPECT_EQ(LoginForm()->Account, "typo");
    EXPECT_TRUE(LoginForm()->Password.empty());
    LoginForm()->LastRefusalReason = 2;
    LoginForm()->ResetFields();
    EXPECT_EQ(LoginForm()->Account, "launcher");
}

TEST_F(AccountFormsTest, HidingTheLoginWindowWipesThePassword) {
    LoginForm()->SetCredentials("player", "secret");
    LoginForm()->SetVisible(false);
    EXPECT_TRUE(LoginForm()->Password.empty());
    EXPECT_EQ(LoginForm()->Account, "player");
}

TEST(LaunchArgumentsTest, ReadsTheFourOptions) {
    const char* argv[] = {"qclient", "-account", "abc", "-x", "-gwsip", "10.0.0.1", "-gwsport", "99999", "-password", "pw"};
    LaunchArguments a;
    // The count of 10 covers the program name and the nine arguments, and must follow the array.
    // The unknown "-x" takes no value with it, so the option right after it is still read.
    a.Parse(10, argv);
    EXPECT_EQ(a.Account, "abc");
    EXPECT_EQ(a.GatewayAddress, "10.0.0.1");
    EXPECT_EQ(a.GatewayPort, 0);  // out of range: ignored
    EXPECT_EQ(a.Password, "pw");
}

// ---- secondary password window --------------------------------------------------------

TEST_F(AccountFormsTest, SecondaryPasswordChecksStopAtTheFirstFailure) {
    struct Case {
        std::array<const char*, 4> p;
        const char* picture;  // null: sent
    };
    // The fields are two pairs, each a password and its repetition. In row two the first pair
    // differs only in case, which counts as equal, so the second pair is the one that fails. Rows
    // three to five have matching pairs and break the rules on content instead: five characters
    // are too few, and a space is not allowed.
    const Case cases[] = {
        {{"abcdef", "abcdeg", "x", "y"}, "pserr"},
        {{"abcdef", "ABCDEF", "x", "y"}, "dpserr"},
        {{"abcde", "abcde", "secret", "secret"}, "psscope"},
        {{"abc def", "abc def", "secret", "secret"}, "psscope"},
        {{"abcdef", "abcdef", "sec", "sec"}, "dpsscope"},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < 4; ++i) DarkCodeForm()->Fields[i]->SetText(c.p[i]);
        // The flag would still be set from the previous row, so without this reset a row that
        // wrongly passed would look like a failure that was shown.
        DarkCodeForm()->ErrorShown = false;
        DarkCodeForm()->ErrorPicture = -7;
        DarkCodeForm()->Submit();
        EXPECT_TRUE(DarkCodeForm()->ErrorShown) << c.picture;
        EXPECT_FALSE(DarkCodeForm()->Sent);
        EXPECT_EQ(DarkCodeForm()->Fields[0]->Text, c.p[0]);  // the typed texts stay
    }
    // IsValidPassword judges the characters and not the minimum length: the three bytes of the
    // next check pass here, while Submit refuses "abcde" as too short. Only the empty text is
    // refused for its length.
    EXPECT_TRUE(Tqo_DarkCodeForm::IsValidPassword("\xb0\xa1\xb0\xa1\xb0\xa1"));
    EXPECT_TRUE(Tqo_DarkCodeForm::IsValidPassword("ab\xb0"));  // ends inside a character
    EXPECT_FALSE(Tqo_DarkCodeForm::IsValidPassword(""));
    EXPECT_FALSE(Tqo_DarkCodeForm::IsValidPassword("ab\tc"));
}

TEST_F(AccountFormsTest, SecondaryPasswordsAreStoredSentOnceAndWipedOnHide) {
    Commute()->NormalQueue.clear();
    DarkCodeForm()->FocusFirstPassword();
    EXPECT_TRUE(DarkCodeForm()->Visible);
    EXPECT_EQ(handler_.Focused, DarkCodeForm()->Fields[0]);
    // Return moves from field to field and submits on the last one. Each repetition is typed in
    // another case to show that the comparison ignores it; the stage keeps the upper-case form and
    // the message carries the lower-case one.
    for (const char* t : {"Login1", "login1", "Second2", "second2"}) {
        Type(t);
        Press(platform::VK_RETURN);
    }
    EXPECT_TRUE(DarkCodeForm()->Sent);
    EXPECT_EQ(stage_->NewLoginPassword, "LOGIN1");
    EXPECT_EQ(stage_->NewSecondPassword, "SECOND2");
    ASSERT_EQ(Commute()->NormalQueue.size(), 1u);
    // Code 0x58, then each password after its 16-bit length, low byte first: 1 + 2 + 6 + 2 + 7 =
    // 18 bytes. The size must be given, because the string would otherwise end at the first zero
    // byte.
    EXPECT_EQ(Commute()->NormalQueue[0], std::string("\x58\x06\x00login1\x07\x00second2", 18));
    DarkCodeForm()->Submit();  // sent: ignored
    EXPECT_EQ(Commute()->NormalQueue.size(), 1u);
    DarkCodeForm()->SetVisible(false);
    for (auto* f : DarkCodeForm()->Fields) EXPECT_TRUE(f->Text.empty());
}

TEST_F(AccountFormsTest, ErrorPictureHidesTheFieldsForTwoSeconds) {
    DarkCodeForm()->SetVisible(true);
    Tqo_PasswdEditor* field = DarkCodeForm()->Fields[0];
    const TPoint p = field->ScreenPos();
    // Moves the mouse again on every call, so the answer reflects the window's state at that
    // moment and not an earlier hover.
    auto hoveredAtField = [&] {
        MoveTo(p.X + 2, p.Y + 2);
        return handler_.Hovered == field;
    };
    // The fixture surface is small; the hover test does not depend on drawing.
    ASSERT_TRUE(hoveredAtField());
    DarkCodeForm()->Fields[0]->SetText("a");
    // One field holds "a" and its repetition is empty, so the submission fails on the first pair
    // and puts up the error picture.
    DarkCodeForm()->Submit();
    ASSERT_TRUE(DarkCodeForm()->ErrorShown);
    EXPECT_FALSE(hoveredAtField());
    clock_.AdvanceMs(2001);
    EXPECT_TRUE(hoveredAtField());
    EXPECT_FALSE(DarkCodeForm()->ErrorShown);
}

// ---- new character window ---------------------------------------------------------------

class NewRoleTest : public AccountFormsTest {
protected:
    void SetUp() override {
        AccountFormsTest::SetUp();
        // The values must be in place before the stage changes, because the window takes them as
        // its base values when it is made.
        stage_->StartAttributes = {5, 5, 5, 5, 5, 5, 29};
        stage_->LeaveStage();  // stage 2
        ASSERT_NE(NewRoleForm(), nullptr);
        form_ = NewRoleForm();
    }
    bool RaiseEnabled(int i) const { return form_->AttributeButtons[static_cast<size_t>(i)]->Enabled; }
    // The fourteen buttons lie in one array, the raise buttons at 0 to 6 and the lower buttons at
    // 7 to 13; attribute 2 is lowered by button 9.
    bool LowerEnabled(int i) const { return form_->AttributeButtons[static_cast<size_t>(i) + 7]->Enabled; }
    Tqo_NewRoleForm* form_ = nullptr;
};

TEST_F(NewRoleTest, NewStartAttributesFromTheServerReachTheOpenWindowOnly) {
    // Sub-code 3 of the recall message hands the values to the stage controller through
    // the session the subsystems see: kept and shown while the window is open.
    stage_->DispatchServerMessage(90, B({3, 7, 6, 5, 5, 5, 5, 29}));
    EXPECT_EQ(stage_->StartAttributes, (std::array<uint8_t, 7>{7, 6, 5, 5, 5, 5, 29}));
    EXPECT_EQ(form_->ValueTexts[0], "7");
    EXPECT_EQ(form_->ValueTexts[6], "29");
    {
        // For this block the window pointer is null, as if no window were open, and it comes back
        // at the closing brace. The message of ones must then change neither the stage's values
        // nor the window's texts.
        ScopedGlobal<Tqo_NewRoleForm*> closed(NewRoleForm(), nullptr);
        stage_->DispatchServerMessage(90, B({3, 1, 1, 1, 1, 1, 1, 1}));
    }
    EXPECT_EQ(stage_->StartAttributes, (std::array<uint8_t, 7>{7, 6, 5, 5, 5, 5, 29}));
    EXPECT_EQ(form_->ValueTexts[0], "7");
}

TEST_F(NewRoleTest, PointPoolDependsOnTheFlags) {
    struct Case {
        uint8_t a, b, c, d;
        int32_t pool;
    };
    // The flags do not simply add up: C lifts the pool from 12 to 32 beside A, yet B with C gives
    // only 12.
    for (const Case& k : {Case{0, 0, 0, 0, 5}, Case{1, 0, 0, 0, 12}, Case{1, 0, 1, 0, 32}, Case{0, 1, 1, 0, 12},
                          Case{0, 0, 0, 1, 15}}) {
        MainWindowLink().PointPoolA = k.a, MainWindowLink().PointPoolB = k.b;
        MainWindowLink().PointPoolC = k.c, MainWindowLink().PointPoolD = k.d;
        // The pool is worked out here from the flags, so they have to be set before the call.
        form_->ResetAttributes(stage_->StartAttributes);
        EXPECT_EQ(form_->FreePoints, k.pool);
    }
}

TEST_F(NewRoleTest, RaisingAndLoweringFollowThePoolAndTheLimits) {
    EXPECT_FALSE(LowerEnabled(0));
    form_->RaiseAttribute(6);  // 29 -> 30: its raise button goes off
    EXPECT_FALSE(RaiseEnabled(6));
    EXPECT_TRUE(LowerEnabled(6));
    // The pool starts at 5: one point went to attribute 6 and these four go to attribute 0, which
    // rises from 5 to 9 and leaves nothing. An empty pool turns off every raise button, whatever
    // the attribute's value.
    for (int i = 0; i < 4; ++i) form_->RaiseAttribute(0);
    EXPECT_EQ(form_->FreePoints, 0);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(RaiseEnabled(i)) << i;
    EXPECT_EQ(form_->ValueTexts[0], "9");
    // Lowering gives the point back to the pool, which turns the raise buttons on again except
    // where the attribute is at its limit.
    form_->LowerAttribute(0);
    EXPECT_EQ(form_->FreePointsText, "1");
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(RaiseEnabled(i)) << i;
    EXPECT_FALSE(RaiseEnabled(6));  // still at 30
    EXPECT_FALSE(LowerEnabled(1));  // at its base value
}

TEST_F(NewRoleTest, BodyStepsSkipTheUnusedCodesAndSexesKeepTheirChoice) {
    for (int i = 0; i < 3; ++i) form_->NextBody();
    EXPECT_EQ(form_->Body, 4);
    form_->NextBody();
    EXPECT_EQ(form_->Body, 6);
    // Code 5 is skipped in both directions, so stepping back from 6 lands on 4.
    form_->PrevBody();
    EXPECT_EQ(form_->Body, 4);
    // In whole numbers 52 * 4 / 7 is 29, so the slider stands at 528. Dragging it onto a skipped
    // code must not select that code.
    form_->BodySlider->Left = 499 + 52 * 4 / 7;  // the slider onto code 5
    form_->BodySliderMoved();
    EXPECT_EQ(form_->Body, 4);
    form_->NextFace();
    // Each sex has its own face and body. The first switch starts the female pair at 128, and
    // later switches bring back what was last chosen: face 2 and body 4 for the male, face 129 for
    // the female.
    form_->ChooseFemale();
    EXPECT_EQ(form_->Face, 128);
    EXPECT_EQ(form_->Body, 128);
    EXPECT_FALSE(form_->PrevFaceButton->Enabled);
    form_->NextFace();
    form_->ChooseMale();
    EXPECT_EQ(form_->Face, 2);
    EXPECT_EQ(form_->Body, 4);
    form_->ChooseFemale();
    EXPECT_EQ(form_->Face, 129);
    form_->NextBody();
    form_->NextBody();
    form_->NextBody();
    EXPECT_EQ(form_->Body, 132);  // 131 is skipped
    // The female codes spread over six steps and not seven: 132 is 4 above the first code, and 52
    // * 4 / 6 is 34, which gives 533.
    EXPECT_EQ(form_->BodySlider->Left, 499 + 52 * 4 / 6);
}

TEST_F(NewRoleTest, NameRules) {
    EXPECT_TRUE(Tqo_NewRoleForm::IsValidName("hero"));
    EXPECT_TRUE(Tqo_NewRoleForm::IsValidName("\xb0\xa1"));
    EXPECT_FALSE(Tqo_NewRoleForm::IsValidName("he(ro"));
    EXPECT_FALSE(Tqo_NewRoleForm::IsValidName("a b"));
    EXPECT_FALSE(Tqo_NewRoleForm::IsValidName("\xa1\xa1"));  // full-width space
    EXPECT_FALSE(Tqo_NewRoleForm::IsValidName("ab\xb0"));    // a lone lead byte at the end
    EXPECT_FALSE(Tqo_NewRoleForm::IsValidName("\x81\x40"));  // no Big5 pair

    // All points are spent, so that only the name and nickname checks can refuse the submissions
    // that follow.
    form_->Attributes = {10, 5, 5, 5, 5, 5, 29};
    form_->FreePoints = 0;
    // Returns true when the submission opened no box. Busy is cleared first because an accepted
    // submission leaves it set, and a busy window ignores the next one without a box, which would
    // pass for acceptance.
    auto submit = [&](const char* name, const char* nick) {
        form_->NameField->SetText(name);
        form_->NicknameField->SetText(nick);
        form_->Busy = false;
        box_.Close();
        const int shown = box_.ShownCount;
        form_->SubmitNewRole();
        return box_.ShownCount == shown;
    };
    EXPECT_FALSE(submit(" 系统 ", "nick"));
    EXPECT_EQ(box_.Text, "请输入正确玩家姓名及外号");
    // A character of the forbidden-name table is refused though it is a Big5 character.
    ASSERT_TRUE(IsBig5Char("\xa3\xbb"));
    EXPECT_FALSE(submit("he\xa3\xbb", "nick"));
    EXPECT_EQ(box_.Text, "请输入正确玩家姓名及外号");
    EXPECT_TRUE(submit("hero", "(nick)"));  // the nickname only has to be printable
    EXPECT_FALSE(submit("hero", ""));
    // The word filter exists only for this one check, which shows that a listed word is found
    // inside a longer nickname. It is a global, so it is removed again before the next submission.
    DirtyWord() = std::make_unique<DGL_DirtyWord>();
    DirtyWord()->AddWord("bad");
    EXPECT_FALSE(submit("hero", "badnick"));
    DirtyWord().reset();
    form_->FreePoints = 1;
    EXPECT_FALSE(submit("hero", "nick"));
    EXPECT_EQ(box_.Text, "创建角色前,需要把属性点全部分配！");
}

TEST_F(NewRoleTest, CreationSendsTheNameAndTheRecordHasItsLayout) {
    form_->Attributes = {10, 5, 5, 5, 5, 5, 29};
    form_->FreePoints = 0;
    form_->NameField->SetText("hero");
    form_->NicknameField->SetText("nickna");
    Commute()->NormalQueue.clear();
    form_->SubmitNewRole();
    EXPECT_TRUE(form_->Busy);
    EXPECT_TRUE(handler_.ModalFlag);
    ASSERT_EQ(Commute()->NormalQueue.size(), 1u);
    // The name follows the two leading bytes without a length. In such a literal a name starting
    // with a to f or a digit would be read as part of the hex escape before it.
    EXPECT_EQ(Commute()->NormalQueue[0], std::string("\x20\x01hero", 6));
    form_->SubmitNewRole();  // busy
    EXPECT_EQ(Commute()->NormalQueue.size(), 1u);
    const ByteString record = form_->BuildRoleRecord();
    EXPECT_EQ(record.size(), 25u);
    EXPECT_EQ(record.substr(0, 2), std::string("\x19\x05", 2));
    // Attributes are wider than the single byte each gets in the record, so 256 must raise an
    // error and not wrap round to 0.
    form_->Attributes[0] = 256;
    EXPECT_THROW(form_->BuildRoleRecord(), RangeError);
}

TEST_F(NewRoleTest, IntroMapPicksTheStartingPlace) {
    EXPECT_TRUE(form_->Intro);
    EXPECT_EQ(Tqo_NewRoleForm::PlaceAt(120, 522), 1);
    EXPECT_EQ(Tqo_NewRoleForm::PlaceAt(120, 552), -1);  // distance 30 is not inside
    form_->MouseDown(0, 400, 300);
    EXPECT_FALSE(form_->Intro);
    EXPECT_EQ(form_->StartMap, 1305);
    // The first click closed the intro map, and a place is picked only while it is open, so it is
    // put back for the second click.
    form_->Intro = true;
    form_->MouseDown(0, 742, 100);
    EXPECT_EQ(form_->StartMap, 2802);
}

// The new-character stage with pictures for the birthday buttons, so that the mouse finds
// them as it finds them in the game.
class BirthdayTest : public AccountFormsTest {
protected:
    void SetUp() override {
        AccountFormsTest::SetUp();
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg",
                                 {{"new010", SolidPicture(36, 20, kGreen)},
                                  {"new011", SolidPicture(40, 220, kGrey)},
                                  {"new012", SolidPicture(130, 150, kGrey)}}));
        // The archive has to be written before it is opened here, and the picture store installed
        // before the stage changes, so that the windows made next find their pictures.
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        stage_->LeaveStage();  // stage 2
        ASSERT_NE(NewRoleForm(), nullptr);
        form_ = NewRoleForm();
    }
    // Reads the date out of the finished record and not from the pop-ups, so the tests cover the
    // whole way from the choice to the message.
    ByteString Birthday() const {
        const ByteString r = form_->BuildRoleRecord();
        return r.substr(r.size() - 2);  // the record ends with month and day
    }
    void ClickButton(Tqo_Button* b) {
        // Button positions are relative to the window, so its origin is added; the 4 pixels put
        // the click inside the picture and not on its edge.
        const TPoint o = form_->GetClientOrigin();
        ClickAt(o.X + b->Left + 4, o.Y + b->Top + 4);
        handler_.ProcessQueues();
    }
    Tqo_NewRoleForm* form_ = nullptr;
};

TEST_F(BirthdayTest, TheButtonsOpenTheStagePopupsWhoseChoiceTheRecordCarries) {
    // The stage made and registered both pop-ups; a new pair reports month 1 and day 1.
    ASSERT_NE(MonthPop(), nullptr);
    ASSERT_NE(DatePop(), nullptr);
    EXPECT_EQ(Birthday(), std::string("\x01\x01", 2));
    form_->MouseDown(0, 400, 300);  // the starting place: the character page shows
    ASSERT_FALSE(form_->Intro);
    const auto openThenPick = [&](Tqo_Button* b, Tqo_GrBasic* pop, int32_t x, int32_t y) {
        ClickButton(b);
        EXPECT_TRUE(pop->Visible);
        EXPECT_EQ(handler_.Popup, pop);
        ClickAt(x, y);  // the pop-up opens at its own place
        handler_.ProcessQueues();
        EXPECT_FALSE(pop->Visible);
    };
    // Months stand in rows 18 pixels high below a border of 4, so four rows down is the fifth
    // entry.
    openThenPick(form_->MonthButton, MonthPop(), 194 + 12 + 4, 187 + 4 + 18 * 4 + 4);       // 5
    // Days stand in cells 20 pixels apart: column 4 and row 5, both counted from 0, hold day 30.
    openThenPick(form_->DayButton, DatePop(), 313 + 15 + 20 * 4 + 4, 187 + 17 + 20 * 5 + 4);  // 30
    EXPECT_EQ(MonthPop()->Tag, 5);
    EXPECT_EQ(DatePop()->Tag, 30);
    // A click between two days leaves the day as it was.
    ClickButton(form_->DayButton);
    // The click falls 19 pixels into a 20-pixel step, past the day's own cell and short of the
    // next one.
    ClickAt(313 + 15 + 16 + 3, 187 + 17 + 4);
    EXPECT_EQ(DatePop()->Tag, 30);
    EXPECT_EQ(Birthday(), std::string("\x05\x1e", 2));
    // The stage controller frees both with the window.
    stage_.reset();
    // The globals must be null again once the stage is gone; form_ is not cleared with them and
    // may not be used from here on.
    EXPECT_EQ(MonthPop(), nullptr);
    EXPECT_EQ(DatePop(), nullptr);
}

TEST_F(NewRoleTest, RerollIsAskedOnceUntilNewValuesArrive) {
    Commute()->NormalQueue.clear();
    form_->RequestReroll();
    form_->RequestReroll();
    ASSERT_EQ(Commute()->NormalQueue.size(), 1u);
    EXPECT_EQ(Commute()->NormalQueue[0], std::string("\x76\x03", 2));
    // Stands for the arrival of new values: resetting the attributes is what allows the next
    // request, so the third call sends again.
    form_->ResetAttributes(stage_->StartAttributes);
    form_->RequestReroll();
    EXPECT_EQ(Commute()->NormalQueue.size(), 2u);
}

TEST_F(UiTest, AddButtonShowsThePressedFrameForOnePaintAndIgnoresPressesWhenDisabled) {
    Tqo_AddButton b(nullptr);
    int clicks = 0;
    b.OnClickTag = [&](int32_t) { ++clicks; };
    b.SetEnabledLook(true);
    // The pressed state outlives the first paint and falls back to 0 in the second, so a short
    // click is still drawn once.
    b.MouseDown(0, 0, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.State, 1);
    b.Paint();
    EXPECT_EQ(b.State, 1);
    b.Paint();
    EXPECT_EQ(b.State, 0);
    // State 2 is the disabled look; a press in it neither calls the click handler nor changes the
    // count.
    b.SetEnabledLook(false);
    EXPECT_EQ(b.State, 2);
    b.MouseDown(0, 0, 0);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace qc::test
