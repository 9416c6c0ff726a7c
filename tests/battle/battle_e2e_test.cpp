// The real program, headless on the demo data against the scripted test server: the game
// entry puts the own avatar on the demo's tile map; the server starts an arena battle and
// sends its rosters (both forms of 220, 221, 219, then a cut 220 and an entry for side-2
// slot 250); the frame shows the battle map's ground in place of the map and the battle
// music starts; the two malformed messages are dropped with one line each while the
// connection goes on; the server's map entry brings the map and its music back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>
#include <filesystem>
#include <string>
#include <utility>

#include "battle/battle_view_offset.h"
#include "demo_battle.h"
#include "demo_data.h"
#include "demo_ground.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;
using G = demo::DemoGround;
using B = demo::DemoBattle;

struct BattleRun {
    std::string out;
    std::optional<PngImage> frame;
    std::vector<PeerEvent> records;
};

size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

BattleRun RunBattle(const fs::path& dir, const std::string& dumpAt, bool returnToMap) {
    BattleRun run;
    const fs::path program = dir / "maina" / "qclient";
    const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                   std::to_string(G::kAvatarX) + " --y " +
                                                                   std::to_string(G::kAvatarY));
    EXPECT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 2000\n"
                               "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) +
                               " 4321 5 0\n"
                               "roster 26 4321:1:17:3:0:500 100300001:2:31:3:4:300\n"
                               "roster 20 4321:1:17:3:0:500 100400002:2:31:4:4:300\n"
                               "camproster 1 777:40\n"
                               "reserves 888:1:30\n"
                               "rosterbad cut\n"
                               "rosterbad slot250\n" +
                               (returnToMap ? "wait 300\nentermap " + std::to_string(G::kMapId) + " " +
                                                  std::to_string(G::kAvatarX) + " " + std::to_string(G::kAvatarY) +
                                                  " 0\n"
                                            : std::string()) +
                               "wait 5000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const fs::path png = dir / "battle.png";
    fs::remove(png);
    fs::remove_all(dir / "maina" / "log");
    const std::string command = "cd " + Quote(dir.string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_MAX_TICKS=20000 QCLIENT_EXIT_AFTER_DUMP=1 " +
                                "QCLIENT_DUMP=" + Quote(png.string() + "@" + dumpAt) +
                                " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote(program.string()) +
                                " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    run.out = platform::ReadWholeFile(dir / "out.txt").value_or("");
    // The program's logs (warnings and information lines) go to its log folder.
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(dir / "maina" / "log", ec))
        run.out += platform::ReadWholeFile(file.path()).value_or("");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.out;
    run.records = peer.Records();
    const auto file = platform::ReadWholeFile(png);
    if (!file) return run;
    std::string error;
    run.frame = ReadRgbPng(*file, error);
    return run;
}

// Whether a pixel has the blue of the demo's water (blue well above red, not below green).
bool BattleWaterHue(const std::array<uint8_t, 3>& c) { return c[2] > c[0] + 40 && c[2] >= c[1]; }

std::array<uint8_t, 3> BattleExpand(uint16_t p) {
    std::array<uint8_t, 3> c{};
    Rgb565ToRgb8(p, c[0], c[1], c[2]);
    return c;
}

std::array<uint8_t, 3> BattlePixel(const PngImage& img, int x, int y) {
    const size_t i = (size_t(y) * img.width + size_t(x)) * 3;
    return {img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]};
}

TEST(BattleEndToEnd, EntersTheBattleFromTheRostersAndReturnsToTheMap) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    // The water cell of the tile map lies under the battle ground's element.
    const int wx = 1 * 48 + 20, wy = 3 * 48 + 20;
    const int gx = wx, gy = wy;
    ASSERT_GE(gx, B::kGroundX - B::kAreaLeft);
    ASSERT_LT(gx, B::kGroundX - B::kAreaLeft + B::kGroundW);

    // In the battle: the ground element where the map was, the battle music, the two
    // malformed rosters dropped with one line each, the connection alive afterwards.
    const BattleRun battle = RunBattle(dir.path(), "code220+15", false);
    ASSERT_TRUE(battle.frame.has_value()) << battle.out;
    // The flagstones where the map was: at each probe the stone pixel the element puts
    // there; above the first (where nobody stands) the mortar over its stone, so the
    // texture is placed to the pixel.
    int viewX = 0, viewY = 0;
    ASSERT_TRUE(BattleViewOffset(*battle.frame, viewX, viewY)) << battle.out;
    const int originX = B::kGroundX - B::kAreaLeft + viewX, originY = B::kGroundY - B::kAreaTop + viewY;
    for (const auto& [px, py] : {std::pair{gx, gy}, std::pair{300, 300}}) {
        const int ex = px - originX, ey = py - originY;
        ASSERT_TRUE(ex >= 0 && ex < B::kGroundW && ey >= 0 && ey < B::kGroundH) << ex << "," << ey;
        EXPECT_EQ(BattlePixel(*battle.frame, px, py), BattleExpand(B::GroundColourAt(ex, ey))) << px << "," << py;
    }
    int mortarY = gy - originY;
    while (mortarY > 0 && B::GroundIndex(gx - originX, mortarY) != 2) --mortarY;
    ASSERT_EQ(B::GroundIndex(gx - originX, mortarY), 2);
    EXPECT_EQ(BattlePixel(*battle.frame, gx, originY + mortarY), BattleExpand(B::kJointColour)) << mortarY;
    EXPECT_NE(battle.out.find("battle music: Fight"), std::string::npos) << battle.out;
    EXPECT_EQ(CountOf(battle.out, "battle message 220 dropped"), 2u) << battle.out;
    EXPECT_EQ(battle.out.find("not built: battle: RunFightTick"), std::string::npos);
    // What the client sent: the login and the game entry's answers, and records after the
    // battle began (the connection goes on through the dropped messages).
    EXPECT_FALSE(battle.records.empty());

    // Back on the map: the water cell shows again. The water is a drawn texture, so the
    // test tells it by its hue over a patch of the cell (the battle ground is sandstone, an
    // empty frame black).
    const BattleRun back = RunBattle(dir.path(), "code8+15", true);
    ASSERT_TRUE(back.frame.has_value()) << back.out;
    for (int dy = -6; dy <= 6; dy += 3)
        for (int dx = -6; dx <= 6; dx += 3) {
            const std::array<uint8_t, 3> p = BattlePixel(*back.frame, wx + dx, wy + dy);
            EXPECT_TRUE(BattleWaterHue(p)) << "(" << wx + dx << ", " << wy + dy << "): " << int(p[0]) << ","
                                           << int(p[1]) << "," << int(p[2]) << "\n" << back.out;
        }
    EXPECT_NE(back.out.find("map music after the battle"), std::string::npos) << back.out;
}

}  // namespace
}  // namespace qc::test
