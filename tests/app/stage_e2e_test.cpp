// The real program, headless on the demo data against the scripted test server, on the
// game stage's main road: the map entry and its ready message with the client's answers,
// characters coming into view with the probe walk answered, a chat line with an item link
// and a system notice shown in the message log, and a battle start cut short dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demo_data.h"
#include "engine/util/keys.h"
#include "platform/files.h"
#include "support/client_run.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    std::string output;
    std::string logs;  // the program's log files, one after the other
    std::vector<PeerEvent> records;
    std::optional<PngImage> frame;
};

// Runs the client against a peer with `script` after the game entry, on the stepped clock
// in step with the peer; the frame 50 ticks after the character leaving view (98, which
// the script sends in both runs before what they differ in) is kept, and the run ends
// there.
GameRun RunGame(const std::string& tail) {
    TempDir dir;
    std::string error;
    EXPECT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    const std::string entry(static_cast<size_t>(4 + 47 + 50) * 2, '0');
    PeerProcess peer({"--accept", "--role-id", "4321"}, "expect 25 5000\nsend 30 " + entry + "\nwait 100\n" + tail);
    ClientRunOptions options;
    options.dump = "code98+50";
    options.maxTicks = 20000;
    const ClientRun client = RunClientHeadless(dir.path(), peer.Port(), options);
    GameRun run;
    run.output = client.out;
    EXPECT_TRUE(client.exited && client.exitCode == 0) << run.output;
    run.records = peer.Records();
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir.path() / "maina" / "log", ec))
        run.logs += platform::ReadWholeFile(f.path()).value_or("");
    run.frame = client.frame;
    return run;
}

const std::string kMapEntry =
    "entermap 1 300 200 4\n"
    "expect 114 5000\n"
    "appear 20 1 300 200 Ann 2 20\n"
    "appear 21 1 340 220 Bo 3 20\n"
    "walk 20 300 200 400 200\n"
    "probe\n"
    "leave 21\n"
    "battlestart 20\n";

TEST(StageEndToEnd, MapEntryReadyAnswersProbeAndChatLineInTheLog) {
    const GameRun with = RunGame(kMapEntry + "chat 1 20 3001:0:50 sword {0} here\nnotice 3 hello\nwait 2000\n");
    // After the map-ready message: WindowOpenNotice 36/5 with option 1, then code 114.
    int notice = -1, code114 = -1, probeReplies = 0;
    const std::string reply = Keys().Bytes("walk_probe_reply_hex");
    for (size_t i = 0; i < with.records.size(); ++i) {
        const PeerEvent& r = with.records[i];
        if (r.code == 36 && r.payload == std::string("\x05\x01", 2) && notice < 0) notice = static_cast<int>(i);
        if (r.code == 114 && code114 < 0) {
            code114 = static_cast<int>(i);
            EXPECT_TRUE(r.payload.empty());
        }
        if (r.code == static_cast<uint8_t>(reply[0]) && r.payload == reply.substr(1)) ++probeReplies;
    }
    EXPECT_GE(notice, 0);
    EXPECT_GT(code114, notice);
    EXPECT_EQ(probeReplies, 1);
    // The cut battle start is dropped with one line and nothing else fails.
    size_t lines = 0;
    const std::string cut = "server message 209 dropped: record too short for its handler; 20 of 20 bytes";
    for (size_t p = with.logs.find(cut); p != std::string::npos; p = with.logs.find(cut, p + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << with.logs;
    EXPECT_EQ(with.output.find("runtime error"), std::string::npos) << with.output;

    // The same road without the chat line and notice: the message log's rows differ.
    const GameRun without = RunGame(kMapEntry + "wait 2000\n");
    ASSERT_TRUE(with.frame.has_value());
    ASSERT_TRUE(without.frame.has_value());
    ASSERT_EQ(with.frame->width, 800u);
    size_t differing = 0;
    for (size_t i = 0; i < with.frame->rgb.size() && i < without.frame->rgb.size(); ++i)
        differing += with.frame->rgb[i] != without.frame->rgb[i];
    EXPECT_GT(differing, 20u);
}

}  // namespace
}  // namespace qc::test
