// The real program, headless on the demo data against the scripted test server: the
// month-fee question answered OK asks for the conversion (127 kind 2), and an
// organisation invitation refused sends the refusal with the inviter's id (79/0).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

TEST(StatusEndToEnd, QuestionsOfTheServerAreAnsweredOnTheWire) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);

    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    ASSERT_FALSE(entry.empty());
    // Inviter 20 is in the player directory; the invitation only comes once the month-fee
    // question has been answered, so the two questions never replace each other.
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nplayers 20:Ann:2\nsend 157 01\nexpect 127 60000\nsend 84 14000000" +
                               "c7ebbcd3c8eb\nexpect 79 60000\nwait 200\n";
    // The question dialog stands at (300, 200): OK at (330, 289), clicked 1490 ticks after
    // the question (157) came. The invitation window stands at (109, 49): its refuse
    // button at (439, 432), clicked 990 ticks after the invitation (84) came; the run ends
    // 200 ticks after that.
    const std::string input = "after code157\ng1490 click 340 298\nafter code84\ng990 click 449 442\n";
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "input.txt", input));
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_NO_FSYNC=1 "
                                "QCLIENT_MAX_TICKS=8000 QCLIENT_END_AT=code84+1190 QCLIENT_INPUT=input.txt SDL_AUDIODRIVER=dummy "
                                "SDL_VIDEODRIVER=dummy " +
                                Quote(program.string()) + " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;

    peer.WaitClosed();
    std::vector<std::string> answers;
    for (const PeerEvent& r : peer.Records()) {
        if (r.code == 127) answers.push_back("127:" + r.payload.substr(0, 1));
        if (r.code == 79) answers.push_back("79:" + r.payload);
    }
    EXPECT_EQ(answers, (std::vector<std::string>{std::string("127:\x02", 5), std::string("79:\x00\x14\x00\x00\x00", 8)}))
        << out;
    EXPECT_EQ(out.find("server message 157"), std::string::npos) << out;
    EXPECT_EQ(out.find("server message 84"), std::string::npos) << out;
}

}  // namespace
}  // namespace qc::test
