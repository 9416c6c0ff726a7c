// The real program, headless on the demo data against the scripted test server: the game
// entry puts the avatar on the demo's scene map inside the entrance area; once the map is
// ready the area's event asks the server (107), the peer answers with the greeting effect
// (125) and the NPC dialogue box shows the greeting over the scene's elements.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "demo_data.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/scene_writers.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string SceneEventHex(const std::string& payload) {
    std::string hex;
    static const char* digits = "0123456789abcdef";
    for (unsigned char ch : payload) {
        hex += digits[ch >> 4];
        hex += digits[ch & 15];
    }
    return hex;
}

TEST(SceneEventEndToEnd, AnAreaEventAsksTheServerAndShowsItsDialogue) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    fs::copy_file(QCLIENT_BINARY, program, fs::copy_options::overwrite_existing);
    // The greeting in glyphs that the demo's tiny font inks.
    ASSERT_TRUE(WriteArchive(dir.path() / "share" / "pic" / "TextMrg2.mrg",
                             {{"Text2", BuildTextBlock({{1, "中发中发"}, {2, "AB"}, {3, "A"}})}}));
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 40 --y 40");
    ASSERT_FALSE(entry.empty());
    // Effect 0 of the demo package is the greeting dialogue.
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nanswer107 0\nwait 300\nmapready\nexpect 107 8000\nwait 3000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const fs::path png = dir.path() / "scene.png";
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_NO_FSYNC=1 "
                                "QCLIENT_MAX_TICKS=20000 QCLIENT_EXIT_AFTER_DUMP=1 QCLIENT_DUMP=" +
                                Quote(png.string() + "@code125+30") + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                                Quote(program.string()) + " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    const std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;

    // Exactly one request, for event 0 of the map, and the peer's own reading agrees with
    // its byte sum and check value (the greeting is a dialogue effect: kind 1, no values).
    std::string request;
    int requests = 0;
    for (const PeerEvent& e : peer.Records())
        if (e.code == 107) {
            request = e.payload;
            ++requests;
        }
    ASSERT_EQ(requests, 1) << out;
    const std::string verdict =
        RunPeerTool("scene_records.py", "check " + SceneEventHex(request) + " --effect 1,0,0");
    EXPECT_NE(verdict.find("\"check_ok\": true"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("\"event\": 0"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("\"map\": 0"), std::string::npos) << verdict;

    const auto file = platform::ReadWholeFile(png);
    ASSERT_TRUE(file.has_value()) << out;
    const auto img = ReadRgbPng(*file, error);
    ASSERT_TRUE(img.has_value()) << error;
    auto at = [&](int x, int y) {
        const size_t i = (size_t(y) * img->width + size_t(x)) * 3;
        return std::array<int, 3>{img->rgb[i], img->rgb[i + 1], img->rgb[i + 2]};
    };
    // The scene's elements stand at their places (the yellow and cyan ones above all).
    const auto rgb = [](uint16_t p) {
        uint8_t r = 0, g = 0, b = 0;
        Rgb565ToRgb8(p, r, g, b);
        return std::array<int, 3>{r, g, b};
    };
    EXPECT_EQ(at(310, 15), rgb(0xFFE0));
    EXPECT_EQ(at(350, 15), rgb(0x07FF));
    // The dialogue box covers the middle of the screen, and its text row shows the
    // greeting's glyphs on the box's face.
    const auto face = at(200, 200);
    EXPECT_NE(face, at(200, 50));
    int inked = 0;
    for (int y = 320; y < 350; ++y)
        for (int x = 300; x < 500; ++x)
            if (at(x, y) != face) ++inked;
    EXPECT_GE(inked, 8) << "no greeting text in the box";  // the tiny font inks a few pixels a glyph
}

}  // namespace
}  // namespace qc::test
