// The real program, headless on the demo data against the scripted test server: after the
// game entry the server brings two characters into view, makes one walk with the probe
// record among the walks, and takes the other out of view. The client answers the probe
// once and handles every record without a dropped message.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "demo_data.h"
#include "engine/util/keys.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/scene_light.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "world_figures.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

TEST(WorldEndToEnd, CharactersAppearWalkWithTheProbeAnsweredAndLeave) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);

    // Game entry: clock, a character record without extra entries, the 50-byte block.
    const std::string entry(static_cast<size_t>(4 + 47 + 50) * 2, '0');
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 100\n"
                               "appear 20 1 300 200 Ann 2 20\n"
                               "appear 21 1 340 220 Bo 3 20\n"
                               "walk 20 300 200 400 200\n"
                               "probe\n"
                               "wait 100\n"
                               "leave 21\n"
                               "expect 6 5000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_AUTOLOGIN=1 QCLIENT_MAX_TICKS=300 " +
                                "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote(program.string()) +
                                " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    const std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;

    const std::string reply = Keys().Bytes("walk_probe_reply_hex");
    int replies = 0;
    for (const auto& r : peer.Records()) {
        if (r.code == static_cast<uint8_t>(reply[0]) && r.payload == reply.substr(1)) ++replies;
    }
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(out.find("dropped"), std::string::npos) << out;
}


// ---- what the back surface shows ---------------------------------------------------------

// A full game entry with the own avatar at (0, 0) of the demo tile map (9001), so the
// view stays at the map's top-left corner.
std::string GameEntryOnDemoMap() { return RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0"); }

struct Frame {
    int status = -1;
    std::string output;
    std::optional<PngImage> image;

    bool Is(int x, int y, uint16_t colour) const {
        if (!image || x < 0 || y < 0 || x >= static_cast<int>(image->width) || y >= static_cast<int>(image->height))
            return false;
        uint8_t r = 0, g = 0, b = 0;
        Rgb565ToRgb8(colour, r, g, b);
        const size_t at = (static_cast<size_t>(y) * image->width + static_cast<size_t>(x)) * 3;
        return image->rgb[at] == r && image->rgb[at + 1] == g && image->rgb[at + 2] == b;
    }
    int Count(uint16_t colour) const {
        int n = 0;
        for (int y = 0; image && y < static_cast<int>(image->height); ++y)
            for (int x = 0; x < static_cast<int>(image->width); ++x) n += Is(x, y, colour) ? 1 : 0;
        return n;
    }
    // The first column (from the left) of row y in [x0, x1) that shows the colour; -1 none.
    int FirstColumn(int y, int x0, int x1, uint16_t colour) const {
        for (int x = x0; x < x1; ++x)
            if (Is(x, y, colour)) return x;
        return -1;
    }
};

// Runs the real client headless on the stepped clock against the peer and returns the
// frame written at `when` (a QCLIENT_DUMP time); the run ends once it is written.
Frame RunAndDump(const fs::path& root, const std::string& script, const std::string& when) {
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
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
    Frame f;
    const int status = std::system(command.c_str());
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    f.output = platform::ReadWholeFile(root / "out.txt").value_or("");
    if (const auto file = platform::ReadWholeFile(png)) {
        std::string error;
        f.image = ReadRgbPng(*file, error);
    }
    return f;
}

// The lines of the run's error logs that contain `text`.
int LogLinesWith(const fs::path& logs, const std::string& text) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(logs, ec)) {
        if (e.path().filename().string().rfind("ErrorLog", 0) != 0) continue;
        const std::string body = platform::ReadWholeFile(e.path()).value_or("");
        for (size_t at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++n;
    }
    return n;
}

// The figures' colours as the entry's night light shows them.
constexpr uint16_t kRed = EntryNightLit(demo::kDemoFigureA.colour);
constexpr uint16_t kGreen = EntryNightLit(demo::kDemoFigureB.colour);

TEST(WorldEndToEnd, CharactersAreDrawnWalkLeaveAndACutRecordKeepsTheFirst) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    const std::string entry = "expect 25 5000\nsend 30 " + GameEntryOnDemoMap() + "\nwait 100\n";

    // A 2 brings Ann (figure A, red) and Bo (figure B, green); the placement probe and a 6
    // holding the walk probe are answered once each; 1,000 ms (50 ticks) after the 6, Ann
    // walked 130 of her 260 pixels east (step time 260). Bo and Cy stand left of the demo
    // map's wandering actor, whose walks around its home (right of x 490, below y 190) would
    // otherwise cover them in some frames.
    const Frame walked = RunAndDump(dir.path(),
                                    entry + "appears 9001 20:300:200:Ann:2 21:200:320:Bo:3\nwait 100\n"
                                            "placeprobe\nexpect 7 5000\nwalkprobe 20 300 200 560 200\n"
                                            "expect 6 5000\nwait 300\n",
                                    "code6+50");
    ASSERT_EQ(walked.status, 0) << walked.output;
    ASSERT_TRUE(walked.image.has_value()) << walked.output;
    // Bo stands still: where his colour starts in the row 40 pixels above his foot gives the
    // figure's offset from its foot point; figure B stands 4 pixels lower than figure A.
    const int boLeft = walked.FirstColumn(320 - 40, 100, 300, kGreen);
    ASSERT_GE(boLeft, 0) << walked.output;
    const int offset = boLeft - 200;
    EXPECT_TRUE(walked.Is(200, 320 - 40, kGreen));
    EXPECT_EQ(walked.FirstColumn(200 - 40, 300, 600, kRed), 430 + offset);
    EXPECT_TRUE(walked.Is(430, 200 - 40, kRed));
    EXPECT_FALSE(walked.Is(300, 200 - 40, kRed));  // no longer where she started

    // Then Bo leaves (98), Cy comes with a 2 whose second record (Dee) is cut short, and
    // Ann is placed at (100, 100); the frame 3 ticks after the placement shows Ann and Cy
    // in red and nothing green.
    fs::remove_all(dir.path() / "maina" / "log");
    const Frame left = RunAndDump(dir.path(),
                                  entry + "appears 9001 20:300:200:Ann:2 21:200:320:Bo:3\nwait 100\n"
                                          "leave 21\nwait 100\n"
                                          "appears 9001 22:200:420:Cy:2 23:250:440:Dee:3 cut 40\nwait 100\n"
                                          "place 20 100 100 4\nwait 300\n",
                                  "code7+3");
    ASSERT_EQ(left.status, 0) << left.output;
    ASSERT_TRUE(left.image.has_value()) << left.output;
    EXPECT_TRUE(left.Is(100, 100 - 40, kRed));
    EXPECT_FALSE(left.Is(300, 200 - 40, kRed));
    EXPECT_TRUE(left.Is(200, 420 - 40, kRed)) << left.output;
    EXPECT_EQ(left.Count(kGreen), 0);
    EXPECT_EQ(LogLinesWith(dir.path() / "maina" / "log", "server message 2 dropped"), 1) << left.output;
}

}  // namespace
}  // namespace qc::test
