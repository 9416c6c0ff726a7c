// Mail from the server: the content and list states, the new-mail notice with its probe,
// and the phone text results.
#include <gtest/gtest.h>

#include "features/economy/economy_module.h"
#include "features/economy/rud_mail.h"
#include "features/economy_fixture.h"
#include "net/msg_registry.h"
#include "windows/qo_controlform.h"

namespace qc::test {
namespace {

std::string MailSubject(const std::string& s) { return s + std::string(30 - s.size(), ' '); }

std::string ContentEntry(const std::string& sender, const std::string& subject, const std::string& body) {
    return std::string(1, static_cast<char>(sender.size())) + sender +
           std::string(1, static_cast<char>(30 + body.size())) + MailSubject(subject) + body;
}

std::string ListEntry(const std::string& sender, uint8_t read, const std::string& subject) {
    return std::string(1, static_cast<char>(sender.size())) + sender + std::string(1, static_cast<char>(read)) +
           MailSubject(subject);
}

class MailTest : public EconomyTest {
protected:
    MailBox& Box() { return client_.Context().Module<EconomyModule>().Mail(); }
    Tqo_ControlForm bar_;
    ScopedGlobal<Tqo_ControlForm*> barScope_{ControlForm(), &bar_};
};

TEST_F(MailTest, NoticeProbeSystemSendersFullMailboxAndIndicator) {
    ASSERT_NE(bar_.Bird, nullptr);
    // The probe is answered with the installation's reply and nothing else happens.
    Dispatch(63, EcoLe(0, 4) + EcoLe(250, 1));
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x3f\xfa"}));
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(bar_.Bird->NewMail, 0);
    EXPECT_TRUE(Box().AllRead);
    ClearSent();

    Dispatch(63, EcoLe(100000005, 4) + EcoLe(1, 1));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"客服中心 GM5寄信给你"}));
    EXPECT_EQ(bar_.Bird->NewMail, 1);
    EXPECT_EQ(bar_.Bird->Sheet, bar_.Bird->Sheets[0]);  // "yu029"
    EXPECT_FALSE(Box().AllRead);

    Dispatch(63, EcoLe(100000000, 4) + EcoLe(0, 1));
    EXPECT_EQ(Notes().back(), "系统寄信给你");

    // Sender 0 carries the indicator's state itself.
    Dispatch(63, EcoLe(0, 4) + EcoLe(0, 1));
    EXPECT_EQ(bar_.Bird->NewMail, 0);
    EXPECT_EQ(bar_.Bird->Sheet, bar_.Bird->Sheets[1]);  // "yu030"
    Dispatch(63, EcoLe(0, 4) + EcoLe(3, 1));
    EXPECT_EQ(bar_.Bird->NewMail, 1);

    // The mailbox is full: an unknown sender changes nothing, the indicator stays off.
    Dispatch(63, EcoLe(0, 4) + EcoLe(0, 1));
    const size_t notes = Notes().size();
    Dispatch(63, EcoLe(4242, 4) + EcoLe(255, 1));
    EXPECT_EQ(Notes().size(), notes);
    EXPECT_EQ(bar_.Bird->NewMail, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MailTest, ContentFillsTheReadStateAndMakesTheReadWindowCurrent) {
    Dispatch(70, ContentEntry("Ann", "Hello", "first body") + ContentEntry("Bo", "Again", ""));
    const TRud_Mail& m = Box().ReadState;
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(m.Senders[1], "Bo");
    EXPECT_EQ(m.Subjects[0], MailSubject("Hello"));
    EXPECT_EQ(m.Bodies[0], "first body");
    EXPECT_EQ(m.Bodies[1], "");
    EXPECT_EQ(Box().Current, MailWindow::Read);

    // A later content replaces the state.
    Dispatch(70, ContentEntry("Cy", "One", "x"));
    EXPECT_EQ(Box().ReadState.Count(), 1);
}

TEST_F(MailTest, ListIsOnlyKeptWhileTheReadOrComposeWindowIsCurrent) {
    for (MailWindow current : {MailWindow::Read, MailWindow::Compose}) {
        Box().Current = current;
        Dispatch(62, ListEntry("Ann", 1, "a") + ListEntry("Bo", 1, "b"));
        EXPECT_EQ(Box().ListState.Count(), 2);
        EXPECT_EQ(Box().Current, current);
        EXPECT_TRUE(Box().AllRead);
    }
    Box().Current = MailWindow::None;
    Dispatch(62, ListEntry("Ann", 1, "a") + ListEntry("Bo", 0, "b"));
    EXPECT_EQ(Box().ListState.Subjects[1], MailSubject("b"));
    EXPECT_EQ(Box().Current, MailWindow::List);
    EXPECT_FALSE(Box().AllRead);
}

// An entry that ends before its length byte, or whose length cannot hold its subject,
// drops the rest of its record; what was read before it stays and no reading window opens.
TEST_F(MailTest, CutEntriesStopTheRecord) {
    struct Case {
        uint8_t code;
        std::string payload;
        int kept;
    };
    const std::string good = ContentEntry("Ann", "s", "b");
    const Case cases[] = {
        {70, good + "\x03" "Bob" "\x10" + MailSubject("short"), 1},  // rest shorter than the subject
        {70, good + "\x09" "Bo", 1},                                 // sender cut
    };
    for (const Case& c : cases) {
        Box() = MailBox{};
        Dispatch(c.code, c.payload);
        const TRud_Mail& m = c.code == 70 ? Box().ReadState : Box().ListState;
        EXPECT_EQ(m.Count(), c.kept) << c.payload.size();
        EXPECT_EQ(Box().Current, MailWindow::None);
    }
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), 2u);
    // A notice without its state byte does nothing.
    Dispatch(63, EcoLe(0, 4));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), 3u);
    // The sender id is signed: one with its top bit set is neither the system nor the
    // customer service, so no notice names it, but its mail waits like any other.
    ASSERT_NE(bar_.Bird, nullptr);
    const size_t notes = Notes().size();
    Dispatch(63, EcoLe(-5, 4) + EcoLe(1, 1));
    EXPECT_EQ(bar_.Bird->NewMail, 1);
    EXPECT_FALSE(Box().AllRead);
    EXPECT_EQ(Notes().size(), notes);
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), 3u);
}

// A record cut after its length byte keeps what arrived: its title or body is shorter, it
// counts, and the mail is read.
TEST_F(MailTest, ARecordCutAfterItsLengthByteKeepsAShorterTitleOrBody) {
    const std::string good = ContentEntry("Ann", "s", "b");
    struct Case {
        std::string tail;
        ByteString subject, body;
    };
    const Case cases[] = {
        {"\x03" "Bob" "\x25" + MailSubject("cut") + "bo", MailSubject("cut"), "bo"},  // body cut
        {"\x03" "Bob" "\x25" "tit", "tit", ""},                                      // title cut
    };
    for (const Case& c : cases) {
        Box() = MailBox{};
        Dispatch(70, good + c.tail);
        const TRud_Mail& m = Box().ReadState;
        ASSERT_EQ(m.Count(), 2) << c.subject;
        EXPECT_EQ(m.Senders[1], "Bob");
        EXPECT_EQ(m.Subjects[1], c.subject);
        EXPECT_EQ(m.Bodies[1], c.body);
        EXPECT_EQ(Box().Current, MailWindow::Read);
    }
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), 0u);
}

// A mail-list header cut short still counts with what arrived of it, and the list shows.
TEST_F(MailTest, ACutListHeaderStillCounts) {
    struct Case {
        std::string tail;
        ByteString sender, subject;
        uint8_t read;
    };
    const Case cases[] = {
        {std::string("\x03" "Bob") + '\0' + "abc", "Bob", "abc", 0},  // title cut
        {"\x03" "Bob", "Bob", "", 1},                 // no flag: counts as read
        {"\x09" "Bo", "Bo", "", 1},                   // sender cut
    };
    for (const Case& c : cases) {
        Box() = MailBox{};
        Dispatch(62, ListEntry("Ann", 1, "a") + c.tail);
        const TRud_Mail& m = Box().ListState;
        ASSERT_EQ(m.Count(), 2) << c.tail;
        EXPECT_EQ(m.Senders[1], c.sender);
        EXPECT_EQ(m.Subjects[1], c.subject);
        EXPECT_EQ(m.ReadFlags[1], c.read);
        EXPECT_EQ(Box().AllRead, c.read != 0);
        EXPECT_EQ(Box().Current, MailWindow::List);
    }
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), 0u);
}

TEST_F(MailTest, PhoneTextResults) {
    Dispatch(151, EcoLe(1, 1) + EcoLe(37, 4));
    Dispatch(151, EcoLe(2, 1) + EcoLe(0, 4));
    for (int sub = 3; sub <= 10; ++sub) Dispatch(151, EcoLe(sub, 1) + EcoLe(9, 4));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"简讯发送成功  剩余点数:37点", "简讯发送失败  剩余点数:0点"}));
}

}  // namespace
}  // namespace qc::test
