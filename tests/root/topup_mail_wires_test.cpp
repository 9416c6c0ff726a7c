// Windows and controls of the framework as the running client reaches them: the client
// built through the real composition root with its user-interface core, the windows opened
// by the command panel, the mail bird's operation, the game stage or a tool, and worked with
// presses, drags and keys through the menu handler, one drawn frame at a time as the main
// loop draws them.
// The top-up method window offers only the pages the server enabled; the card window checks
// its two fields and sends the card once; the phone page asks for a refresh at most every
// five seconds. The compose window's body memo wraps typed text into lines of its width and
// moves the window's thumb when the caret scrolls it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/money_buttons.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/economy/rud_mail_forms.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/rud_compos.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "platform/vk.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/menu_picture_root.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "support/window_wires_test.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/b_widgets.h"
#include "ui/qo_editor.h"
#include "ui/qo_label.h"
#include "ui/qo_scroll.h"
#include "ui/rud_memo.h"
#include "ui/text_input.h"
#include "ui/ui_core.h"
#include "windows/command_gates.h"
#include "windows/game_routing_hooks.h"
#include "windows/helper_form.h"
#include "windows/helper_pages.h"
#include "windows/qo_messageform.h"
#include "windows/qo_monthcardform.h"
#include "windows/topup_forms.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc::test {
namespace {

constexpr int32_t kOwnId = 5000;

// The built client with its user-interface core made as the main window makes it, a clock
// the test moves, the pictures of the buttons pressed here, the own character with its
// avatar, and the notes and sent messages caught.
class FrameworkWindowWires : public WindowWiresTest {
protected:
    FrameworkWindowWires() {
        clock_.SetMs(100000);
        SetElapsedStart();
        root_.Load({{"dianka", OpaqueButtonFrames(48, 20)},
                    {"an_zhifubao", OpaqueButtonFrames(65, 20)},
                    {"an_weixin", OpaqueButtonFrames(48, 20)},
                    {"yes001", OpaqueButtonFrames(48, 20)},
                    {"yes002", OpaqueButtonFrames(48, 20)},
                    {"cls002", OpaqueButtonFrames(16, 16)},
                    {"shuaxin", OpaqueButtonFrames(48, 20)},
                    {"Btn211", OpaqueButtonFrames(44, 44)},
                    {"Btn212", OpaqueButtonFrames(44, 44)},
                    {"ivt005", OpaqueButtonFrames(17, 20)}});
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().messageLog.Set(&notes_);
        men_.GetMan(men_.AddMan(kOwnId));
        men_.OwnAvatarId = kOwnId;
        role_.CharacterId = kOwnId;
    }
    ~FrameworkWindowWires() override {
        client_.Context().messageLog.Set(nullptr);
        FreeTopUpWindows();
        for (MailPurpose p : {MailPurpose::Ordinary})
            if (MailComposeForm(p) != nullptr) MenuHandler()->CloseAndFreeLater(MailComposeForm(p));
        MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Type(const std::string& text) {
        for (char ch : text) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
        Frame();
    }
    void Key(uint16_t key) {
        MenuHandler()->KeyDown(key, 0);
        Frame();
    }
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }
    std::vector<ByteString> Sent() { return sent_.Drain(); }
    // The message box the framework shows, with its text, when it is up.
    ByteString BoxText() const {
        Tqo_MessageForm* box = MessageForm();
        return box != nullptr && box->Visible ? box->Text : ByteString();
    }

    MenuPictureRoot root_;
    TestClient client_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
};

// The top-up command (8007) on a server outside group 4 opens the method window, modal.
// With only the WeChat page enabled (feature word 4), the Alipay button adds its note and
// the WeChat button opens the phone page in WeChat mode; its first refresh goes out at
// once, a second within five seconds adds the note, one after them goes out again. The
// close button frees the page at the end of the tick.
TEST_F(FrameworkWindowWires, TheTopUpCommandOffersTheEnabledPagesAndThrottlesTheirRefresh) {
    role_.PaymentPageSwitch = 4;
    clock_.AdvanceMs(1001);
    ExecuteCommand(client_.Context(), 8007);
    Frame();
    ASSERT_NE(SelectRechargeForm(), nullptr);
    Tqo_SelectRechargeForm& method = *SelectRechargeForm();
    EXPECT_TRUE(method.Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, &method);

    Press(*method.AlipayButton);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"支付宝充值功能暂时未开放"});
    EXPECT_EQ(PhoneRechargeForm(), nullptr);
    EXPECT_FALSE(method.Visible);  // the pressed button hides its window

    ExecuteCommand(client_.Context(), 8007);
    Frame();
    ASSERT_TRUE(method.Visible);
    Press(*method.WeChatButton);
    ASSERT_NE(PhoneRechargeForm(), nullptr);
    Tqo_PhoneRechargeForm* phone = PhoneRechargeForm();
    EXPECT_EQ(phone->Mode, 4);
    EXPECT_TRUE(phone->Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, phone);
    EXPECT_TRUE(Notes().empty());

    Press(*phone->RefreshButton);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({193, 5})});
    Press(*phone->RefreshButton);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"还未到刷新时间"});
    EXPECT_TRUE(Sent().empty());
    clock_.AdvanceMs(5000);
    Press(*phone->RefreshButton);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({193, 5})});

    Press(*phone->CloseButton);
    EXPECT_EQ(PhoneRechargeForm(), nullptr);
    EXPECT_FALSE(MenuHandler()->IsRegistered(phone));
    EXPECT_NE(MenuHandler()->ModalWindow, phone);
}

// The card button opens the card window with the number field focused. Typed fields of
// 9 bytes are refused with the box and nothing is sent; Tab moves between the fields; an
// 18-byte number with a 10-byte password goes out once as the prepaid-card message of
// kind 0, and the window is freed at the end of the tick, so the next choice builds a new
// one.
TEST_F(FrameworkWindowWires, TheCardWindowChecksItsFieldsAndSendsTheCardOnce) {
    ExecuteCommand(client_.Context(), 8007);
    Frame();
    ASSERT_NE(SelectRechargeForm(), nullptr);
    Press(*SelectRechargeForm()->CardButton);
    ASSERT_NE(UsePointCardForm(), nullptr);
    Tqo_UsePointCardForm* card = UsePointCardForm();
    EXPECT_TRUE(card->Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, card);
    EXPECT_EQ(MenuHandler()->Focused, card->CardNumber);

    Type("123456789");
    Key(platform::VK_TAB);
    EXPECT_EQ(MenuHandler()->Focused, card->CardPassword);
    Type("abcdefghij");
    Press(*card->OkButton);
    EXPECT_EQ(BoxText(), "卡片资料错误，请重新输入");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(UsePointCardForm(), card);
    MessageForm()->Close();

    ExecuteCommand(client_.Context(), 8007);
    Frame();
    Press(*SelectRechargeForm()->CardButton);
    ASSERT_EQ(UsePointCardForm(), card);
    EXPECT_TRUE(card->CardNumber->Text.empty());  // opening empties both fields
    Type("1234567890123456789");                  // the field keeps its 18 bytes
    EXPECT_EQ(card->CardNumber->Text, "123456789012345678");
    Key(platform::VK_RETURN);
    EXPECT_EQ(MenuHandler()->Focused, card->CardPassword);
    Type("abcdefghij");
    Press(*card->OkButton);
    const std::string expected = std::string("\x78\x12\x00", 3) + "123456789012345678" + std::string("\x0a\x00", 2) +
                                 "abcdefghij" + std::string(1, '\0');
    EXPECT_EQ(Sent(), std::vector<ByteString>{expected});
    EXPECT_EQ(UsePointCardForm(), nullptr);
    EXPECT_FALSE(MenuHandler()->IsRegistered(card));
}

// The mail bird's compose window: a press on the body memo focuses it; 30 typed bytes
// wrap after the memo's 24 into a second line with the caret after the wrapped bytes;
// Enter keeps opening lines, and once the caret passes the last of the memo's seven rows
// the memo scrolls by one line and the window's thumb leaves the top of its track.
// Backspace at the start of a line takes the last character of the line above.
TEST_F(FrameworkWindowWires, TheComposeMemoWrapsTypedTextAndMovesTheThumbWhenItScrolls) {
    OpenMailFromButton(client_.Context());
    Frame();
    TRud_EditMailForm* w = MailComposeForm(MailPurpose::Ordinary);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible);
    TRud_Memo& memo = *w->BodyMemo;
    ASSERT_EQ(memo.LineCapacity, 24);
    ASSERT_EQ(memo.VisibleRows, 7);
    Press(memo);
    ASSERT_EQ(MenuHandler()->Focused, &memo);

    Type(std::string(30, 'a'));
    EXPECT_EQ(memo.Lines, (std::vector<ByteString>{std::string(24, 'a') + "\r", std::string(6, 'a') + "\r"}));
    EXPECT_EQ(memo.CaretRow, 1);
    EXPECT_EQ(memo.CaretColumn, 6);
    EXPECT_EQ(memo.TotalLength, 32);

    const int32_t top = w->MemoThumb->Top;
    for (int i = 0; i < 5; ++i) Key(platform::VK_RETURN);
    EXPECT_EQ(memo.FirstLine, 0);
    EXPECT_EQ(w->MemoThumb->Top, top);
    Key(platform::VK_RETURN);  // the eighth line: the caret would leave the seventh row
    EXPECT_EQ(memo.Lines.size(), 8u);
    EXPECT_EQ(memo.FirstLine, 1);
    EXPECT_EQ(memo.CaretRow, 6);
    EXPECT_GT(w->MemoThumb->Top, top);

    Key(platform::VK_UP);
    for (int i = 0; i < 5; ++i) Key(platform::VK_UP);
    Key(platform::VK_BACK);  // column 0 of the second line
    EXPECT_EQ(memo.Lines[0], std::string(23, 'a') + "\r");
    EXPECT_EQ(memo.Lines[1], std::string(6, 'a') + "\r");
    EXPECT_EQ(memo.Lines.size(), 8u);  // the second line stays a line of its own
    EXPECT_EQ(memo.FirstLine, 0);
    EXPECT_EQ(memo.CaretRow, 0);
    EXPECT_EQ(memo.CaretColumn, 23);
    EXPECT_EQ(w->MemoThumb->Top, top);
}

// The compose window's recipient line takes its own keys through the menu handler: Home and
// End move the caret to either end, Delete takes the byte after it, Left steps over one
// character and Backspace takes the whole two-byte character before it; Insert toggles the
// insert mode.
TEST_F(FrameworkWindowWires, TheComposeRecipientLineEditsWithItsOwnKeys) {
    OpenMailFromButton(client_.Context());
    Frame();
    TRud_EditMailForm* w = MailComposeForm(MailPurpose::Ordinary);
    ASSERT_NE(w, nullptr);
    TRud_Editor& line = *w->RecipientEditor;
    Press(line);
    ASSERT_EQ(MenuHandler()->Focused, &line);
    Type("ab中cd");
    ASSERT_EQ(line.Text, ByteString("ab中cd"));
    ASSERT_EQ(line.Caret, 6);
    struct Step {
        uint16_t key;
        const char* text;
        int32_t caret;
    };
    for (const Step& s : {Step{platform::VK_HOME, "ab中cd", 0}, Step{platform::VK_DELETE, "b中cd", 0},
                          Step{platform::VK_END, "b中cd", 5}, Step{platform::VK_BACK, "b中c", 4},
                          Step{platform::VK_LEFT, "b中c", 3}, Step{platform::VK_BACK, "bc", 1}}) {
        SCOPED_TRACE(s.key);
        Key(s.key);
        EXPECT_EQ(line.Text, ByteString(s.text));
        EXPECT_EQ(line.Caret, s.caret);
    }
    EXPECT_EQ(MenuHandler()->Focused, &line);
    const bool insert = line.InsertMode;
    Key(platform::VK_INSERT);
    EXPECT_NE(line.InsertMode, insert);
}

// The game windows made as the game stage makes them, so that F12 reaches the helper.
class HelperWires : public FrameworkWindowWires {
protected:
    HelperWires() {
        items_.Add(28254, 34, "宝典");
        Context().Windows().CreateGameWindows(false);
    }
    ~HelperWires() override {
        FreeHelperWindows();
        MenuHandler()->ProcessQueues();
        Context().Windows().FreeGameWindows();
    }
    ItemTableScope items_{29310};
    void Key(uint16_t key) {
        MenuHandler()->KeyDown(key, 0);
        MenuHandler()->KeyUp(key, 0);
        Frame();
    }
};

// F12 in the game stage: while the server's enable value is 0 it only adds the note and
// no window opens; enabled, it shows the helper and a second F12 hides it. The stage's
// tick then uses the first timed row's item every time its seconds have passed, outside a
// battle, and the row's count follows.
TEST_F(HelperWires, F12OpensTheEnabledHelperWhoseTickUsesTheTimedItem) {
    role_.GameValue890 = 0;
    Key(platform::VK_F12);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"内挂功能暂时未开放"});
    EXPECT_TRUE(Form3() == nullptr || !Form3()->Visible);

    role_.GameValue890 = 1;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(role_.AddItem(28254, 0, 1, 0));
    Key(platform::VK_F12);
    ASSERT_NE(Form3(), nullptr);
    EXPECT_TRUE(Form3()->Visible);
    EXPECT_TRUE(Notes().empty());
    Key(platform::VK_F12);
    EXPECT_FALSE(Form3()->Visible);

    // A number field of the helper takes digits, and one Backspace (its key, then the
    // character 8, as the window system reports them) takes one back.
    Key(platform::VK_F12);
    ASSERT_TRUE(Form3()->Visible);
    Tqo_GrBasic* interval = nullptr;
    for (Tqo_GrBasic* c : Form3()->Children)
        if (dynamic_cast<Tqo_TextInput*>(c) != nullptr && c->Visible && interval == nullptr) interval = c;
    ASSERT_NE(interval, nullptr);
    Press(*interval);
    ASSERT_EQ(MenuHandler()->Focused, interval);
    ASSERT_EQ(Form3()->Pages.Edit1.Text, "300");
    Type("5x");
    EXPECT_EQ(Form3()->Pages.Edit1.Text, "3005");
    uint16_t back = platform::VK_BACK;
    MenuHandler()->KeyDown(back, 0);
    MenuHandler()->KeyPress(8);
    MenuHandler()->KeyUp(back, 0);
    EXPECT_EQ(Form3()->Pages.Edit1.Text, "300");
    Key(platform::VK_F12);
    EXPECT_FALSE(Form3()->Visible);

    HelperItemRow& timed = Form3()->Pages.Rows[kRowTimed1];
    EXPECT_EQ(timed.Count.Text, "数量:3");
    timed.Check.Checked = true;
    timed.Value.Text = "2";
    Sent();
    clock_.AdvanceMs(2100);
    client_.Context().GameStage().HelperTick();
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 3), B({11}) + U16(28254));  // the item-use request for the row's item
    EXPECT_EQ(timed.Count.Text, "数量:2");
    client_.Context().GameStage().HelperTick();  // the seconds start again
    EXPECT_TRUE(Sent().empty());
}

// The helper's "自动合成" page under the player's mouse and keys: the material held shows
// and "捐" uses at most what is held; the money buttons send the typed amount into and out
// of the organisation (73/2, 73/1); the compose list is stepped to a product, the pace
// typed and composing ticked on, and the stage's tick then asks for the product's recipe
// once per pace; a product of the first eleven is chosen but never composed, and choosing
// another product unticks composing and resets the counters.
TEST_F(HelperWires, TheComposePageDonatesComposesAtItsPaceAndResetsOnAnotherProduct) {
    items_.Add(37155, 20, "木材");  // a kind the third bag holds
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(role_.AddItem(37155, 0, 1, 0));
    ByteString recipes;
    for (uint16_t product : {49010, 23001, 49009}) {
        ByteString r(kRecipeRecordSize, '\0');
        r.replace(0, 2, U16(product));
        recipes += r;
    }
    TRud_ComPos table;
    table.LoadFromBytes(recipes);
    ScopedGlobal<TRud_ComPos*> tableGlobal(ComPos(), &table);
    role_.GameValue890 = 1;
    Key(platform::VK_F12);
    ASSERT_NE(Form3(), nullptr);
    TForm3& form = *Form3();
    Press(*form.Tabs[2]);
    ASSERT_EQ(form.Page(), 2);
    // The page's controls by their place in the window.
    const auto at = [&form](int32_t left, int32_t top) -> Tqo_GrBasic& {
        for (Tqo_GrBasic* c : form.Children)
            if (c->Visible && c->Left == left && c->Top == top + 24) return *c;
        ADD_FAILURE() << left << "," << top;
        return form;
    };
    THelperPages& p = form.Pages;
    Sent();

    Press(at(16, 144));  // the material list: on to "石头", and round back to "木材"
    EXPECT_EQ(p.lbl12.Text, "数量:0");
    Press(at(16, 144));
    Press(at(16, 144));
    Press(at(16, 144));
    ASSERT_EQ(p.cbb2.SelectedId(), 37155);
    EXPECT_EQ(p.lbl12.Text, "数量:3");
    Press(at(206, 144));
    Type("5");
    Sent();
    Press(at(272, 144));
    const std::vector<ByteString> uses = Sent();
    ASSERT_EQ(uses.size(), 3u) << "three held, three used";
    for (const ByteString& m : uses) EXPECT_EQ(m.substr(0, 3), B({11}) + U16(37155));
    EXPECT_EQ(p.lbl12.Text, "数量:0");
    EXPECT_TRUE(p.lbl12.Red);
    Sent();
    Press(at(16, 206));
    Type("1500");
    Press(at(122, 206));
    Press(at(178, 206));
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({73, 2}) + I32(1500), B({73, 1}) + I32(1500)}));

    for (int i = 0; i < 11; ++i) Press(at(140, 56));
    ASSERT_EQ(p.cbb1.SelectedId(), 49009);
    Press(at(100, 82));
    Type("1000");
    Press(at(16, 56));
    ASSERT_TRUE(p.chk1.Checked);
    Sent();
    std::vector<ByteString> composed;
    for (int t = 0; t < 3500; t += 100) {
        clock_.AdvanceMs(100);
        SetTickNow(ElapsedMs());
        client_.Context().GameStage().HelperTick();
        for (ByteString& m : Sent()) composed.push_back(m);
    }
    // At once (the pace's watch has run longer already), then one a second.
    ASSERT_EQ(composed.size(), 4u);
    for (const ByteString& m : composed) {
        ASSERT_GE(m.size(), 9u);
        EXPECT_EQ(m.substr(0, 3), B({193, 3, 3}));
        EXPECT_EQ(m.substr(7, 2), U16(3)) << "the recipe's number";
    }

    Press(at(140, 56));  // on to 49010: composing stops, the counters start again
    EXPECT_FALSE(p.chk1.Checked);
    EXPECT_EQ(p.lbl10, "成功：0");
    EXPECT_EQ(p.lbl11, "失败：0");
    for (int i = 0; i < 22; ++i) Press(at(140, 56));  // round to 49053, the first
    ASSERT_EQ(p.cbb1.SelectedId(), 49053);
    Press(at(16, 56));
    ASSERT_TRUE(p.chk1.Checked);
    Sent();
    for (int t = 0; t < 2500; t += 100) {
        clock_.AdvanceMs(100);
        SetTickNow(ElapsedMs());
        client_.Context().GameStage().HelperTick();
    }
    EXPECT_TRUE(Sent().empty()) << "chosen, never composed";
}

// The game stage's two money buttons are dragged by the player: pressed and moved, the
// button follows the mouse centred on it, and the release writes both places to the
// character's file instead of clicking. A press and release without a move is the click:
// the second button opens the play-time card window. The next game stage reads the places.
TEST_F(FrameworkWindowWires, TheMoneyButtonsAreDraggedAndKeepTheirPlaceOrClicked) {
    std::filesystem::create_directories(root_.Path() / "prlfile");
    CreateMoneyButtons();
    Frame();
    ASSERT_NE(MoneyButtons()[1], nullptr);
    Tqo_DragButton& card = *MoneyButtons()[1];
    ASSERT_TRUE(card.Visible);
    ASSERT_EQ(card.Left, 710);

    MoveTo(732, 27);
    MenuHandler()->MouseDown(0, 0, 732, 27);
    for (int32_t x = 700; x >= 300; x -= 100) {
        MenuHandler()->MouseMove(0, x, 200);
        Frame();
    }
    EXPECT_EQ(card.Left, 278);
    EXPECT_EQ(card.Top, 178);
    MenuHandler()->MouseUp(0, 0, 300, 200);
    Frame();
    EXPECT_EQ(MonthCardForm(), nullptr) << "a drag is no click";
    const std::optional<std::string> file = platform::ReadWholeFile(root_.Path() / "prlfile" / "MoneyBtn5000.prl");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, I32(660) + I32(5) + I32(278) + I32(178));

    clock_.AdvanceMs(300);
    Click(300, 200);
    ASSERT_NE(MonthCardForm(), nullptr);
    EXPECT_TRUE(MonthCardForm()->Visible);
    EXPECT_EQ(card.Left, 278);

    FreeMoneyButtons();
    CreateMoneyButtons();
    ASSERT_NE(MoneyButtons()[1], nullptr);
    EXPECT_EQ(MoneyButtons()[1]->Left, 278);
    EXPECT_EQ(MoneyButtons()[1]->Top, 178);
    FreeMoneyButtons();
    CloseAndFreeLater(MonthCardForm());
    MenuHandler()->ProcessQueues();
}

// A smith's hammer opens the crafting category window; its drop-down button opens the
// category list, and a press on a line picks that line's category: the label names it and
// the list closes.
TEST_F(FrameworkWindowWires, TheCraftingCategoryListPicksTheLineUnderThePress) {
    TheWorkPlace().OpenCraftCategories(41002);
    Frame();
    ASSERT_NE(ComChooseForm1(), nullptr);
    TRud_ComChooseForm1& w = *ComChooseForm1();
    ASSERT_EQ(w.CategoryList->Items.size(), 6u);
    Press(*w.DropButton);
    ASSERT_TRUE(w.ListOpen);
    ASSERT_TRUE(w.CategoryList->Visible);
    const TPoint list = w.CategoryList->ScreenPos();
    // Line 2 ("杖", two bytes) lies from 20 to 36 pixels in, 10 + 2 x 18 down.
    Click(list.X + 25, list.Y + 10 + 2 * 18 + 9);
    EXPECT_EQ(w.CategoryList->ItemIndex, 2);
    EXPECT_EQ(w.ChosenCode, 13);
    EXPECT_EQ(w.CategoryLabel->Caption, w.CategoryList->Items[2]);
    EXPECT_FALSE(w.ListOpen);
    Frame();
    EXPECT_FALSE(w.CategoryList->Visible);
    w.Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(ComChooseForm1(), nullptr);
}

// With the game windows up (the control bar's chat line among them), letters typed into
// the compose window's memo, each reported as its key and then its character, stay in the
// memo: a key that a focused memo takes does not send the focus to the chat line.
TEST_F(HelperWires, LettersTypedIntoTheComposeMemoStayThere) {
    OpenMailFromButton(client_.Context());
    Frame();
    TRud_EditMailForm* w = MailComposeForm(MailPurpose::Ordinary);
    ASSERT_NE(w, nullptr);
    TRud_Memo& memo = *w->BodyMemo;
    Press(memo);
    ASSERT_EQ(MenuHandler()->Focused, &memo);
    for (char ch : std::string("HI")) {
        uint16_t key = static_cast<uint16_t>(ch);
        MenuHandler()->KeyDown(key, 0);
        MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
        MenuHandler()->KeyUp(key, 0);
    }
    EXPECT_EQ(MenuHandler()->Focused, &memo);
    EXPECT_EQ(memo.Lines, std::vector<ByteString>{"HI\r"});
}

}  // namespace
}  // namespace qc::test
