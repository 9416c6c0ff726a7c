// The real program, headless on the demo data against the scripted test server: the
// server's probe of the miscellaneous group and its ship query are each answered once
// with the fixed reply of the settings file, an affection invitation from a stranger
// while the own character is fine waits for nobody, and the news records of the
// headquarters, sects, ships and children are handled without any of them being
// reported as not built.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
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

TEST(NewsRepliesEndToEnd, ProbeAndShipQueryAnsweredOnceWithTheFixedReplies) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);

    std::istringstream replies(RunPeerTool("news_more_records.py", "replies"));
    std::string probeHex, shipHex;
    replies >> probeHex >> shipHex;
    ASSERT_EQ(probeHex.size(), 16u);
    ASSERT_EQ(shipHex.size(), 10u);

    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 300\nmiscprobe\nshipquery\naffection 9999\nhqbid 6 1 500000\n"
                               "poisonres 0 1\nsectvotes 9\nnoships\nchildborn 1\nlocated 0 0 0 0\nwait 500\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_NO_FSYNC=1 "
                                "QCLIENT_MAX_TICKS=700 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                                Quote(program.string()) + " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;

    int probes = 0, queries = 0, affection = 0;
    for (const PeerEvent& r : peer.Records()) {
        const std::string whole = ToHex(std::string(1, static_cast<char>(r.code)) + r.payload);
        if (r.code == 69) {
            ++probes;
            EXPECT_EQ(whole, probeHex);
        }
        if (r.code == 102) {
            ++queries;
            EXPECT_EQ(whole, shipHex);
        }
        if (r.code == 163 && !r.payload.empty() && r.payload[0] == 10) ++affection;
    }
    EXPECT_EQ(probes, 1) << out;
    EXPECT_EQ(queries, 1) << out;
    // The peer's own decoders read both replies whole (a cut one is noted "_bad").
    std::map<std::string, int> noted;
    for (const PeerEvent& e : peer.Events()) ++noted[e.event];
    EXPECT_EQ(noted["probe_answer"], 1);
    EXPECT_EQ(noted["value_answer"], 1);
    EXPECT_EQ(noted["probe_answer_bad"] + noted["value_answer_bad"], 0);
    EXPECT_EQ(affection, 0) << out;
    for (const char* part : {"181/33", "186/108", "180", "185/45", "191/39", "186/14", "191/61", "190/17"}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(out.find(std::string("server message ") + part + " ("), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace qc::test
