// The real program, started headless on the demo data against the scripted test server,
// logs in with the command line's account and reaches the game stage, recording what it
// receives; its shutdown then writes "Other.dat" and the role's settings.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/prlfile.h"
#include "demo_data.h"
#include "net/record_replay.h"
#include "platform/files.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out.push_back(c);
    }
    return out + "'";
}

// The game entry (code 30): a 4-byte clock, then a character record with no extra
// entries (2-byte count 0, 45 further bytes) and the 50-byte entry block.
std::string GameEntryHex() { return std::string((4 + 47 + 50) * 2, '0'); }

TEST(MainProgramEndToEnd, LogsInHeadlessAndReachesTheGameStage) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    fs::copy_file(QCLIENT_BINARY, program, fs::copy_options::overwrite_existing);

    PeerProcess peer({"--accept", "--role-id", "4321"}, "expect 25 5000\nsend 30 " + GameEntryHex() + "\n");
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_AUTOLOGIN=1 QCLIENT_EXIT_AT_STAGE=3 QCLIENT_MAX_TICKS=1500 " +
                                "QCLIENT_RECORD=" + Quote((dir.path() / "session.rec").string()) + " " +
                                "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote(program.string()) +
                                " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << platform::ReadWholeFile(dir.path() / "out.txt").value_or("");

    bool login = false, enter = false;
    for (const auto& r : peer.Records()) {
        login |= r.code == 1;
        enter |= r.code == 25;
    }
    EXPECT_TRUE(login);
    EXPECT_TRUE(enter);
    // The recorded stream holds the login result and the game entry, in that order.
    std::vector<int> received;
    for (const RecordedRecord& r : ReadStreamFile(dir.path() / "session.rec")) {
        if (r.code == 1 || r.code == 30) received.push_back(r.code);
    }
    EXPECT_EQ(received, (std::vector<int>{1, 30}));
    // Shutdown: "Other.dat" (windowed, no auto-resume) and the role file under the
    // newly created prlfile.
    EXPECT_EQ(platform::ReadWholeFile(dir.path() / "maina" / "Other.dat").value_or(""), std::string("\0\0", 2));
    const auto role = platform::ResolveName(dir.path() / "share", RoleFileName(4321));
    ASSERT_TRUE(role.has_value());
    EXPECT_TRUE(platform::FileExists(*role));
}

// The harness switches of the real program: on the stepped clock, a scripted click leaves
// the intro, and the frame of the tick that reaches the login stage is written as a PNG.
TEST(MainProgramEndToEnd, ScriptedInputSteppedClockAndFrameDump) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    fs::copy_file(QCLIENT_BINARY, program, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "input.txt", "# leave the intro\n3 click 400 300\n"));
    const fs::path png = dir.path() / "login.png";
    auto run = [&](const std::string& extra) {
        const std::string command = "cd " + Quote(dir.path().string()) + " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 " +
                                    "QCLIENT_EXIT_AT_STAGE=1 QCLIENT_MAX_TICKS=40 " + extra +
                                    " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote(program.string()) + " > " +
                                    Quote((dir.path() / "out.txt").string()) + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Without the click the intro stays and the tick limit ends the run.
    EXPECT_EQ(run(""), 3) << platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    EXPECT_EQ(run("QCLIENT_INPUT=input.txt QCLIENT_DUMP=" + Quote(png.string() + "@stage1")), 0)
        << platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    const auto file = platform::ReadWholeFile(png);
    ASSERT_TRUE(file.has_value());
    const auto img = ReadRgbPng(*file, error);
    ASSERT_TRUE(img.has_value()) << error;
    EXPECT_EQ(img->width, 800u);
    EXPECT_EQ(img->height, 600u);
    // A malformed script or dump switch ends the start with a message.
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "bad.txt", "3 clack 1 1\n"));
    EXPECT_EQ(run("QCLIENT_INPUT=bad.txt"), 2);
    EXPECT_NE(platform::ReadWholeFile(dir.path() / "out.txt").value_or("").find("line 1"), std::string::npos);
    EXPECT_EQ(run("QCLIENT_DUMP=nowhen.png"), 2);
}

}  // namespace
}  // namespace qc::test
