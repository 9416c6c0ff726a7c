// The option windows: the channel settings go out as 26 bytes with channel 9 as stored,
// the client options report their twelve pairs in order (identifier 14 inverted), the
// display mode changes only for the next start, item 30 reads inverted, the force share
// goes out only when it changed, and the reconnect password is stored scrambled as soon
// as the prompt confirms it (an empty one too), with the warning shown.
#include <gtest/gtest.h>

#include <vector>

#include "core/client_context.h"
#include "core/game_set.h"
#include "core/main_window_link.h"
#include "core/stage_session.h"
#include "dialog_screen.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "windows/mav_form.h"
#include "windows/qo_messageform.h"
#include "windows/qo_optionforms.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

struct PasswordSession final : StageSession {
    std::vector<ByteString> passwords;
    int drops = 0;
    void SetReconnectPassword(const ByteString& scrambled) override { passwords.push_back(scrambled); }
    void DropReconnectPassword() override { ++drops; }
};

class OptionFormsTest : public ::testing::Test {
protected:
    OptionFormsTest() {
        context.messageLog.Set(&log);
        for (int n = 1; n <= 13; ++n) settings.Options[static_cast<size_t>(Tqo_GameSet::kChannelPosition[n - 1])] = 1;
    }
    ByteString Sent() {
        const std::vector<ByteString> out = sent.Drain();
        return out.size() == 1 ? out[0] : ByteString(out.empty() ? "<none>" : "<several>");
    }
    // Clicks an item at its hit rectangle's middle (relative to the window).
    static void ClickItem(Tqo_Form& w, int32_t item, int32_t top) {
        const int32_t c = (item - 1) % 2, r = (item - 1) / 2;
        MenuHandler()->MouseX = w.Left + 68 + 110 * c;
        MenuHandler()->MouseY = w.Top + top + 8 + 20 * r;
        w.MouseDown(0, MenuHandler()->MouseX, MenuHandler()->MouseY);
    }

    DialogScreen screen;
    ClientContext context;
    ScopedContext scope{context};
    NoteRecorder log;
    SentCapture sent;
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    ScopedGlobal<TMainWindowLink> linkScope{MainWindowLink(), TMainWindowLink{}};
};

TEST_F(OptionFormsTest, ChannelSettingsGoOutWithChannelNineAsStored) {
    for (const uint8_t nine : {uint8_t{1}, uint8_t{0}}) {
        settings.Options[static_cast<size_t>(Tqo_GameSet::kChannelPosition[8])] = nine;
        Tqo_ChannelForm form;
        form.ShowSettings();
        form.Apply();
        ByteString expected("\x2A", 1);
        for (int n = 1; n <= 13; ++n) expected += ByteString{static_cast<char>(n), static_cast<char>(n == 9 ? nine : 1)};
        EXPECT_EQ(Sent(), expected);
        EXPECT_EQ(settings.Options[9], nine);  // the login's report copy follows
    }
}

TEST_F(OptionFormsTest, ChannelItemsSkipChannelNine) {
    Tqo_ChannelForm form;
    form.LoadSwitches();
    ClickItem(form, 9, 25);
    EXPECT_EQ(form.Switches[10], 0);
    EXPECT_EQ(form.Switches[9], 1);
    for (int32_t item = 1; item <= Tqo_ChannelForm::kItems; ++item) ClickItem(form, item, 25);
    EXPECT_EQ(form.Switches[9], 1);  // no click reaches it
    EXPECT_EQ(form.Switches[10], 1);
    EXPECT_EQ(form.Switches[1], 0);
    // A click between the items changes nothing.
    const auto before = form.Switches;
    MenuHandler()->MouseX = form.Left + 118;
    MenuHandler()->MouseY = form.Top + 30;
    form.MouseDown(0, 0, 0);
    EXPECT_EQ(form.Switches, before);
}

TEST_F(OptionFormsTest, OptionReportPairsInOrderWithIdentifierFourteenInverted) {
    Tqo_SpecialForm form;
    form.LoadOptions();
    for (const uint8_t npc : {uint8_t{1}, uint8_t{0}}) {
        form.Items.fill(1);
        form.Items[22] = npc;
        form.Items[21] = 0;
        form.Apply();
        const ByteString pairs = ByteString("\x07\x01\x06\x01\x03\x01\x04\x01\x08\x01\x0A\x01\x0B\x01\x0C\x01\x0D\x01\x0E", 19) +
                                 ByteString(1, static_cast<char>(npc ? 2 : 1)) + ByteString("\x0F\x01\x10\x01", 4);
        EXPECT_EQ(Sent(), ByteString("\x24", 1) + pairs);
        EXPECT_EQ(settings.Options[81], npc);
    }
    // The items land on their option bytes: 24-26 on 84-86, 27 on 83, 28-32 on 87-91.
    form.Items.fill(0);
    form.Items[24] = form.Items[27] = form.Items[32] = 1;
    form.StoreOptions();
    EXPECT_EQ(settings.Options[84], 1);
    EXPECT_EQ(settings.Options[83], 1);
    EXPECT_EQ(settings.Options[91], 1);
    EXPECT_EQ(settings.Options[85], 0);
}

TEST_F(OptionFormsTest, DisplayModeChangesOnlyForTheNextStart) {
    Tqo_MessageForm box;
    ScopedGlobal<Tqo_MessageForm*> boxScope{MessageForm(), &box};
    MainWindowLink().FullScreenNextStart = false;
    Tqo_SpecialForm form;
    form.LoadOptions();
    EXPECT_EQ(form.DisplayModeLabel, "视窗模式");
    form.Apply();
    EXPECT_EQ(box.ShownCount, 0);
    EXPECT_EQ(MainWindowLink().FullScreenNextStart, false);

    ClickItem(form, Tqo_SpecialForm::kDisplayModeItem, 25);
    EXPECT_EQ(form.DisplayModeLabel, "全萤幕模式");
    form.Apply();
    EXPECT_EQ(box.ShownCount, 1);
    EXPECT_EQ(box.Text, "您的显示模式将会在下次执行时变更");
    EXPECT_EQ(MainWindowLink().FullScreenNextStart, true);
}

TEST_F(OptionFormsTest, CentringByteSetShowsItsOffLabelInRed) {
    Tqo_SpecialForm form;
    const platform::Rect item30{form.Left + 160, form.Top + 305, form.Left + 288, form.Top + 323};
    for (const uint8_t set : {uint8_t{1}, uint8_t{0}}) {
        settings.Options[89] = set;
        form.LoadOptions();
        EXPECT_EQ(form.ShownOn(30), set == 0);
        screen.surface_.Fill(kSurfaceBg);
        form.Paint();
        // The tiny font inks 中 of "人物置中": red while off, near-black while on.
        EXPECT_EQ(screen.CountColour(item30, 0xF800) > 0, set == 1);
        EXPECT_EQ(screen.CountColour(item30, 0x0841) > 0, set == 0);
    }
}

TEST_F(OptionFormsTest, ForceShareGoesOutOnlyWhenChanged) {
    Tqo_InpowerForm form;
    form.LoadShare();
    ClickItem(form, 3, 45);
    EXPECT_EQ(form.SelectedShare, 30);
    form.Apply();
    EXPECT_EQ(Sent(), ByteString("\x53\x1E", 2));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"设定内力为三成功力"});
    EXPECT_EQ(role.InnerPowerShare, 30);

    form.LoadShare();
    form.Apply();  // unchanged: nothing sent, nothing said
    EXPECT_EQ(Sent(), "<none>");
    EXPECT_EQ(log.notes.size(), 1u);
}

TEST_F(OptionFormsTest, ReconnectPasswordIsStoredScrambledAtOnceAndCancelKeepsIt) {
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptScope{TextInputForm(), &prompt};
    TMav_Form list;
    ScopedGlobal<TMav_Form*> listScope{Mav_Form(), &list};
    PasswordSession session;
    ScopedGlobal<StageSession*> sessionScope{CurrentSession(), &session};
    Tqo_SpecialForm form;
    form.ShowOptions();

    // Switching auto-reconnect on asks with the password editor.
    ClickItem(form, Tqo_SpecialForm::kAutoReconnectItem, 25);
    EXPECT_TRUE(prompt.PasswordEditor->Visible);
    EXPECT_FALSE(prompt.TextEditor->Visible);
    // An empty password is stored as it is; the switch stays on and the warning shows.
    prompt.Ok();
    EXPECT_EQ(session.passwords, std::vector<ByteString>{ByteString()});
    EXPECT_EQ(form.Items[21], 1);
    EXPECT_TRUE(list.ListShown());
    EXPECT_TRUE(prompt.TextEditor->Visible);
    EXPECT_FALSE(prompt.PasswordEditor->Visible);

    // Typed into the prompt and confirmed: upper-cased, at most 16 bytes, scrambled, at
    // once; Cancel takes nothing back.
    ClickItem(form, Tqo_SpecialForm::kAutoReconnectItem, 25);
    ClickItem(form, Tqo_SpecialForm::kAutoReconnectItem, 25);
    prompt.PasswordEditor->SetText("secret-pass-word-123");
    prompt.Ok();
    ASSERT_EQ(session.passwords.size(), 2u);
    EXPECT_EQ(session.passwords[1], ScrambleReconnectPassword("SECRET-PASS-WORD"));
    EXPECT_NE(session.passwords[1], "SECRET-PASS-WORD");
    form.Cancel();
    EXPECT_EQ(session.passwords.size(), 2u);
    EXPECT_EQ(session.drops, 0);

    // A cancelled prompt switches the option off and stores nothing.
    form.ShowOptions();
    ClickItem(form, Tqo_SpecialForm::kAutoReconnectItem, 25);
    EXPECT_EQ(form.Items[Tqo_SpecialForm::kAutoReconnectItem], 1);
    prompt.PasswordEditor->SetText("typed");
    prompt.Cancel();
    EXPECT_EQ(form.Items[Tqo_SpecialForm::kAutoReconnectItem], 0);
    EXPECT_EQ(session.passwords.size(), 2u);

    // Confirmed with the switch on, the session keeps its password; off, it drops it.
    ClickItem(form, Tqo_SpecialForm::kAutoReconnectItem, 25);
    prompt.PasswordEditor->SetText("abc");
    prompt.Ok();
    form.Apply();
    EXPECT_EQ(settings.Options[80], 1);
    EXPECT_EQ(session.drops, 0);
    form.ShowOptions();
    ClickItem(form, Tqo_SpecialForm::kAutoReconnectItem, 25);
    EXPECT_EQ(form.Items[Tqo_SpecialForm::kAutoReconnectItem], 0);
    form.Apply();
    EXPECT_EQ(session.drops, 1);
    EXPECT_EQ(settings.Options[80], 0);
}

}  // namespace
}  // namespace qc::test
