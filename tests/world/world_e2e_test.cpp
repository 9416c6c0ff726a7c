// The real program, headless on the demo data against the scripted test server: after the
// game entry the server brings two characters into view, makes one walk with the probe
// record among the walks, and takes the other out of view. The client answers the probe
// once and handles every record without a dropped message.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "demo_data.h"
#include "engine/util/keys.h"
#include "platform/files.h"
#include "support/peer_process.h"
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

TEST(WorldEndToEnd, CharactersAppearWalkWithTheProbeAnsweredAndLeave) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    fs::copy_file(QCLIENT_BINARY, program, fs::copy_options::overwrite_existing);

    // Game entry: clock, a character record without extra entries, the 50-byte block.
    const std::string entry(static_cast<size_t>(4 + 47 + 50) * 2, '0');
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 100\n"
                               "appear 20 1 300 200 Ann 2 20\n"
                               "appear 21 1 340 220 Bo 3 20\n"
                               "walk 20 300 200 400 200\n"
                               "probe\n"
                               "wait 100\n"
                               "leave 21\n"
                               "expect 6 5000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_AUTOLOGIN=1 QCLIENT_MAX_TICKS=300 " +
                                "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote(program.string()) +
                                " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    const std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;

    const std::string reply = Keys().Bytes("walk_probe_reply_hex");
    int replies = 0;
    for (const auto& r : peer.Records()) {
        if (r.code == static_cast<uint8_t>(reply[0]) && r.payload == reply.substr(1)) ++replies;
    }
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(out.find("dropped"), std::string::npos) << out;
}

}  // namespace
}  // namespace qc::test
