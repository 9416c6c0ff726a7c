// The real program, headless on the demo data against the scripted test server: the avatar
// enters the demo's scene map on its portal, whose event (run by the client alone) moves
// it to cell (3, 4) of the same map: the scene-loaded notice 18/3 and the position 7/1
// (70, 90) go out and the figure stands there. That is inside the entrance area, whose
// event is answered with the demo's NPC service effect (kind 19, service 13) and the
// greeting: the client asks once for the billboard (86/9), in the layout the peer's
// catalogue holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_data.h"
#include "demo_scene.h"
#include "world_figures.h"
#include "support/demo_copy.h"
#include "support/client_run.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

// Whether a robe of the demo's figures shows in the box [x0, x1] x [y0, y1].
bool RobeIn(const PngImage& frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            const uint16_t c = Rgb565At(frame, x, y);
            if (c == demo::kDemoFigureA.colour || c == demo::kDemoFigureB.colour) return true;
        }
    return false;
}

TEST(NpcServiceEndToEnd, ThePortalMovesTheAvatarIntoTheEntranceWhoseServiceAsksForTheBillboard) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    const int32_t portalX = demo::kDemoPortalX + demo::kDemoPortalSize / 2, portalY = demo::kDemoPortalY + demo::kDemoPortalSize / 2;
    const std::string entry = RunPeerTool(
        "ground_records.py", "entry --map 0 --x " + std::to_string(portalX) + " --y " + std::to_string(portalY) +
                                 " --value Attr230=2 --value Attr231=2");  // figure A (red)
    ASSERT_FALSE(entry.empty());
    // Effect 7 of the demo's scene-map package is NPC service 13; the greeting after it
    // (effect 0) waits, so the entrance does not fire again.
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nanswer107 7,0\nexpect 86 8000\nwait 1000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.dump = "code125+20";
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The move on the same map: 18/3, then 7/1 with (70, 90), before the entrance's request.
    std::vector<int> order;
    for (const PeerEvent& e : peer.Records()) {
        if (e.code == 18) {
            EXPECT_EQ(e.payload, std::string("\x03", 1));
            order.push_back(18);
        } else if (e.code == 7 && !e.payload.empty() && e.payload[0] == 1) {
            EXPECT_EQ(e.payload.substr(0, 5), std::string("\x01\x46\x00\x5a\x00", 5)) << "position 70, 90";
            order.push_back(7);
        } else if (e.code == 107) {
            order.push_back(107);
        }
    }
    EXPECT_EQ(order, (std::vector<int>{18, 7, 107})) << run.out;
    // The figure stands at (70, 90) (the camera at the map's corner): its robe covers the
    // feet's column from 21 pixels above them (three-quarter size) or less; the portal is
    // empty.
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    EXPECT_TRUE(RobeIn(*run.frame, 66, 60, 74, 95));
    EXPECT_FALSE(RobeIn(*run.frame, portalX - 15, portalY - 40, portalX + 15, portalY + 10));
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
