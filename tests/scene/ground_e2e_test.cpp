// The real program, headless on the demo data against the scripted test server: the game
// entry puts the own avatar on the demo's tile map, and the frame shows which texture
// lies where (grass, water, an edge-blended dirt cell; the textures are drawn, so the test
// tells them by their hue), the exact pixels of a coast piece, a mountain piece, a ground
// object and the standing tree whose base lies below the avatar drawn over it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "demo_data.h"
#include "demo_ground.h"
#include "platform/files.h"
#include "support/demo_client_fixture.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/scene_light.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;
using G = demo::DemoGround;

// At noon in a quarter whose light stands still: the scene is lit at level 72 without a
// tint, which keeps the textures' hues.
std::string EntryHex() {
    return RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                std::to_string(G::kAvatarX) + " --y " + std::to_string(G::kAvatarY) +
                                                " --clock " + std::to_string(kNoonClock));
}


struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << int(c.r) << "," << int(c.g) << "," << int(c.b); }

// Which of the demo's ground textures a pixel belongs to, by its hue.
enum class Ground { Grass, Dirt, Water, Other };
Ground GroundOf(const Rgb& c) {
    const int r = c.r, g = c.g, b = c.b;
    if (g > r + 40 && g > b + 40) return Ground::Grass;
    if (b > r + 40 && b >= g) return Ground::Water;
    if (r > g && g > b && r > 80) return Ground::Dirt;
    return Ground::Other;
}

// A colour of the demo's pictures as the noon light shows it.
Rgb Expand(uint16_t p) {
    Rgb c{};
    Rgb565ToRgb8(NoonLit(p), c.r, c.g, c.b);
    return c;
}

TEST(GroundEndToEnd, TheDemoMapShowsItsGroundPiecesAndObjects) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);
    const std::string entry = EntryHex();
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nexpect 6 8000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const fs::path png = dir.path() / "ground.png";
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_MAX_TICKS=400 " +
                                "QCLIENT_DUMP=" + Quote(png.string() + "@stage3+10") +
                                " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote(program.string()) +
                                " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    const std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    const auto file = platform::ReadWholeFile(png);
    ASSERT_TRUE(file.has_value()) << out;
    const auto img = ReadRgbPng(*file, error);
    ASSERT_TRUE(img.has_value()) << error;
    auto at = [&](int x, int y) {
        const size_t i = (size_t(y) * img->width + size_t(x)) * 3;
        return Rgb{img->rgb[i], img->rgb[i + 1], img->rgb[i + 2]};
    };
    const int cell = 48;
    // A texture cell of grass and one of water.
    ASSERT_EQ(GroundOf(at(11 * cell + 20, 1 * cell + 20)), Ground::Grass) << at(11 * cell + 20, 1 * cell + 20) << out;
    EXPECT_EQ(GroundOf(at(1 * cell + 20, 3 * cell + 20)), Ground::Water) << at(1 * cell + 20, 3 * cell + 20);
    // The dirt cell below grass: the grass edge in its top rows, its own texture below.
    const int dx = G::kDirtColumn * cell + 20, dy = G::kDirtRow * cell;
    for (const auto& [y, want] : {std::pair{dy + 2, Ground::Grass}, {dy + G::kEdgeRows - 1, Ground::Grass},
                                  {dy + G::kEdgeRows, Ground::Dirt}, {dy + 40, Ground::Dirt}})
        EXPECT_EQ(GroundOf(at(dx, y)), want) << "row " << y - dy << " of the dirt cell: " << at(dx, y);
    // The coast piece and the mountain piece.
    EXPECT_EQ(at(G::kCoastColumn * cell + 5, G::kCoastRow * cell + 5), Expand(G::kCoastColour));
    EXPECT_EQ(at(G::kMountainColumn * cell + 5, G::kMountainRow * cell + 100), Expand(G::kMountainColour));
    // The flat stone and the tree over the avatar's foot point (its crown there and near
    // its top, 96 pixels above its cell).
    EXPECT_EQ(at(G::kStoneColumn * cell + 10, G::kStoneRow * cell + 10), Expand(G::kStoneColour));
    EXPECT_EQ(at(G::kAvatarX, G::kAvatarY), Expand(G::kTreeColour));
    EXPECT_EQ(at(G::kTreeColumn * cell + 24, G::kTreeRow * cell - 86), Expand(G::kTreeColour));
    EXPECT_EQ(out.find("dropped"), std::string::npos) << out;
}


// The view slides with a walk: the avatar enters near the map's bottom right, so the
// camera stands at (160, 120), and walks to (240, 180), which brings the camera back to the
// map's origin cell by cell. The cells that scroll in are cut and edge-blended for their
// new places, so the frame after the walk shows each texture where the map puts it.
class GroundScrollEndToEnd : public DemoClientTest {};

TEST_F(GroundScrollEndToEnd, CellsThatScrollInWithTheWalkShowTheirOwnGround) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) +
                                                                   " --x 900 --y 500 --clock " +
                                                                   std::to_string(kNoonClock));
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nexpect 6 20000\nwait 2000\n";
    // The click and the frames count from the game entry (30).
    constexpr int kClickTick = 592;
    // Map point (240, 180) under the camera at (160, 120).
    // Three frames 7 ticks apart: the water shows each of its three animation frames in one
    // of them, and a cell scrolled in must have been cut anew for each.
    constexpr int kDumpTick = kClickTick + 900;
    const PngImage f = RunDemo(script, "after code30\ng" + std::to_string(kClickTick) + " click 80 60\n",
                               "code30+" + std::to_string(kDumpTick), kDumpTick + 100, "",
                               {kDumpTick + 7, kDumpTick + 14}, "code30");
    ASSERT_EQ(steps_.size(), 2u) << out_;
    ASSERT_EQ(f.width, 800u) << out_;
    const std::vector<std::string> moves = Sent(6);
    ASSERT_EQ(moves.size(), 1u) << out_;
    auto le16 = [&](size_t at) {
        return static_cast<uint8_t>(moves[0][at]) | static_cast<uint8_t>(moves[0][at + 1]) << 8;
    };
    ASSERT_EQ(le16(4), 240) << "the click did not land where the camera was expected";
    ASSERT_EQ(le16(6), 180);
    auto groundIn = [](const PngImage& frame, int x, int y) {
        const FrameRgb p = FramePixel(frame, x, y);
        return GroundOf(Rgb{p.r, p.g, p.b});
    };
    auto ground = [&](int x, int y) { return groundIn(f, x, y); };
    const int cell = 48;
    // With the camera back at the origin, map points are screen points again. Columns 0
    // to 2 (water) and row 0 came into view during the walk; the dirt cell was in view
    // before it and moved with the window.
    for (const PngImage* frame : std::initializer_list<const PngImage*>{&f, &steps_.begin()->second, &steps_.rbegin()->second})
        for (const auto& [c, r] : {std::pair{0, 0}, {1, 3}, {2, 1}})
            EXPECT_EQ(groundIn(*frame, c * cell + 20, r * cell + 20), Ground::Water) << c << "," << r;
    // Cell (11, 1) lies where the wanderer may walk in front of it: a sample his figure or
    // the name drawn above it covers says nothing of the ground behind it.
    for (const auto& [c, r] : {std::pair{4, 0}, {11, 1}, {3, 1}}) {
        const int x = c * cell + 20, y = r * cell + 20;
        if (DemoStrollerIn(f, x - 25, y - 2, x + 25, y + 40)) continue;
        EXPECT_EQ(ground(x, y), Ground::Grass) << c << "," << r;
    }
    const int dx = G::kDirtColumn * cell + 20, dy = G::kDirtRow * cell;
    for (const auto& [y, want] : {std::pair{dy + 2, Ground::Grass}, {dy + G::kEdgeRows, Ground::Dirt}, {dy + 40, Ground::Dirt}})
        EXPECT_EQ(ground(dx, y), want) << "row " << y - dy << " of the dirt cell";
    EXPECT_EQ(ground(G::kDirtColumn * cell + 20, (G::kDirtRow + 1) * cell + 30), Ground::Dirt);
    EXPECT_FALSE(DemoStrollerIn(f, dx - 20, dy, dx + 20, dy + 2 * cell)) << "a stroller hides the dirt cell";
}

}  // namespace
}  // namespace qc::test
