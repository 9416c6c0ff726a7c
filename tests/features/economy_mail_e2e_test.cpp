// The real program, headless on the demo data against the scripted test server: after
// the game entry the server probes through a mail notice, announces a new mail and
// answers a sent mail; the client answers the probe with exactly one fixed reply and
// drops none of the records.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "support/demo_copy.h"
#include "support/demo_client_fixture.h"
#include "platform/files.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/coded_font.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

TEST(MailEndToEnd, TheMailProbeGetsOneReplyAndTheAnswersArriveWhole) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);

    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 300\nmailnotice 0 250\nmailnotice 0 1\nserviceresult 3 Ann\n"
                               "smsresult 1 12\nmailnotice 0 250\nwait 500\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_NO_FSYNC=1 "
                                "QCLIENT_MAX_TICKS=900 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                                Quote(program.string()) + " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;

    int replies = 0;
    for (const PeerEvent& r : peer.Records()) {
        if (r.code == 0x3f) {
            ++replies;
            EXPECT_EQ(r.payload, "\xfa");
        }
    }
    // Two probes, two replies: one each, and nothing else answers a mail notice.
    EXPECT_EQ(replies, 2) << out;
    EXPECT_EQ(out.find("server message 63"), std::string::npos) << out;
    EXPECT_EQ(out.find("server message 26"), std::string::npos) << out;
}

class MailBirdEndToEnd : public DemoClientTest {};

// The landed mail bird: the pixels of the bird's sheets ("yu029", its still picture) in the
// bird's column at the right edge (above the control bar, or above the second message
// window while that is shown).
int BirdPixels(const PngImage& f) {
    constexpr uint16_t kDemoBirdColour = 0x8C51;  // the demo's bird sheets
    int n = 0;
    for (int y = 200; y < 600; ++y)
        for (int x = 668; x < 800; ++x) n += Rgb565At(f, x, y) == kDemoBirdColour;
    return n;
}

TEST_F(MailBirdEndToEnd, ANewMailLandsTheBirdAndASentMailIsNotedOnTheNoticeLine) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    ASSERT_FALSE(entry.empty());
    // The mail's result comes once the bird has landed; its note runs across the notice
    // line from the right and shows whole about 160 ticks later.
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 300\nmailnotice 0 1\nwait 2500\nserviceresult 3 Ann\nwait 20000\n";
    const PngImage f = RunDemo(script, "", "code26+160", 20000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    // Landed: most of its 132 x 158 cell shows.
    EXPECT_GT(BirdPixels(f), 132 * 158 / 2) << out_;
    EXPECT_TRUE(FindShownText(f, "信件已成功寄给：Ann", 0xFFFF, 20, 74, 268, 74)) << out_;
}

TEST_F(MailBirdEndToEnd, WithoutANewMailNoBirdShows) {
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 300\nmailnotice 0 0\nwait 20000\n";
    const PngImage f = RunDemo(script, "", "code63+300", 3000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_EQ(BirdPixels(f), 0) << out_;
}

// The whole round: a new mail lands the bird, its click asks for the list, the list's row
// asks for the mail, the reading window's reply opens the compose window with the sender
// and "Re:" title, and the typed answer goes out as exactly one mail, archived beside the
// program.
class MailRoundEndToEnd : public DemoClientTest {};

TEST_F(MailRoundEndToEnd, TheBirdOpensTheListAMailIsReadAndAnswered) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    ASSERT_FALSE(entry.empty());
    const std::string list = RunPeerTool("result_records.py", "maillist Ann:0:Hello Bob:1:Old");
    const std::string content = RunPeerTool("result_records.py", "mailcontent Ann:Hello:first-body");
    ASSERT_FALSE(list.empty());
    ASSERT_FALSE(content.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nmailnotice 0 1\nexpect 56 30000\nsend 62 " + list +
                               "\nexpect 58 30000\nsend 70 " + content +
                               "\nexpect 55 30000\nserviceresult 3 Ann\nwait 20000\n";
    // The landed bird takes clicks in its 42 x 23 foot area (above the second message
    // window, whose top is 492); the list's row 0 text starts
    // 40 pixels into the list at (339, 176); the reading window's reply and the compose
    // window's send are their windows' lower-left buttons.
    // The bird's click counts from the entry (code 30); the row's from the list's arrival
    // (62), the reply's, the typing and the send's from the mail's (70); so do the frames.
    const std::string input = "700 click 700 428\nafter code62\ng99 click 389 191\nafter code70\ng99 click 290 335\n"
                              "g149 type my-answer\ng199 click 455 335\n";
    anchoredSteps_ = {{"code62", 89}, {"code70", 90}, {"code70", 189}};
    const PngImage f = RunDemo(script, input, "code26+160", 4000, "QCLIENT_INPUT_AFTER=code30 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;

    EXPECT_EQ(Sent(56), (std::vector<std::string>{""})) << out_;
    EXPECT_EQ(Sent(58), (std::vector<std::string>{std::string(1, '\0')})) << out_;
    ASSERT_EQ(Sent(55).size(), 1u) << out_;
    std::vector<std::string> mails;
    for (const PeerEvent& e : events_)
        if (e.event == "mail_sent") mails.push_back(e.payload);
    std::string title = "Re:Hello";
    title.resize(30, ' ');
    ASSERT_EQ(mails.size(), 1u) << out_;
    EXPECT_EQ(mails[0], "Ann\n" + title + "\nmy-answer") << out_;

    // The list showed the unread row and the counts.
    ASSERT_EQ(steps_.count(89), 1u) << out_;
    EXPECT_TRUE(FindShownText(steps_.at(89), " 未读 Hello", 0xF800, 350, 180, 380, 200)) << out_;
    EXPECT_TRUE(FindShownText(steps_.at(89), "2", 0xF800, 370, 80, 400, 100)) << out_;
    // The reading window showed the sender and the body.
    ASSERT_EQ(steps_.count(90), 1u) << out_;
    EXPECT_TRUE(FindShownText(steps_.at(90), "Ann", 0xFFFF, 280, 85, 300, 100)) << out_;
    EXPECT_TRUE(FindShownText(steps_.at(90), "Hello", 0x001F, 280, 115, 300, 135)) << out_;
    // The memo takes the last byte of a loaded text for its line mark (a mail's text ends
    // in the blank after its date).
    EXPECT_TRUE(FindShownText(steps_.at(90), "first-bod", 0xFFFF, 225, 160, 260, 180)) << out_;
    // The typed answer stood in the compose window's body.
    ASSERT_EQ(steps_.count(189), 1u) << out_;
    EXPECT_TRUE(FindShownText(steps_.at(189), "my-answer", 0xFFFF, 425, 160, 460, 180)) << out_;
    EXPECT_TRUE(FindShownText(f, "信件已成功寄给：Ann", 0xFFFF, 20, 74, 268, 74)) << out_;

    // The archive beside the program holds the one mail, readable by the player alone.
    const fs::path archive = dir_.path() / "share" / "prlfile" / "qv0000004321_mail.lst";
    const auto bytes = platform::ReadWholeFile(archive);
    ASSERT_TRUE(bytes) << out_;
    EXPECT_EQ(bytes->substr(0, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(fs::status(archive).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

}  // namespace
}  // namespace qc::test
