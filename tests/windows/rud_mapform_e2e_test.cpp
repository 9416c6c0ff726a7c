// The real program, headless on the demo data against the scripted test server: Ctrl+M
// on the demo's tile map opens the world map and asks for its markers (122, no further
// bytes); after the server's 149 the blink frames show the own marker ("inf005", red in
// the demo) at the fixed point of map 9001 and the server's markers ("inf006", white) at
// their tile-rule points; a key closes the map again.
// The log's name pop-up, the same way: Ann (id 20) says hello; a right click on her line
// opens the pop-up, and its first entry ("设成拒听者") writes her 21-byte record into the
// role's block file (read back by the peer's own reader, prl_files.py). Blocking her a
// second time reads the file again and only notes "已经设定过".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kOwnMarker = 0xF800;
constexpr uint16_t kServerMarker = 0xFFFF;
constexpr uint16_t kCentrePage = 0x2986;  // "Map031", the page at world (0, 0)
constexpr uint16_t kNamePop = 0xCE59;     // "org009", the log's name pop-up

int MapCountColour(const PngImage& f, int left, int top, int right, int bottom, uint16_t colour) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += Rgb565At(f, x, y) == colour;
    return n;
}

class WorldMapEndToEnd : public DemoClientTest {};

TEST_F(WorldMapEndToEnd, CtrlMAsksForMarkersAndShowsThemOnBlinkFrames) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300");
    ASSERT_FALSE(entry.empty());
    // Map 1000 at (0, 0) is world (395, -6): only its lower six rows show on page (0, 0);
    // at (3200, 3200) it is world (495, 94).
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nexpect 122 60000\nmapmarker 1000:0:0 1000:3200:3200\n";
    // Ctrl+M 600 ticks after the game entry; the frames and the closing key count from the
    // markers' arrival (149).
    const std::string input = "600 key ctrl+M\nafter code149\ng99 key SPACE\n";
    const PngImage f = RunDemo(script, input, "code149+119", 3000, "QCLIENT_INPUT_AFTER=code30 QCLIENT_EXIT_AFTER_DUMP=1",
                               {39, 40}, "code149");
    ASSERT_EQ(f.width, 800u);
    ASSERT_EQ(Sent(122), std::vector<std::string>{""}) << out_;
    ASSERT_EQ(steps_.count(39), 1u);
    ASSERT_EQ(steps_.count(40), 1u);
    // One of two frames in a row is a blink frame; the other shows the map without them.
    const bool firstBlinks = MapCountColour(steps_.at(39), 345, 444, 357, 456, kOwnMarker) == 144;
    const PngImage& on = steps_.at(firstBlinks ? 39 : 40);
    const PngImage& off = steps_.at(firstBlinks ? 40 : 39);
    // The own marker: map 9001 puts it at world (345, 444), the page origin is (0, 0).
    EXPECT_EQ(MapCountColour(on, 345, 444, 357, 456, kOwnMarker), 144);
    EXPECT_EQ(MapCountColour(on, 495, 94, 507, 106, kServerMarker), 144);
    EXPECT_EQ(MapCountColour(on, 395, 0, 407, 6, kServerMarker), 72);
    EXPECT_EQ(MapCountColour(off, 345, 444, 357, 456, kOwnMarker), 0);
    EXPECT_EQ(MapCountColour(off, 495, 94, 507, 106, kServerMarker), 0);
    EXPECT_EQ(MapCountColour(off, 495, 94, 507, 106, kCentrePage), 144);
    // The key closed it: the page no longer covers the screen.
    EXPECT_LT(MapCountColour(f, 300, 100, 500, 300, kCentrePage), 200 * 200 / 2);
}

class NamePopEndToEnd : public DemoClientTest {
protected:
    // The block files the run left anywhere in the demo folder.
    std::vector<fs::path> BlockFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
            if (e.is_regular_file() && e.path().extension() == ".stp") out.push_back(e.path());
        return out;
    }
};

TEST_F(NamePopEndToEnd, ARightClickOnAnnsLineBlocksHerInTheBlockFile) {
    // The run ends on its dump, counted from Ann's line like the input.
    const std::string script = EnterVillageScript() + "wait 100\nplayers 20:Ann:2\nwait 100\nchat 1 20 - hello\nwait 60000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.dump = "code4.1+130";
    options.stepDumps = {50, 70};
    options.stepAnchor = "code4.1";
    options.extraEnv = "QCLIENT_NOTES=1";
    // The log's mode button (window view), then twice a right click on her line and a
    // click on the pop-up's first entry.
    options.input =
        "after code4.1\n"
        "g20 click 5 81\n"
        "g40 rclick 60 103\n"
        "g60 click 80 100\n"
        "g80 rclick 60 103\n"
        "g100 click 80 100\n";
    const ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.out;
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    ASSERT_EQ(run.steps.count(50), 1u) << run.out;
    ASSERT_EQ(run.steps.count(70), 1u) << run.out;
    // The pop-up ("org009", 122 x 122 in the demo) opens 20 pixels above the right click
    // and is gone once its entry was clicked.
    EXPECT_GT(MapCountColour(run.steps.at(50), 60, 83, 182, 205, kNamePop), 14000);
    EXPECT_EQ(MapCountColour(run.steps.at(70), 60, 83, 182, 205, kNamePop), 0);

    const std::vector<fs::path> files = BlockFiles();
    ASSERT_EQ(files.size(), 1u) << run.out;
    EXPECT_EQ(fs::file_size(files[0]), 2u + 21u);
    EXPECT_EQ(RunPeerTool("prl_files.py", "stp " + Quote(files[0].string())), "20:Ann");
    // The second block found her listed already.
    EXPECT_NE(run.out.find("note: " + platform::GbkToUtf8("已经设定过")), std::string::npos) << run.out;
}

}  // namespace
}  // namespace qc::test
