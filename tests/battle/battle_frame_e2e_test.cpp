// The real program, headless on the demo data against the scripted test server: the
// server starts an arena battle with the own avatar on side 1 (camp 1) and an NPC on
// side 2; the dumped frame shows the battle ground and, above the own fighter, its name
// in the camp colour of camp 1 (yellow) drawn by the fighter overlays.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "demo_battle.h"
#include "demo_data.h"
#include "demo_ground.h"
#include "platform/files.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

TEST(BattleFrameEndToEnd, TheOwnFightersNameShowsInItsCampColour) {
    using G = demo::DemoGround;
    using B = demo::DemoBattle;
    TempDir dir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.path(), error)) << error;
    fs::copy_file(QCLIENT_BINARY, dir.path() / "maina" / "qclient", fs::copy_options::overwrite_existing);
    const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                   std::to_string(G::kAvatarX) + " --y " +
                                                                   std::to_string(G::kAvatarY));
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nexpect 6 8000\n"
                               "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) +
                               " 4321 5 0\n"
                               "roster 26 4321:1:17:3:0:500 100300001:2:31:3:4:300\n"
                               "wait 5000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const fs::path png = dir.path() / "frame.png";
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_MAX_TICKS=20000 "
                                "QCLIENT_EXIT_AFTER_DUMP=1 QCLIENT_DUMP=" + Quote(png.string() + "@code220+15") +
                                " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                                Quote((dir.path() / "maina" / "qclient").string()) +
                                " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(dir.path() / "maina" / "log", ec))
        out += platform::ReadWholeFile(file.path()).value_or("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const auto file = platform::ReadWholeFile(png);
    ASSERT_TRUE(file.has_value()) << out;
    const std::optional<PngImage> img = ReadRgbPng(*file, error);
    ASSERT_TRUE(img.has_value()) << error;
    uint8_t yr = 0, yg = 0, yb = 0, gr = 0, gg = 0, gb = 0;
    Rgb565ToRgb8(0xFFE0, yr, yg, yb);
    Rgb565ToRgb8(B::kGroundColour, gr, gg, gb);
    int yellow = 0, ground = 0;
    for (size_t i = 0; i + 2 < img->rgb.size(); i += 3) {
        yellow += img->rgb[i] == yr && img->rgb[i + 1] == yg && img->rgb[i + 2] == yb;
        ground += img->rgb[i] == gr && img->rgb[i + 1] == gg && img->rgb[i + 2] == gb;
    }
    EXPECT_GT(ground, 10000) << out;  // the battle ground in place of the map
    EXPECT_GT(yellow, 0) << out;      // the own fighter's name in camp 1's colour
    // The frame's layers that belong elsewhere are logged, never skipped silently.
    EXPECT_NE(out.find("not built: battle: the battle grid's cell frames"), std::string::npos) << out;
}

}  // namespace
}  // namespace qc::test
