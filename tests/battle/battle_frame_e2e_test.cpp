// The real program, headless on the demo data against the scripted test server, with its
// own id among the developer ids of its settings file: the server starts an arena battle
// (kind 4) and sends the rosters, a training dummy joining on a cell in view. The battle
// keys reach the battle through the one input router: the scripted Insert presses
// (BattleChargeToggle of the developer keys) go out as battle command 245 carrying 1,
// only once the battle runs, which the server records. The frame then shows, over the
// dummy's sprite, its name from the NPC table in the colour of its camp (orange for camp
// 2 against the own camp 1), centred 131 pixels above the overlays' anchor (cell ScreenX
// + 49, ScreenY + 9).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "demo_battle.h"
#include "demo_battle_view.h"
#include "demo_ground.h"
#include "platform/files.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;
using G = demo::DemoGround;
using B = demo::DemoBattle;
using V = demo::DemoBattleView;

// The battle view's offset, read off the ground element's right and bottom edges (several
// rows and columns, so that a fighter over one of them does not matter).
bool BfeViewOffset(const PngImage& img, int& viewX, int& viewY) {
    const FrameRgb ground = FrameColour(B::kGroundColour);
    int right = -1, bottom = -1;
    for (int y = 0; y < int(img.height); y += 7)
        for (int x = int(img.width) - 1; x > right; --x)
            if (FramePixel(img, x, y) == ground) right = x;
    for (int x = 0; x < int(img.width); x += 7)
        for (int y = int(img.height) - 1; y > bottom; --y)
            if (FramePixel(img, x, y) == ground) bottom = y;
    if (right < 0 || bottom < 0) return false;
    viewX = right - (B::kGroundX + B::kGroundW - 1 - B::kAreaLeft);
    viewY = bottom - (B::kGroundY + B::kGroundH - 1 - B::kAreaTop);
    return true;
}

// Pixels of `colour` in the box [x0, x1) x [y0, y1) (clipped to the frame).
int BfeCount(const PngImage& img, int x0, int y0, int x1, int y1, uint16_t colour) {
    const FrameRgb want = FrameColour(colour);
    int n = 0;
    for (int y = std::max(0, y0); y < std::min<int>(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min<int>(img.width, x1); ++x) n += FramePixel(img, x, y) == want;
    return n;
}

class BattleFrameEndToEnd : public DemoClientTest {};

TEST_F(BattleFrameEndToEnd, DeveloperKeySendsItsCommandAndTheFrameShowsTheNames) {
    // The settings file of this run: the shared one with the own id as a developer id.
    const auto shared = platform::ReadWholeFile(fs::path(QCLIENT_SOURCE_DIR) / "config" / "keys.ini");
    ASSERT_TRUE(shared.has_value());
    const fs::path keys = dir_.path() / "keys_dev.ini";
    ASSERT_TRUE(platform::WriteFileReplacing(keys, *shared + "\nbattle_developer_ids = 17,4321\n"));

    const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                   std::to_string(G::kAvatarX) + " --y " + std::to_string(G::kAvatarY));
    ASSERT_FALSE(entry.empty());
    const int dummyA = 100000000 + V::kDummyNpc, dummyB = 100100000 + V::kDummyNpc;
    const int row = 24, column = 22;
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nexpect 6 8000\n"
                               "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) +
                               " 4321 5 1 1\n"
                               "roster 26 4321:1:20:17:0:500 " + std::to_string(dummyA) + ":2:10:31:4:300\n"
                               "expect 219 8000\n"
                               "roster 26 " + std::to_string(dummyB) + ":2:" + std::to_string(row) + ":" +
                               std::to_string(column) + ":4:300\n"
                               "expect 245 20000\n"
                               "fightready\n"
                               "wait 2000\n";
    // Insert every 20 ticks: before the battle the key is no battle's; in it each press
    // sends the toggle.
    std::string input;
    for (int tick = 100; tick < 12000; tick += 20) input += std::to_string(tick) + " key 45\n";
    const PngImage frame = RunDemo(script, input, "code198+40", 14000, "QCLIENT_KEYS=" + Quote(keys.string()));
    ASSERT_GT(frame.width, 0u) << out_;

    // The toggle went out with its one byte 1, and only after the battle had started.
    const std::vector<std::string> toggles = Sent(245);
    ASSERT_FALSE(toggles.empty()) << out_;
    for (const std::string& p : toggles) EXPECT_EQ(p, std::string("\x01", 1));
    EXPECT_GT(FirstIndex(245), FirstIndex(219));

    // The dummy's name over its cell, centred at the anchor's x, 131 pixels above it.
    int viewX = 0, viewY = 0;
    ASSERT_TRUE(BfeViewOffset(frame, viewX, viewY));
    const int mapW = B::kAreaRight - B::kAreaLeft + 100, mapH = B::kAreaBottom - B::kAreaTop + 100;
    const int screenX = mapW / 2 - 96 + 48 * column - 48 * row + viewX;
    const int screenY = -(mapH / 2) + 16 * column + 16 * row + viewY;
    const int ax = screenX + 49, ay = screenY + 9;
    const int nameW = 8 * 6;  // "木人桩": six bytes, eight pixels each
    SCOPED_TRACE(testing::Message() << "anchor " << ax << "," << ay << " view " << viewX << "," << viewY);
    const uint16_t kOrange = 0xFC00;
    EXPECT_GT(BfeCount(frame, ax - nameW / 2, ay - 131, ax + nameW / 2, ay - 131 + 16, kOrange), 0);
    // Nothing of it outside the name's line.
    EXPECT_EQ(BfeCount(frame, ax - nameW / 2 - 40, ay - 131 - 20, ax + nameW / 2 + 40, ay - 131, kOrange), 0);
    EXPECT_EQ(BfeCount(frame, ax - nameW / 2 - 40, ay - 131 + 16, ax + nameW / 2 + 40, ay - 131 + 40, kOrange), 0);
}

}  // namespace
}  // namespace qc::test
