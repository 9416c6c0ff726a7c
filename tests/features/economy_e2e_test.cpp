// The real program, headless on the demo data against the scripted test server: entering
// the demo map touches an area whose event opens an NPC shop (effect kind 10), the client
// asks for the shop (9), the peer answers with three goods (the second at price 0) and the
// opening (27); scripted clicks choose a sale and a purchase and confirm; the sale goes out
// as 50, the purchase as 10 after the peer's 52 (exact bytes), the refresh after the
// peer's 10, and the shop window stands on the back surface at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/archive_writer.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/scene_writers.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string EcoE2eLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

TEST(EconomyEndToEnd, AMapEventOpensAShopWhereASaleAndAPurchaseGoOut) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);
    // The start area's events open shop service 7 (no conditions: no server check).
    const std::string package =
        BuildEventPackage({{"shop", 1, {}, {0}}, {"shop2", 1, {}, {0}}, {"npc", 0, {}, {0}}}, {}, {ParamEffect(10, 7)});
    ASSERT_TRUE(WriteArchive(dir.path() / "share" / "pic" / "EvtMrg3.mrg", {{"0000", PackEntry(package)}}));

    const std::string entry = RunPeerTool("role_records.py", "entry --item 11101,0,1 --set Money=500 --set Attr30=20");
    const std::string goods = RunPeerTool("economy_records.py", "shopgoods 11101:0:10 11102:0:0 11109:0:300");
    const std::string open = RunPeerTool("economy_records.py", "shopopen 11101:0:1:4");
    ASSERT_FALSE(entry.empty());
    ASSERT_FALSE(goods.empty());
    // Each answer waits for its request (the expects' timeouts are only bounds: the client
    // reaches the map's events after about a thousand ticks).
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nexpect 9 60000\nsend 9 " + goods + "\nsend 27 " +
                               open + "\nexpect 50 60000\nshopsold 1:11101:0:1:504\nexpect 10 60000\n" +
                               "shopbought 1:11101:0:494\nexpect 43 60000\nwait 200\n";
    // The window stands at (50, 60). Once the shop opened (27): the sell tab, the bag's
    // first place, the buy tab, the goods' first place, the confirm button.
    const std::string input = "after code27\ng10 click 210 140\ng20 click 130 200\ng30 click 140 140\n"
                              "g40 click 380 200\ng50 click 610 400\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const fs::path png = dir.path() / "shop.png";
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "input.txt", input));
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_NO_FSYNC=1 "
                                "QCLIENT_MAX_TICKS=6000 QCLIENT_INPUT=input.txt QCLIENT_EXIT_AFTER_DUMP=1 QCLIENT_DUMP=" +
                                Quote(png.string() + "@code10+60") + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                                Quote(program.string()) + " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
    // The run ends soon after the purchase's result: the peer notes the refresh before the
    // connection's end.
    peer.WaitClosed();
    const std::vector<PeerEvent> records = peer.Records();

    std::vector<std::string> shop;
    for (const PeerEvent& r : records)
        if (r.code == 9 || r.code == 10 || r.code == 50 || r.code == 43) shop.push_back(std::to_string(r.code));
    // The request, the sale, the purchase after the sale's result, the refresh after the
    // purchase's result.
    EXPECT_EQ(shop, (std::vector<std::string>{"9", "50", "10", "43"})) << out;
    for (const PeerEvent& r : records) {
        if (r.code == 9) {
            EXPECT_EQ(r.payload.substr(0, 2), EcoE2eLe(7, 2));
        }
        if (r.code == 50) {
            EXPECT_EQ(r.payload, EcoE2eLe(11101, 2) + EcoE2eLe(0, 2) + "\x01" + EcoE2eLe(4, 4));
        }
        if (r.code == 10) {
            EXPECT_EQ(r.payload, EcoE2eLe(11101, 2) + EcoE2eLe(0, 2) + EcoE2eLe(10, 4));
        }
    }

    const auto file = platform::ReadWholeFile(png);
    ASSERT_TRUE(file.has_value()) << out;
    const auto img = ReadRgbPng(*file, error);
    ASSERT_TRUE(img.has_value()) << error;
    auto at = [&](int x, int y) {
        const size_t i = (size_t(y) * img->width + size_t(x)) * 3;
        return static_cast<uint16_t>((img->rgb[i] >> 3) << 11 | (img->rgb[i + 1] >> 2) << 5 | (img->rgb[i + 2] >> 3));
    };
    // The shop's background ("buy001") inside the window, not beside it.
    EXPECT_EQ(at(55, 400), 0x4A69);
    EXPECT_EQ(at(780, 460), 0x4A69);
    EXPECT_NE(at(45, 400), 0x4A69);
}

}  // namespace
}  // namespace qc::test
