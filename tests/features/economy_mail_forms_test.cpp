// The mail windows: the mail button's gating, the compose window's send by purpose, the
// sent-mail archive, the list window's rows and deletion, and the reading window's reply.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/globals.h"
#include "core/chat_handlers.h"
#include "core/confession_board.h"
#include "engine/archive/data_root.h"
#include "features/economy/economy_module.h"
#include "features/economy/mail_archive.h"
#include "features/economy/rud_mail_forms.h"
#include "features/economy/zil_mail_pickers.h"
#include "core/game_set.h"
#include "ui/menu_handler.h"
#include "features/economy_fixture.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "scene/scene_npc_services.h"
#include "ui/b_widgets.h"
#include "ui/qo_button.h"
#include "ui/qo_label.h"
#include "ui/rud_listbox.h"
#include "ui/rud_memo.h"
#include "windows/qo_controlform.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

// Drives the mail code at three levels: the pure text helpers, the archive file in a temporary
// folder, and the windows with their pickers. Record builders produce the server's bytes, Dispatch
// hands them to the client, and the tests then click, type and compare the sent bytes. Open
// windows live in global slots, one per compose purpose plus one each for the list, the reading
// window and the pickers, and closing a window empties its slot. A shared mail window state (0
// none, 1 list, 2 reading, 3 composing) has to be followed through every opening and closing. The
// fixtures redirect the data folders and fix the clock, so archives and date lines are repeatable.
std::string Padded30(const std::string& s) { return s + std::string(30 - s.size(), ' '); }

// Layout: length byte, sender, read flag, 30-byte title. The title must not exceed 30 bytes,
// because Padded30 subtracts unsigned sizes and a longer text would ask for an enormous run of
// blanks.
std::string MailListRecord(const std::string& sender, uint8_t read, const std::string& title) {
    return std::string(1, static_cast<char>(sender.size())) + sender + std::string(1, static_cast<char>(read)) +
           Padded30(title);
}

// A ranking record of the confession board: `confessor` confessed to `target`; `reply`
// is the length byte of the target's answer.
std::string RankingRecord(const std::string& confessor, const std::string& target, uint8_t reply) {
    // Starting from zeros leaves all bytes that are not set below at 0. The replacements swap
    // equal lengths, so the record stays 563 bytes long and later offsets do not move.
    std::string r(563, '\0');
    r[8] = static_cast<char>(confessor.size());
    r.replace(9, confessor.size(), confessor);
    r[272] = static_cast<char>(target.size());
    // The target's name has eight bytes of room, 273 to 280, before the reply byte at 281.
    r.replace(273, target.size(), target);
    r[281] = static_cast<char>(reply);
    return r;
}

// One length byte covers title and body together, so the body can have at most 255 - 30 = 225
// bytes.
std::string MailContentRecord(const std::string& sender, const std::string& title, const std::string& body) {
    return std::string(1, static_cast<char>(sender.size())) + sender +
           std::string(1, static_cast<char>(30 + body.size())) + Padded30(title) + body;
}

// Without the multiple flag the line is one name, commas included. With it the line is split at
// the commas and empty pieces are dropped, so ",," gives no name at all.
TEST(MailTexts, RecipientsOfTheRecipientLine) {
    struct Case {
        std::string text;
        bool multiple;
        std::vector<ByteString> names;
    };
    const Case cases[] = {
        {"abc", false, {"abc"}},
        {"", false, {""}},  // the server refuses the empty name
        {"A,B,", false, {"A,B,"}},
        {"A,B,", true, {"A", "B"}},
        // A name after the last comma is taken too: a name typed without its comma is meant.
        {"A,B", true, {"A", "B"}},
        {"A", true, {"A"}},
        {"", true, {}},
        {",,", true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(MailRecipients(c.text, c.multiple), c.names) << c.text << c.multiple;
    // The block is a count byte, then each name behind its length byte. The literal is split after
    // \x03 because a, b and c are hex digits and would otherwise be read as part of the escape.
    EXPECT_EQ(MailRecipientsBlock({"abc"}), "\x01\x03" "abc");
    EXPECT_EQ(MailRecipientsBlock({"A", "Bo"}), "\x02\x01" "A" "\x02" "Bo");
    // No names still give a block: the single count byte 0.
    EXPECT_EQ(MailRecipientsBlock({}), std::string(1, '\0'));
}

TEST(MailTexts, CutsKeepWholeCharactersAndReplyTitlesFitThirtyBytes) {
    // A limit of 3 falls in the middle of the first two-byte character, so that character is
    // dropped whole and two bytes remain.
    EXPECT_EQ(GbkPrefix("ab情人", 3), "ab");
    EXPECT_EQ(GbkPrefix("ab情人", 4), "ab情");
    EXPECT_EQ(GbkPrefix("abc", 9), "abc");
    const ByteString title = "ab" + std::string("情人节告白信情人节告白信情人");  // 30 bytes
    // "Re:" leaves 27 bytes for the old title. Two letters and twelve characters take 26, so the
    // reply is 29 bytes long rather than 30.
    const ByteString reply = ReplyTitle(title);
    EXPECT_LE(reply.size(), 30u);
    EXPECT_EQ(reply, "Re:ab" + std::string("情人节告白信情人节告白信"));  // the 27th byte would split a character
    EXPECT_EQ(ReplyTitle(Padded30("Hi")), "Re:" + Padded30("Hi").substr(0, 27));
}

TEST(MailTexts, BlankEndsOfASenderAreMarked) {
    struct Case {
        std::string name, shown;
    };
    // At either end a one-byte blank becomes a line feed and the two-byte blank A1 40 becomes A1
    // B7; blanks inside stay. A name that is one single blank is marked once, not once per end.
    const Case cases[] = {
        {" ab ", "\nab\n"},
        {"a b", "a b"},
        {std::string("\xA1\x40") + "xy", std::string("\xA1\xB7") + "xy"},
        {std::string("xy\xA1\x40"), std::string("xy\xA1\xB7")},
        {std::string("x\xA1\x40y"), std::string("x\xA1\x40y")},  // inside: unchanged
        {" ", "\n"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MarkBlankEnds(c.name), c.shown) << c.name;
    // The first argument is the character's length in bytes, and it decides which of the two byte
    // values count. With length 3 even 0x20 is not a blank.
    EXPECT_TRUE(IsBlankCharacter(1, 0, 0));
    EXPECT_FALSE(IsBlankCharacter(1, 'a', 0));
    EXPECT_TRUE(IsBlankCharacter(2, 0xFC, 0x61));
    EXPECT_FALSE(IsBlankCharacter(2, 0xB0, 0xA1));
    EXPECT_FALSE(IsBlankCharacter(3, 0x20, 0));
}

// ---- the archive file ----

class MailArchiveTest : public ::testing::Test {
protected:
    // The old roots are already saved here, since member initialisers run before the constructor's
    // body. The destructor puts them back before dir_ itself is destroyed.
    MailArchiveTest() { SetDataRoots(dir_.path(), dir_.path()); }
    ~MailArchiveTest() override { SetDataRoots(oldData_, oldClient_); }
    fs::path File(int digits) const { return *DataPath(MailArchiveName(77, digits)); }

    TempDir dir_;
    std::string oldData_ = DataRoot(), oldClient_ = ClientRoot();
};

TEST_F(MailArchiveTest, KeepsTheLastTenMasked) {
    // The second argument is the number of digits the character id is filled up to with zeros.
    EXPECT_EQ(MailArchiveName(77, 10), "prlfile\\qv0000000077_mail.lst");
    EXPECT_FALSE(ReadMailArchive(77).has_value());
    // Eleven mails against a limit of ten: t0 falls out, leaving t1 as the oldest and t10 as the
    // newest.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(AppendToMailArchive(77, Padded30("t" + std::to_string(i)), "body" + std::to_string(i)));
    const auto bytes = platform::ReadWholeFile(File(10));
    ASSERT_TRUE(bytes);
    // A two-byte count, low byte first, is followed by ten records of 512 bytes, 5122 bytes in
    // all.
    ASSERT_EQ(bytes->size(), 2 + 512 * 10u);
    EXPECT_EQ(bytes->substr(0, 2), std::string("\x0a\x00", 2));
    // Bodies are not stored in the clear.
    EXPECT_EQ(bytes->find("body10"), std::string::npos);
    const auto mails = ReadMailArchive(77);
    ASSERT_TRUE(mails);
    ASSERT_EQ(mails->Titles.size(), 10u);
    EXPECT_EQ(mails->Titles.front(), Padded30("t1"));
    EXPECT_EQ(mails->Titles.back(), Padded30("t10"));
    // Reading returns the body with one blank behind it, so an empty body comes back as a single
    // blank.
    EXPECT_EQ(mails->Bodies.back(), "body10 ");
    // Mails are private, so neither the group nor others may hold any right on the file.
    const auto perms = fs::status(File(10)).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(MailArchiveTest, BodiesKeepTheirLengthAndTheOldNameGoes) {
    // The folder must exist before the old file can be planted. That file has the 11-digit form of
    // the name, and appending removes it.
    fs::create_directories(File(11).parent_path());
    ASSERT_TRUE(platform::WriteFileReplacing(File(11), "old"));
    ASSERT_TRUE(AppendToMailArchive(77, Padded30("a"), ""));
    // 225 bytes is the longest body that fits a mail's length byte beside the 30-byte title.
    ASSERT_TRUE(AppendToMailArchive(77, Padded30("b"), std::string(225, 'x')));
    EXPECT_FALSE(fs::exists(File(11)));
    const auto mails = ReadMailArchive(77);
    ASSERT_TRUE(mails);
    EXPECT_EQ(mails->Bodies[0], " ");
    EXPECT_EQ(mails->Bodies[1], std::string(225, 'x') + " ");
    // The mask is its own inverse: applying it twice restores the text, and one pass keeps the
    // length. The same function can therefore write and read.
    EXPECT_EQ(ApplyArchivedMailMask(ApplyArchivedMailMask("abc情")), "abc情");
    EXPECT_EQ(ApplyArchivedMailMask("abcd").size(), 4u);
}

TEST_F(MailArchiveTest, FilesThatAreNotArchivesAreIgnoredAndReplaced) {
    const std::string record(512, '\0');
    struct Case {
        std::string bytes;
    };
    // Two cases carry a count above the limit of ten, one promises two records and holds one, and
    // the last is too short even for the count.
    const Case cases[] = {
        {std::string("\xff\xff", 2) + record},      // count 65,535
        {std::string("\x0b\x00", 2) + record},      // count 11
        {std::string("\x02\x00", 2) + record},      // shorter than its records
        {"\x01"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseMailArchive(c.bytes).has_value()) << c.bytes.size();
        fs::create_directories(File(10).parent_path());
        ASSERT_TRUE(platform::WriteFileReplacing(File(10), c.bytes));
        EXPECT_FALSE(ReadMailArchive(77).has_value());
        ASSERT_TRUE(AppendToMailArchive(77, Padded30("n"), "b"));
        // The unreadable file counts as no archive, so the append starts afresh and the new mail
        // stands alone.
        ASSERT_EQ(ReadMailArchive(77)->Titles.size(), 1u);
    }
}

// ---- the windows ----

class MailWindowsTest : public EconomyTest {
protected:
    MailWindowsTest() {
        SetDataRoots(dir_.path(), dir_.path());
        ChatAllowed() = 1;
        PublicChatAllowed() = 1;
        // The fixed time ends up in the text of the sent mails, where MailText expects it as
        // 2026/2/14 9:05:07.
        clock_.SetLocal(platform::LocalDateTime{2026, 2, 14, 9, 5, 7, 0, 6});
    }
    ~MailWindowsTest() override {
        // A test may end with windows still open. Each slot is emptied before its window is
        // deleted, and all this happens while the bar, the clock and the folder still exist.
        for (MailPurpose p : {MailPurpose::Ordinary, MailPurpose::Organisation, MailPurpose::Sect, MailPurpose::Confession})
            delete std::exchange(MailComposeForm(p), nullptr);
        delete std::exchange(ListMailForm(), nullptr);
        delete std::exchange(ReadMailForm(), nullptr);
        SetDataRoots(oldData_, oldClient_);
    }
    MailBox& Box() { return client_.Context().Module<EconomyModule>().Mail(); }
    uint8_t State() { return MailWindowState(client_.Context()); }
    TRud_EditMailForm* Compose(MailPurpose p = MailPurpose::Ordinary) { return MailComposeForm(p); }
    // Sends the text byte by byte through the editor's input, so length limits and locks apply as
    // they do for a player. Two-byte characters arrive as two inputs.
    void Type(TRud_Editor& e, const std::string& text) {
        for (char ch : text) e.InputChar(static_cast<uint8_t>(ch));
    }
    void TypeBody(TRud_EditMailForm& w, const std::string& text) {
        for (char ch : text) w.BodyMemo->InputChar(static_cast<uint8_t>(ch));
    }
    // The mail text a send carries after its head, for this test's clock.
    static std::string MailText(const std::string& title30, const std::string& body) {
        // Three blanks separate body and date: one closes the body, two belong to the date part.
        // Month, day and hour have no leading zero.
        return title30 + body + " " + "  2026/2/14 9:05:07 ";
    }

    TempDir dir_;
    std::string oldData_ = DataRoot(), oldClient_ = ClientRoot();
    platform::ManualClock clock_;
    platform::ScopedClock clockScope_{clock_};
    Tqo_ControlForm bar_;
    // Declared after bar_, so the scope ends before the bar it points to. The clock and its scope
    // follow the same order.
    ScopedGlobal<Tqo_ControlForm*> barScope_{ControlForm(), &bar_};
    ScopedGlobal<uint8_t> chat_{ChatAllowed(), 1};
    ScopedGlobal<uint8_t> publicChat_{PublicChatAllowed(), 1};
};

TEST_F(MailWindowsTest, TheMailButtonGatesByMuteStateAndNewMail) {
    Tqo_BirdButton& bird = *bar_.Bird;
    ChatAllowed() = 0;
    // A muted player gets the note and nothing else happens.
    bird.MouseDown(0, 0, 0);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"您已经被禁言了"}));
    ChatAllowed() = 1;

    SetMailWindowState(client_.Context(), 1);
    // Setting the window state also updates the bird's copy of it, and a click while that copy is
    // not 0 neither sends nor opens anything.
    EXPECT_EQ(bird.MailBusy, 1);
    bird.MouseDown(0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Compose(), nullptr);
    SetMailWindowState(client_.Context(), 0);

    // The notice of a new mail turns the click into a request for the list, a message of the
    // single byte 0x38, and no compose window opens.
    Dispatch(63, EcoLe(0, 4) + EcoLe(1, 1));
    bird.MouseDown(0, 0, 0);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x38"}));
    EXPECT_EQ(Compose(), nullptr);
    ClearSent();

    // "No new mail" from the server: the next click writes a mail instead of asking.
    Dispatch(26, EcoLe(5, 1));
    bird.MouseDown(0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(Compose(), nullptr);
    EXPECT_EQ(State(), 3);
    EXPECT_EQ(bird.MailBusy, 3);
}

TEST_F(MailWindowsTest, TheEditorsRefuseBytesBeyondTheirFields) {
    OpenMailFromButton(client_.Context());
    TRud_EditMailForm& w = *Compose();
    Type(*w.RecipientEditor, std::string(17, 'r'));
    Type(*w.TitleEditor, std::string(31, 't'));
    EXPECT_EQ(w.RecipientEditor->Text, std::string(16, 'r'));
    EXPECT_EQ(w.TitleEditor->Text, std::string(30, 't'));

    // Service mail uses the Ordinary slot as well, so the first window is closed before it. From
    // here on the window is looked up again through Compose(), not through w.
    w.CloseClick();
    OpenServiceMail(client_.Context());
    EXPECT_FALSE(Compose()->FriendsButton->Enabled);
    EXPECT_FALSE(Compose()->ArchiveButton->Enabled);
    EXPECT_EQ(Compose()->RecipientEditor->Text, "客服中心");
}

TEST_F(MailWindowsTest, AnOrdinarySendArchivesSendsAndCloses) {
    OpenMailFromButton(client_.Context());
    TRud_EditMailForm& w = *Compose();
    Type(*w.RecipientEditor, "abc");
    TypeBody(w, "hello");
    w.SendClick();
    // Code 0x37 and 0xff are followed by the recipient block with one name of three bytes. The
    // empty title is replaced by a 6-byte default and filled with 24 blanks to 30 bytes.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x37\xff\x01\x03" "abc") +
                                                MailText("无标题" + std::string(24, ' '), "hello")}));
    EXPECT_EQ(Compose(), nullptr);
    EXPECT_EQ(State(), 0);
    const auto archived = ReadMailArchive(role_.CharacterId);
    ASSERT_TRUE(archived);
    // The archive holds the body as typed plus its closing blank, without the date part of the
    // sent text.
    EXPECT_EQ(archived->Bodies, (std::vector<ByteString>{"hello "}));
}

// Each window sends by its own purpose, whatever other compose windows are open.
TEST_F(MailWindowsTest, ThePurposeOfTheWindowChoosesTheMessage) {
    struct Case {
        std::function<void(ClientContext&)> open;
        MailPurpose purpose;
        std::string head;
    };
    // The first three heads carry no recipient block, since the message itself fixes who receives
    // the mail. The last one is an ordinary mail to the typed name Z.
    const Case cases[] = {
        {[](ClientContext& c) { OpenOrganisationMail(c, 300); }, MailPurpose::Organisation, "\x55"},
        {[](ClientContext& c) { OpenSectMail(c); }, MailPurpose::Sect, "\xa1\x0e"},
        {[](ClientContext& c) { OpenServiceMail(c); }, MailPurpose::Ordinary, "\xc7\x03"},
        {[](ClientContext& c) { OpenNewMail(c); }, MailPurpose::Ordinary, std::string("\x37\xff\x01\x01" "Z")},
    };
    for (const Case& c : cases) {
        // An organisation window stays open beside every other one.
        OpenOrganisationMail(client_.Context(), 300);
        if (c.purpose != MailPurpose::Organisation) c.open(client_.Context());
        TRud_EditMailForm& w = *Compose(c.purpose);
        // Typing is limited to a recipient line that is open and empty; the windows with a fixed
        // recipient keep theirs.
        if (w.RecipientEditor->InputEnabled && w.RecipientEditor->Text.empty()) Type(*w.RecipientEditor, "Z");
        Type(*w.TitleEditor, "T");
        w.SendClick();
        EXPECT_EQ(Sent(), (std::vector<ByteString>{c.head + MailText(Padded30("T"), "")})) << c.head;
        EXPECT_EQ(Compose(c.purpose), nullptr);
        // Sending a service mail must clear its flag, or the next ordinary mail would go to the
        // service centre.
        EXPECT_FALSE(Box().ServiceMailFlag);
        if (c.purpose != MailPurpose::Organisation) {
            // Closing one window leaves the organisation window held.
            EXPECT_NE(Compose(MailPurpose::Organisation), nullptr);
            // Closed here so that the next round starts without an organisation window.
            Compose(MailPurpose::Organisation)->CloseClick();
        }
        ClearSent();
    }
}

TEST_F(MailWindowsTest, TheSectOpenerReusesItsWindowAndTheQuoteEndsTheState) {
    OpenSectMail(client_.Context());
    TRud_EditMailForm* first = Compose(MailPurpose::Sect);
    OpenSectMail(client_.Context());
    // The second opening returns the same window instead of replacing it, so pointers to it stay
    // valid.
    EXPECT_EQ(Compose(MailPurpose::Sect), first);
    EXPECT_EQ(Compose(MailPurpose::Sect)->RecipientEditor->Text, "全门派人员");
    first->CloseClick();
    EXPECT_EQ(State(), 0);

    // Kind 1 carries the price: the client notes it and opens the organisation window. Kind 2
    // further down opens nothing and resets the state to 0.
    Dispatch(152, EcoLe(1, 1) + EcoLe(4200, 4));
    ASSERT_NE(Compose(MailPurpose::Organisation), nullptr);
    EXPECT_EQ(State(), 3);
    EXPECT_EQ(Notes().back(), "寄信给全组织人员，共需花费：4200");
    Compose(MailPurpose::Organisation)->CloseClick();
    SetMailWindowState(client_.Context(), 3);
    Dispatch(152, EcoLe(2, 1) + EcoLe(10, 4));
    EXPECT_EQ(State(), 0);
}

TEST_F(MailWindowsTest, ConfessionLettersNeedTheTokenAndMoney) {
    items_.Add(37280, 0);
    struct Case {
        bool token;  // the confession token is carried from this case on
        uint32_t money;
        std::vector<ByteString> sent;
    };
    const std::string mail = std::string("\x37\xff\x01\x01" "Q") + MailText(Padded30("情人节告白信"), "");
    // The first row has money but no token, the second has the token and is 1 short, the third has
    // exactly 100000, which is enough.
    const Case cases[] = {
        {false, 200000, {}},
        {true, 99999, {}},
        {true, 100000, {"\x31\xaa\x02\x01", mail}},
    };
    for (const Case& c : cases) {
        role_.Money = c.money;
        if (c.token && !role_.CompareItemCount(37280, 0, 1)) role_.AppendItem(37280, 0, 1);
        // A reference to the global slot, not a copy of the pointer, so it shows null once the
        // window has closed itself.
        TRud_EditMailForm*& slot = MailComposeForm(MailPurpose::Confession);
        slot = new TRud_EditMailForm(MailPurpose::Confession);
        // Ties the window to its slot, which closing then empties.
        slot->BindGlobal(slot);
        Type(*slot->RecipientEditor, "Q");
        slot->TitleEditor->SetText("情人节告白信");
        slot->SendClick();
        // An accepted letter sends two messages in this order: the board's request, then the mail
        // itself.
        EXPECT_EQ(Sent(), c.sent) << c.money;
        EXPECT_EQ(slot, nullptr);  // closed also when refused
        if (c.sent.empty()) {
            EXPECT_EQ(Notes().back(), "您的条件不符合，请参考月老的刊登告白教学。");
        }
        ClearSent();
    }
    // Every attempt was archived, the refused ones too.
    EXPECT_EQ(ReadMailArchive(5000)->Titles.size(), 3u);
}

// The confession board's post opens the confession window with the letter's fixed title,
// locked, and the recipient to be typed; the body already written stays.
TEST_F(MailWindowsTest, TheConfessionPostLocksTheTitleAndLeavesTheRecipientToType) {
    const auto post = [] {
        NpcWindows().Open("economy", "TRud_EditMailForm", NpcWindowCall{"OpenConfessionMail", {}, {}, {}});
    };
    post();
    TRud_EditMailForm* w = Compose(MailPurpose::Confession);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TitleEditor->Text, "情人节告白信");
    EXPECT_FALSE(w->TitleEditor->InputEnabled);
    EXPECT_TRUE(w->RecipientEditor->InputEnabled);
    // The title is locked, so typing into it must change nothing.
    Type(*w->TitleEditor, "x");
    EXPECT_EQ(w->TitleEditor->Text, "情人节告白信");
    Type(*w->RecipientEditor, "Q");
    TypeBody(*w, "love");
    // A second post while the window is open keeps the body and empties the recipient.
    post();
    // The open window is used again, which is what preserves the body.
    ASSERT_EQ(Compose(MailPurpose::Confession), w);
    EXPECT_EQ(w->RecipientEditor->Text, "");
    EXPECT_EQ(w->BodyMemo->JoinedText(), "love");
    EXPECT_EQ(w->TitleEditor->Text, "情人节告白信");
}

TEST_F(MailWindowsTest, TheListShowsCutRowsAndDeletesMarkedOnes) {
    std::string payload;
    // S2 alone has the read flag 0, which gives the unread count of 1 and keeps AllRead false.
    for (int i = 0; i < 5; ++i) payload += MailListRecord("S" + std::to_string(i), i == 2 ? 0 : 1, "t" + std::to_string(i));
    Dispatch(62, payload);
    TRud_ListMailForm* list = ListMailForm();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(State(), 1);
    ASSERT_EQ(list->MailBox->Items.size(), 5u);
    // A row is the read mark, the first 22 bytes of the title, three blanks and the sender.
    EXPECT_EQ(list->MailBox->Items[2], " 未读 " + Padded30("t2").substr(0, 22) + "   S2");
    EXPECT_EQ(list->TotalLabel->Caption, "5");
    EXPECT_EQ(list->UnreadLabel->Caption, "1");
    EXPECT_FALSE(Box().AllRead);
    EXPECT_EQ(bar_.Bird->LandedFrame, 0);

    // With no row marked the request still goes out as the bare code 0x42, and the list stays as
    // it is.
    list->DeleteClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x42"}));
    EXPECT_EQ(list->MailBox->Items.size(), 5u);
    ClearSent();

    list->MailBox->Marks[1] = "1";
    list->MailBox->Marks[3] = "1";
    list->DeleteClick();
    // The code is followed by the zero-based rows, here 1 and 3. The client removes them at once
    // without waiting for an answer, and the marks shrink along with the rows.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x42\x01\x03"}));
    EXPECT_EQ(Box().ListState.Senders, (std::vector<ByteString>{"S0", "S2", "S4"}));
    EXPECT_EQ(list->MailBox->Marks, (std::vector<ByteString>{"0", "0", "0"}));

    // A list that arrives while reading is kept but not shown.
    SetMailWindowState(client_.Context(), 2);
    Dispatch(62, MailListRecord("X", 1, "x"));
    // Three rows are those left after the deletion; the new list would have shown one.
    EXPECT_EQ(list->MailBox->Items.size(), 3u);
    list->CloseClick();
    EXPECT_EQ(ListMailForm(), nullptr);
    EXPECT_EQ(State(), 0);
}

TEST_F(MailWindowsTest, ARowCutThroughACharacterKeepsWholeCharacters) {
    const std::string title = "a" + std::string("情人节告白信情人节告白信情人节告白");  // 31 bytes: cut to 30
    const std::string sender = "b" + std::string("情人节告白信情人节告白信");
    // Cutting at 30 bytes leaves "a", fourteen whole characters and the first half of the next, so
    // the record itself already ends in a broken character.
    Dispatch(62, std::string(1, static_cast<char>(sender.size())) + sender + std::string(1, '\1') + title.substr(0, 30));
    ASSERT_NE(ListMailForm(), nullptr);
    // The title part may take 22 bytes, but "a" and ten characters fill 21 and the next one would
    // be split. The sender is shortened the same way, to "b" and nine characters.
    EXPECT_EQ(ListMailForm()->MailBox->Items[0],
              " 已读 a" + std::string("情人节告白信情人节告") + "   b" + std::string("情人节告白信情人节"));
}

// An answer to a confession letter goes out alone when the board lists its confessor
// with an answer to the own character; otherwise the board is asked to take it first.
TEST_F(MailWindowsTest, ConfessionAnswersFollowTheBoard) {
    // Supplies the own name "Me", which the board's records are matched against. The other members
    // are there because the interface requires them.
    struct Named final : OwnCharacterService {
        void ApplyEnterInfo(const ByteString&) override {}
        void LoadOwnRole(const ByteString&) override {}
        int32_t MapId() override { return 0; }
        int32_t OwnId() override { return 5000; }
        HudValues Hud() override {
            HudValues v;
            v.name = "Me";
            return v;
        }
    } named;
    client_.Context().ownCharacter.Set(&named);
    const std::string title = "Re:" + Padded30("情人节告白信").substr(0, 27);
    const std::string mail = std::string("\x37\xff\x01\x01" "Q") + MailText(title, "");
    struct Case {
        std::string ranking;  // the board's ranking records (after 63 and kind 1)
        bool listed;
    };
    // A match needs the confessor's full name, the own name as target and a reply length above 0.
    // The first row finds it in the second record; "QQ" shows that a shared beginning is not
    // enough.
    const Case cases[] = {
        {RankingRecord("Z", "Me", 1) + RankingRecord("Q", "Me", 4), true},
        {RankingRecord("Q", "Me", 0), false},
        {RankingRecord("Q", "You", 4), false},
        {RankingRecord("QQ", "Me", 4), false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Each dispatch replaces the ranking. If records piled up, the match of the first case
        // would still be found in the later ones.
        Dispatch(189, std::string("\x3f\x01") + c.ranking);
        TRud_EditMailForm*& slot = MailComposeForm(MailPurpose::Confession);
        slot = new TRud_EditMailForm(MailPurpose::Confession);
        slot->BindGlobal(slot);
        Type(*slot->RecipientEditor, "Q");
        slot->TitleEditor->SetText(title);
        slot->SendClick();
        const std::vector<ByteString> expected =
            c.listed ? std::vector<ByteString>{mail} : std::vector<ByteString>{"\x31\xaa\x02\x02", mail};
        EXPECT_EQ(Sent(), expected) << c.ranking.size();
        EXPECT_EQ(slot, nullptr);
        ClearSent();
    }

    // Answering a confession letter empties the board's confessor count.
    Dispatch(189, std::string("\x3f\x02") + std::string(56, '\1'));
    ASSERT_EQ(ConfessionBoard().ConfessorCount, 2u);
    Dispatch(70, MailContentRecord("Q", "情人节告白信", "love"));
    ReadMailForm()->ReplyClick();
    EXPECT_EQ(ConfessionBoard().ConfessorCount, 0u);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x31\xaa\x01"}));
}

TEST_F(MailWindowsTest, ReadingAndReplying) {
    // The list window opens first and stays open behind the reading window, which matters for the
    // state checked after the reply.
    Dispatch(62, MailListRecord("Ann", 0, "Hi"));
    Dispatch(70, MailContentRecord(" Ann ", "Hello", "first body"));
    TRud_ReadMailForm* read = ReadMailForm();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(State(), 2);
    // The label marks the blanks at both ends, while the reply below takes the sender unchanged.
    // Marked text in the recipient line would address a different name.
    EXPECT_EQ(read->SenderLabel->Caption, "\nAnn\n");
    EXPECT_EQ(read->TitleLabel->Caption, Padded30("Hello"));
    EXPECT_EQ(read->BodyMemo->Lines.front().substr(0, 10), "first body");

    read->ReplyClick();
    EXPECT_EQ(ReadMailForm(), nullptr);
    TRud_EditMailForm* w = Compose();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->RecipientEditor->Text, " Ann ");
    // "Re:" and the first 27 bytes of the padded title make exactly 30.
    EXPECT_EQ(w->TitleEditor->Text, "Re:" + Padded30("Hello").substr(0, 27));
    EXPECT_EQ(State(), 2);  // until the list window closes
    EXPECT_TRUE(Sent().empty());
    w->CloseClick();

    // A confession letter: the answer is acknowledged and its lines are locked.
    Dispatch(70, MailContentRecord("Q", "情人节告白信", "love"));
    ReadMailForm()->ReplyClick();
    // Pressing reply already sends the acknowledgement to the board, before anything has been
    // written.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x31\xaa\x01"}));
    TRud_EditMailForm* c = Compose(MailPurpose::Confession);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->RecipientEditor->InputEnabled);
    EXPECT_FALSE(c->TitleEditor->InputEnabled);
    EXPECT_EQ(c->TitleEditor->Text, "Re:" + Padded30("情人节告白信").substr(0, 27));
    ClearSent();
    c->SendClick();
    const std::string mail =
        std::string("\x37\xff\x01\x01" "Q") + MailText("Re:" + Padded30("情人节告白信").substr(0, 27), "");
    // No ranking was loaded in this test, so the board is asked first and the mail comes second.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x31\xaa\x02\x02", mail}));

    // A reply to the customer service centre goes to it.
    Dispatch(70, MailContentRecord("客服中心GM", "Q", "a"));
    ReadMailForm()->ReplyClick();
    EXPECT_TRUE(Box().ServiceMailFlag);
}

TEST_F(MailWindowsTest, EmptyContentOpensNothing) {
    // Empty content opens no window and leaves the state alone, whereas an empty list is a valid
    // answer and opens a window with a total of 0.
    Dispatch(70, "");
    EXPECT_EQ(ReadMailForm(), nullptr);
    EXPECT_EQ(State(), 0);
    Dispatch(62, "");
    ASSERT_NE(ListMailForm(), nullptr);
    EXPECT_EQ(ListMailForm()->TotalLabel->Caption, "0");
}

TEST_F(MailWindowsTest, ScrollingTheListMovesTheThumb) {
    std::string payload;
    for (int i = 0; i < 12; ++i) payload += MailListRecord("S", 1, "t");
    Dispatch(62, payload);
    TRud_ListMailForm& list = *ListMailForm();
    const int32_t lowest = list.ListThumb->MinPos, highest = list.ListThumb->MaxPos;
    EXPECT_EQ(list.ListThumb->Top, lowest);
    // At the top, scrolling up has no effect and the first row does not go below 0.
    list.ScrollUp();
    EXPECT_EQ(list.MailBox->FirstRow, 0);
    for (int i = 0; i < 10; ++i) list.ScrollDown();
    // Twelve mails with eight visible rows leave 12 - 8 = 4 as the last first row, so the
    // remaining steps down do nothing.
    EXPECT_EQ(list.MailBox->FirstRow, 4);
    EXPECT_EQ(list.ListThumb->Top, highest);
    // Imitates a drag: the position is set and the handler is called by hand. Half of the track
    // gives half of the four rows, 2.
    list.ListThumb->Top = lowest + (highest - lowest) / 2;
    list.ThumbMoved();
    EXPECT_EQ(list.MailBox->FirstRow, 2);
}

// ---- the pickers ----

class MailPickerTest : public MailWindowsTest {
protected:
    MailPickerTest() {
        // "An" is the beginning of "Ann", so removing one must not touch the other.
        for (const char* name : {"Ann", "Bo", "An"}) set_.FriendNames.push_back(name);
        OpenNewMail(client_.Context());
    }
    ~MailPickerTest() override {
        // The pickers go first: this body runs before the base destructor deletes the compose
        // windows.
        delete std::exchange(FriListForm(), nullptr);
        delete std::exchange(MailListForm(), nullptr);
    }
    // A click on row slot r of the friends picker.
    void PickRow(int r) {
        Tzil_FriListForm& f = *FriListForm();
        handler_.MouseX = f.Left + 20;
        // Rows are 21 pixels high and begin 80 below the window's top; 4 more lands inside the
        // row. Slot 2 is therefore hit at 80 + 42 + 4 = 126. The slot is a visible position, not
        // an index into the friends.
        handler_.MouseY = f.Top + 80 + 21 * r + 4;
        f.MouseDown(0, 0, 0);
    }
    // Refers to the open window's own text, so it must not be kept or called once that window has
    // closed.
    const ByteString& Recipient() { return Compose()->RecipientEditor->Text; }

    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    Tqo_GameSet set_;
    ScopedGlobal<Tqo_GameSet*> setScope_{GameSet(), &set_};
};

TEST_F(MailPickerTest, PickingBuildsTheRecipientListAtEveryOpening) {
    Compose()->FriendsClick();
    ASSERT_NE(FriListForm(), nullptr);
    EXPECT_EQ(FriListForm()->RowCount, 3);
    // While the picker is open, the line cannot be typed into.
    EXPECT_FALSE(Compose()->RecipientEditor->InputEnabled);
    PickRow(0);
    PickRow(1);
    EXPECT_EQ(Recipient(), "Ann,Bo,");
    // Picking a name that is already in the list takes it out again.
    PickRow(0);
    EXPECT_EQ(Recipient(), "Bo,");
    FriListForm()->CloseClick();
    EXPECT_FALSE(Compose()->RecipientEditor->InputEnabled);  // a pick locks the line

    // The second opening: picking still adds, unpicking removes; an equal-prefixed name
    // stays.
    Compose()->FriendsClick();
    PickRow(0);
    PickRow(2);
    EXPECT_EQ(Recipient(), "Bo,Ann,An,");
    PickRow(2);
    EXPECT_EQ(Recipient(), "Bo,Ann,");
    FriListForm()->CloseClick();

    // The list goes out as its names.
    Compose()->SendClick();
    ASSERT_EQ(Sent().size(), 1u);
    // Two names in picked order, each behind its length. The comma at the end of the line produces
    // no third name.
    EXPECT_EQ(Sent()[0].substr(0, 10), std::string("\x37\xff\x02\x02" "Bo" "\x03" "Ann"));
    // Sending empties the picked names, so the next mail does not inherit them.
    EXPECT_TRUE(Box().PickedRecipients.empty());
}

TEST_F(MailPickerTest, ClosingWithoutAPickKeepsTheLineTypableAndOtherPurposesHaveNone) {
    Compose()->FriendsClick();
    FriListForm()->CloseClick();
    EXPECT_TRUE(Compose()->RecipientEditor->InputEnabled);
    // Removes the first whole name that matches and leaves a later duplicate; a name that is not
    // in the list changes nothing.
    EXPECT_EQ(Tzil_FriListForm::RemoveName("Ann,An,Ann,", "Ann"), "An,Ann,");
    EXPECT_EQ(Tzil_FriListForm::RemoveName("Bo,", "Ann"), "Bo,");

    OpenOrganisationMail(client_.Context(), 1);
    // The organisation window has fixed recipients, so its friends button opens no picker.
    Compose(MailPurpose::Organisation)->FriendsClick();
    EXPECT_EQ(FriListForm(), nullptr);
}

// A list of names that holds no name is not refused here: the mail still goes out,
// archived, with a count of 0 names, and the window closes (the server refuses it).
TEST_F(MailPickerTest, AListWithoutANameIsStillSentAndTheWindowCloses) {
    struct Case {
        std::string typed, block;
    };
    const Case cases[] = {
        {",", std::string("\x00", 1)},
        {"abc,", std::string("\x01\x03" "abc")},
        {"", std::string("\x00", 1)},
    };
    for (const Case& c : cases) {
        // The send of the previous round closed the window, so each round needs a new one.
        if (Compose() == nullptr) OpenNewMail(client_.Context());
        // Opening and closing the picker without a pick switches the line to a list of names while
        // it stays typable. Without this step "abc," would be one name including its comma.
        Compose()->FriendsClick();
        FriListForm()->CloseClick();
        ASSERT_TRUE(Compose()->RecipientEditor->InputEnabled);
        for (char ch : c.typed) Compose()->RecipientEditor->InputChar(static_cast<uint8_t>(ch));
        for (char ch : std::string("hi")) Compose()->BodyMemo->InputChar(static_cast<uint8_t>(ch));
        // Goes through the button's own handler, so the link from button to send is covered too.
        Compose()->SendButton->OnClick();
        ASSERT_EQ(Sent().size(), 1u) << c.typed;
        // Two bytes of code, the block and the six bytes of the default title are compared; the
        // blanks, body and date behind them are left out.
        EXPECT_EQ(Sent()[0].substr(0, 2 + c.block.size() + 6), "\x37\xff" + c.block + "无标题") << c.typed;
        EXPECT_EQ(Compose(), nullptr) << c.typed;
        EXPECT_TRUE(Notes().empty()) << c.typed;
        ClearSent();
    }
    const auto archived = ReadMailArchive(role_.CharacterId);
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->Bodies, (std::vector<ByteString>(3, "hi ")));
}

TEST_F(MailPickerTest, TwentyFriendsScrollToTheLastPage) {
    set_.FriendNames.clear();
    for (int i = 0; i < 20; ++i) set_.FriendNames.push_back("F" + std::to_string(i));
    Compose()->FriendsClick();
    Tzil_FriListForm& f = *FriListForm();
    EXPECT_EQ(f.RowCount, 12);
    for (int i = 0; i < 20; ++i) f.ScrollDown();
    // Twenty friends in twelve rows can scroll by 20 - 12 = 8, and further steps stop there.
    EXPECT_EQ(f.TopIndex, 8);
    EXPECT_EQ(f.Thumb->Top, f.Thumb->MaxPos);
    PickRow(0);
    // Slot 0 now stands for friend 0 + 8, so a pick has to add the top index to the clicked slot.
    EXPECT_EQ(Recipient(), "F8,");
}

TEST_F(MailPickerTest, TheArchivePickerPutsAnEarlierBodyIntoTheWindow) {
    Compose()->ArchiveClick();
    ASSERT_NE(MailListForm(), nullptr);
    EXPECT_EQ(MailListForm()->ItemCount, 0);  // no archive yet
    MailListForm()->CloseClick();
    EXPECT_EQ(Compose()->ArchiveOpen, 0);

    // Written straight to the file while the picker is closed: the next opening reads the archive
    // again and finds the mail.
    ASSERT_TRUE(AppendToMailArchive(role_.CharacterId, Padded30("old"), "earlier words"));
    Compose()->ArchiveClick();
    Tzil_MailListForm& a = *MailListForm();
    ASSERT_EQ(a.ItemCount, 1);
    handler_.MouseX = a.Left + 20;
    // A point in the first row of the archive picker, whose rows start at a different height from
    // those of the friends picker.
    handler_.MouseY = a.Top + 75;
    a.MouseDown(0, 0, 0);
    // Only the 13 typed bytes are compared, because the archived body comes back with a blank
    // behind it.
    EXPECT_EQ(Compose()->BodyMemo->Lines.front().substr(0, 13), "earlier words");
}

}  // namespace
}  // namespace qc::test
