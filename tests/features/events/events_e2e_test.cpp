// The real program, headless on the demo data against the scripted test server, in the
// game stage: the event group's check requests are answered with the settings' values
// (the peer checks them), a martial-arts list of 100 bytes is dropped with one log line
// while the messages after it are handled (game points, a timed effect added and
// expired), and the deletion date opens the list pop-up whose fourth line, clicked,
// sends the cancellation. (The demo's tiny font inks none of these texts' glyphs, so the
// texts themselves are checked by the unit tests, not in pixels.)
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "platform/files.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

int EventsE2eLogLines(const fs::path& logs, const std::string& text) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(logs, ec)) {
        if (e.path().filename().string().rfind("ErrorLog", 0) != 0) continue;
        const std::string body = platform::ReadWholeFile(e.path()).value_or("");
        for (size_t at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++n;
    }
    return n;
}

TEST(EventsEndToEnd, CheckRepliesGamePointsTimedEffectAndTheDeletionDatePopUp) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.path(), error)) << error;
    fs::copy_file(QCLIENT_BINARY, dir.path() / "maina" / "qclient", fs::copy_options::overwrite_existing);
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 100\n"
                               "event 26\nevent 27\nevent 28\nevent 29\n"
                               "expect 83 5000\nexpect 18 5000\nexpect 38 5000\nexpect 22 5000\n"
                               "artlist 100\n"
                               "gamepoints 12345\n"
                               "effectadd 501 3723000\n"
                               "effectexpire 501\n"
                               "deletiondate 2026-01-01\n"
                               "expect 49 30000\n";
    // The pop-up (280, 140, 295 x 326) spreads its six lines from y 250 at 32-pixel steps:
    // line 4 at y 346.
    const std::string input = "900 click 427 336\n";
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "input.txt", input));
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_NO_FSYNC=1 "
                                "QCLIENT_MAX_TICKS=1100 QCLIENT_INPUT=input.txt "
                                "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                                Quote((dir.path() / "maina" / "qclient").string()) + " -gwsip 127.0.0.1 -gwsport " +
                                std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;

    // The four replies, each checked by the peer against the settings file.
    int good = 0, bad = 0, cancel = 0;
    for (const PeerEvent& r : peer.Events()) {
        if (r.event == "check_reply_ok") ++good;
        if (r.event == "check_reply_bad") ++bad;
        if (r.event == "record" && r.code == 49 && r.payload == std::string(1, static_cast<char>(195))) ++cancel;
    }
    EXPECT_EQ(good, 4) << out;
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(cancel, 1);
    // The short list: one log line, and the messages after it were handled.
    EXPECT_EQ(EventsE2eLogLines(dir.path() / "maina" / "log", "server message 50 dropped"), 1) << out;
}

}  // namespace
}  // namespace qc::test
