// The real program, headless on the demo data against the scripted test server: the own
// character (id 100) carries the game-master byte; F9 opens the command window, a row
// this id may not use is refused with nothing sent, and row 4 with a typed player id
// sends exactly one command; the thumb dragged down scrolls the rows to the last page;
// Alt+P writes the screenshot and its side record, whose entries (unmasked with keys.ini)
// hold the map and the own character. The screenshot is the frame without the mouse pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/util/keys.h"
#include "features/growth/uvo_phcamera.h"
#include "support/client_run.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "ui/qo_cursor.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> FindFileNamed(const fs::path& root, const std::string& name) {
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().filename() == name) return e.path();
    return std::nullopt;
}

TEST(GameMasterEndToEnd, F9CommandsAndTheScreenshotSideRecord) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteDemoCopy(dir.path(), error)) << error;
    PlaceClientBinary(dir.path() / "maina" / "qclient");
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300 --name gm --id 100 --value GameMaster=1");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 20000\n";
    // The input's ticks and the frame's count from the game entry (30). The command window
    // stands at (300, 64); its row i spans y 144 + 21 i to 160 + 21 i.
    std::string input =
        "20 key F9\n"
        "40 click 400 150\n"   // row 1: not for this id
        "60 click 400 212\n"   // row 4: asks for the player id
        "80 type 12345\n"
        "90 key RETURN\n";
    // The thumb (client (231, 78), the client area from (308, 72)) dragged past the track's
    // end: the rows go to the last page and the thumb stops at the track's bottom.
    input += "95 press 544 155\n97 move 544 300\n99 move 544 500\n101 release 544 500\n";
    input += "120 key alt+P\n";

    PeerProcess peer({"--accept", "--role-id", "100"}, script);
    ClientRunOptions options;
    options.dump = "code30+150";
    options.input = input;
    options.maxTicks = 5000;
    options.extraEnv = "QCLIENT_INPUT_AFTER=code30";
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;

    peer.WaitClosed();
    std::vector<std::string> commands;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 115) commands.push_back(r.payload);
    EXPECT_EQ(commands, std::vector<std::string>{std::string("\x39\x30\x00\x00\x04", 5)}) << run.out;
    // The thumb (10 x 10, "scr005") left its first place (client (231, 78)) for the track's
    // bottom (client (231, 318)).
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    EXPECT_EQ(FramePixel(*run.frame, 544, 72 + 318 + 5), FrameColour(0xBDF7));
    EXPECT_NE(FramePixel(*run.frame, 544, 72 + 78 + 5), FrameColour(0xBDF7));

    const auto picture = FindFileNamed(dir.path(), "bmp10001.bmp");
    ASSERT_TRUE(picture.has_value()) << run.out;
    // The pointer was at (544, 500) since the drag's release (the arrow: no cursor picture
    // in the demo). The frame shows it there; the screenshot, taken between ticks of the
    // surface the pointer is drawn on only for the present, does not.
    EXPECT_EQ(FramePixel(*run.frame, 544, 500), FrameColour(0x0000));
    {
        std::ifstream bmpFile(*picture, std::ios::binary);
        const std::string bmp((std::istreambuf_iterator<char>(bmpFile)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bmp.size(), 54u + 2400u * 600u);
        const CursorFrame& arrow = ArrowCursorFrame();
        int opaque = 0, likeTheArrow = 0, inTheFrame = 0;
        for (int ay = 0; ay < arrow.Height; ++ay)
            for (int ax = 0; ax < arrow.Width; ++ax) {
                const size_t i = static_cast<size_t>(ay) * arrow.Width + ax;
                if (arrow.Opaque[i] == 0) continue;
                ++opaque;
                inTheFrame += FramePixel(*run.frame, 544 + ax, 500 + ay) == FrameColour(arrow.Pixels[i]);
                // Bottom-up rows of 2,400 bytes, blue green red; the lowest bits carry the mark.
                const size_t at = 54 + static_cast<size_t>(599 - (500 + ay)) * 2400 + static_cast<size_t>(544 + ax) * 3;
                const uint16_t p = arrow.Pixels[i];
                likeTheArrow += (static_cast<uint8_t>(bmp[at + 2]) & 0xF8) == ((p >> 11) << 3) &&
                                (static_cast<uint8_t>(bmp[at + 1]) & 0xFC) == (((p >> 5) & 0x3F) << 2) &&
                                (static_cast<uint8_t>(bmp[at]) & 0xF8) == ((p & 0x1F) << 3);
            }
        EXPECT_GT(opaque, 0);
        EXPECT_EQ(inTheFrame, opaque);  // the count finds the arrow where it is drawn
        EXPECT_LT(likeTheArrow, opaque) << likeTheArrow << " of " << opaque;
    }
    const fs::path side = picture->parent_path() / "bmp10001.psf";
    ASSERT_TRUE(fs::exists(side));
    std::ifstream in(side, std::ios::binary);
    const ByteString record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(record.size(), 9472u);
    const SideRecordMasks masks = SideRecordMasks::FromKeys(Keys());
    const SideRecordEntry own = UnmaskSideEntry(record, 4, masks);
    EXPECT_EQ(own.A, 100);
    EXPECT_EQ(own.Text, "gm");
    EXPECT_EQ(UnmaskSideEntry(record, 3, masks).A, 9001);
}

}  // namespace
}  // namespace qc::test
