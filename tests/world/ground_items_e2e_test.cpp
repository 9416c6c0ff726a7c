// The real program, headless on the demo data against the scripted test server: another
// player puts an item down near the avatar and the map shows its ground picture there;
// the map's ground list with the server's probe among its records is answered once, and
// a removal takes the item off the map while the other stays.
//
// Picking an item up has no scripted path: the map's items are not hover targets of the
// mouse routing yet, so no click reaches them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demo_data.h"
#include "demo_items.h"
#include "engine/util/keys.h"
#include "platform/files.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

struct GroundRun {
    int status = -1;
    std::string output;
    std::optional<PngImage> image;
    std::vector<PeerEvent> records;

    bool Shows(int x, int y, uint16_t colour) const {
        if (!image || x < 0 || y < 0 || x >= static_cast<int>(image->width) || y >= static_cast<int>(image->height))
            return false;
        uint8_t r = 0, g = 0, b = 0;
        Rgb565ToRgb8(colour, r, g, b);
        const size_t at = (static_cast<size_t>(y) * image->width + static_cast<size_t>(x)) * 3;
        return image->rgb[at] == r && image->rgb[at + 1] == g && image->rgb[at + 2] == b;
    }
};

// The game entry puts the avatar at (0, 0) of the demo tile map, so the view stays at the
// map's top-left corner and map points are screen points.
GroundRun RunGroundAndDump(const fs::path& root, const std::string& steps, const std::string& when) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0");
    PeerProcess peer({"--accept", "--role-id", "4321"}, "expect 25 5000\nsend 30 " + entry + "\nwait 100\n" + steps);
    const fs::path png = root / "frame.png";
    fs::remove(png);
    const std::string command = "cd " + Quote(root.string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_NO_FSYNC=1 " +
                                "QCLIENT_MAX_TICKS=20000 QCLIENT_EXIT_AFTER_DUMP=1 QCLIENT_DUMP=" +
                                Quote(png.string() + "@" + when) + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                                Quote((root / "maina" / "qclient").string()) + " -gwsip 127.0.0.1 -gwsport " +
                                std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((root / "out.txt").string()) + " 2>&1";
    GroundRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = platform::ReadWholeFile(root / "out.txt").value_or("");
    if (const auto file = platform::ReadWholeFile(png)) {
        std::string error;
        run.image = ReadRgbPng(*file, error);
    }
    run.records = peer.Records();
    return run;
}

// An item's small ground picture (27 x 27 on the tile map) starts 18 pixels left of and
// above its point; these are points well inside it.
std::vector<std::pair<int, int>> InsideItemAt(int x, int y) {
    return {{x - 18, y - 18}, {x - 18 + 26, y - 18 + 26}, {x - 5, y - 5}};
}

class GroundItemsEndToEnd : public ::testing::Test {
protected:
    GroundItemsEndToEnd() {
        std::string error;
        EXPECT_TRUE(demo::WriteDemoData(dir.path(), error)) << error;
        fs::copy_file(QCLIENT_BINARY, dir.path() / "maina" / "qclient", fs::copy_options::overwrite_existing);
    }
    TempDir dir;
    const std::string item = std::to_string(demo::kDemoGroundItemId);
};

TEST_F(GroundItemsEndToEnd, AnItemPutDownNearTheAvatarShowsItsGroundPicture) {
    const GroundRun run =
        RunGroundAndDump(dir.path(), "putdown 20:" + item + ":0:0:300:250\nwait 300\n", "code13+3");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(run.image.has_value()) << run.output;
    for (const auto& [x, y] : InsideItemAt(300, 250))
        EXPECT_TRUE(run.Shows(x, y, demo::kDemoGroundItemColour)) << x << "," << y;
    // Just outside the picture the map shows its ground.
    EXPECT_FALSE(run.Shows(300 - 19, 250 - 19, demo::kDemoGroundItemColour));
    EXPECT_FALSE(run.Shows(300 + 9, 250 + 9, demo::kDemoGroundItemColour));
}

TEST_F(GroundItemsEndToEnd, TheGroundListAnswersItsProbeOnceAndARemovalClearsOneItem) {
    const GroundRun run = RunGroundAndDump(dir.path(),
                                     "grounditems probe " + item + ":0:0:300:250 " + item +
                                         ":0:0:180:250\nexpect 61 5000\nwait 100\ngroundgone " + item +
                                         ":0:0:300:250\nwait 300\n",
                                     "code53+3");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(run.image.has_value()) << run.output;
    for (const auto& [x, y] : InsideItemAt(300, 250))
        EXPECT_FALSE(run.Shows(x, y, demo::kDemoGroundItemColour)) << x << "," << y;
    for (const auto& [x, y] : InsideItemAt(180, 250))
        EXPECT_TRUE(run.Shows(x, y, demo::kDemoGroundItemColour)) << x << "," << y;
    const std::string reply = Keys().Bytes("ground_probe_reply_hex");
    int replies = 0;
    for (const PeerEvent& r : run.records)
        if (r.code == static_cast<uint8_t>(reply[0]) && r.payload == reply.substr(1)) ++replies;
    EXPECT_EQ(replies, 1);
}

}  // namespace
}  // namespace qc::test
