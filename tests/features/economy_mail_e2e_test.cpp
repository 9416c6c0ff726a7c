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
#include "support/demo_client_fixture.h"
#include "platform/files.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

TEST(MailEndToEnd, TheMailProbeGetsOneReplyAndTheAnswersArriveWhole) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.path(), error)) << error;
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
    const PngImage f = RunDemo(script, "", "code26+160", 3000);
    ASSERT_EQ(f.width, 800u) << out_;
    // Landed: most of its 132 x 158 cell shows.
    EXPECT_GT(BirdPixels(f), 132 * 158 / 2) << out_;
    EXPECT_TRUE(FindShownText(f, "信件已成功寄给：Ann", 0xFFFF, 20, 74, 268, 74)) << out_;
}

TEST_F(MailBirdEndToEnd, WithoutANewMailNoBirdShows) {
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 300\nmailnotice 0 0\nwait 20000\n";
    const PngImage f = RunDemo(script, "", "code63+300", 3000);
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_EQ(BirdPixels(f), 0) << out_;
}

}  // namespace
}  // namespace qc::test
