// The real program, headless on the demo data against the scripted test server: the
// scene map's entrance event is answered with the demo's NPC service effect (kind 19,
// service 13) and the greeting: the client asks once for the billboard (86/9), in the
// layout the peer's catalogue holds.
#include <gtest/gtest.h>

#include <string>

#include "demo_data.h"
#include "support/demo_copy.h"
#include "support/client_run.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

TEST(NpcServiceEndToEnd, TheEntrancesServiceEffectAsksForTheBillboard) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 40 --y 40");
    ASSERT_FALSE(entry.empty());
    // Effect 7 of the demo's scene-map package is NPC service 13; the greeting after it
    // (effect 0) waits, so the entrance does not fire again.
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nanswer107 7,0\nexpect 86 8000\nwait 1000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    int requests = 0;
    for (const PeerEvent& e : peer.Records())
        if (e.code == 86) {
            EXPECT_EQ(e.payload, std::string("\x09", 1)) << "BillboardRequest with 9";
            ++requests;
        }
    EXPECT_EQ(requests, 1) << run.out;
    int mismatches = 0;
    for (const PeerEvent& e : peer.Events()) mismatches += e.event == "catalogue_mismatch";
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace qc::test
