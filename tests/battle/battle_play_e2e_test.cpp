// The real program, headless on the demo data against the scripted test server: an arena
// battle with the own fighter alone on camp 1 against one NPC; the server's life report
// takes the NPC's life down, its hit results label both fighters, then a life report
// fells the own fighter: the local camp is gone, result 11 is found at once and reported
// with 229 fifteen seconds later, once. Then a battle on a war ground (kind 8), the client
// hosting the NPCs: the ground's war object shows where its element lies, and the large
// unit beside it takes it as its target (its art attack aims at the object's cell).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_battle.h"
#include "demo_data.h"
#include "demo_ground.h"
#include "demo_war.h"
#include "battle/battle_view_offset.h"
#include "support/demo_client_fixture.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

TEST(BattlePlayEndToEnd, TheFallOfTheLocalFighterIsReportedWith229) {
    using G = demo::DemoGround;
    using B = demo::DemoBattle;
    using O = demo::DemoWarObjectGround;
    // The large unit in side-2 slot 0: 100,000,000 + 50,004.
    constexpr int32_t kLargeUnit = 100050004;
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);
    const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                   std::to_string(G::kAvatarX) + " --y " +
                                                                   std::to_string(G::kAvatarY));
    ASSERT_FALSE(entry.empty());
    // The own character's life (qi, attributes 23 and 24), which the local fighter follows.
    const std::string life = RunPeerTool("role_records.py", "attrs 23=500 24=500");
    ASSERT_FALSE(life.empty());
    // The NPC's life drops to 120 (216), the hit results label both fighters (239), then
    // the own fighter's life goes to 0.
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nsend 123 " + life +
                               "\nwait 2000\n"
                               "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) +
                               " 4321 5 0\n"
                               "roster 26 4321:1:17:3:0:500 100300001:2:31:3:4:300\n"
                               "wait 300\n"
                               "fightlives 100300001:120\n"
                               "wait 300\n"
                               "fighthits 4321:74 100300001:1\n"
                               "fightlives 4321:0\n"
                               "expect 229 60000\n"
                               "wait 2000\n"
                               // Then a battle on a war ground, the client hosting the NPCs: a
                               // large unit (kind 50004, drawn as nothing) beside the war object.
                               "fightstart 2 " + std::to_string(O::kFightKind) + " " +
                               std::to_string(O::kBattleNumber) + " 4321 5 1\n"
                               "roster 26 4321:1:20:45:0:500 " + std::to_string(kLargeUnit) + ":2:" +
                               std::to_string(O::kObjectY) + ":" + std::to_string(O::kObjectX - 1) + ":4:300\n"
                               "fightspeeds " + std::to_string(kLargeUnit) + ":5:3\n"
                               "expect 215 30000\n"
                               "warobjects 200050022:2:40\n"
                               "wait 2000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const fs::path png = dir.path() / "play.png";
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_MAX_TICKS=40000 QCLIENT_EXIT_AFTER_DUMP=1 " +
                                "QCLIENT_DUMP=" + Quote(png.string() + "@code250+20") +
                                " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote(program.string()) +
                                " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(dir.path() / "maina" / "log", ec))
        out += platform::ReadWholeFile(file.path()).value_or("");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    int reports229 = 0, reports230 = 0;
    for (const PeerEvent& e : peer.Records()) {
        reports229 += e.event == "record" && e.code == 229;
        reports230 += e.event == "record" && e.code == 230;
    }
    EXPECT_EQ(reports229, 1) << out;
    EXPECT_EQ(reports230, 0);
    const size_t found = out.find("battle: result 11 found"), reported = out.find("battle: result 11 reported with 229");
    EXPECT_NE(found, std::string::npos) << out;
    EXPECT_NE(reported, std::string::npos) << out;
    for (const char* code : {"216", "239"}) {
        EXPECT_EQ(out.find(std::string("battle message ") + code + " dropped"), std::string::npos) << out;
        EXPECT_EQ(out.find(std::string("not built: battle: battle message ") + code), std::string::npos) << out;
    }

    // On the war ground the large unit's AI takes the war object beside it as its target:
    // its art attack (215: the attacker's id, then after the action, phase, art and shape
    // bytes the target's row and column) aims at the object's cell.
    std::vector<std::string> attacks;
    for (const PeerEvent& e : peer.Records())
        if (e.event == "record" && e.code == 215 && e.payload.size() >= 13 &&
            (uint8_t(e.payload[0]) | uint8_t(e.payload[1]) << 8 | uint8_t(e.payload[2]) << 16 |
             uint32_t(uint8_t(e.payload[3])) << 24) == uint32_t(kLargeUnit))
            attacks.push_back(e.payload);
    ASSERT_FALSE(attacks.empty()) << out;
    EXPECT_EQ(static_cast<uint8_t>(attacks[0][11]), O::kObjectY);
    EXPECT_EQ(static_cast<uint8_t>(attacks[0][12]), O::kObjectX);
    // The war object stands on the ground: its picture where the element lies, under the
    // battle view read off the flagstones.
    std::string pngError;
    const std::optional<PngImage> frame = ReadRgbPng(platform::ReadWholeFile(png).value_or(""), pngError);
    ASSERT_TRUE(frame.has_value()) << pngError << "\n" << out;
    int viewX = 0, viewY = 0;
    ASSERT_TRUE(BattleViewOffset(*frame, viewX, viewY, O::kGroundX, O::kGroundY, O::kAreaLeft, O::kAreaTop)) << out;
    const int ox = O::kObjectLeft - O::kAreaLeft + viewX, oy = O::kObjectTop - O::kAreaTop + viewY;
    EXPECT_EQ(Rgb565At(*frame, ox + O::kObjectW / 2, oy + O::kObjectH / 2), O::kObjectColour) << ox << "," << oy;
    EXPECT_EQ(Rgb565At(*frame, ox, oy + O::kObjectH / 2), O::kObjectEdge);
    const int gx = ox - 1, gy = oy + O::kObjectH / 2;
    EXPECT_EQ(Rgb565At(*frame, gx, gy), B::GroundColourAt(gx - viewX - O::kGroundX, gy - viewY - O::kGroundY));
}

}  // namespace
}  // namespace qc::test
