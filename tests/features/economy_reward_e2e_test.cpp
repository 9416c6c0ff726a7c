// The real program, headless on the demo data against the scripted test server: the
// command panel's system bag opens the reward bag, whose first opening asks for a refill
// with all 50 places free (193/1/3); the peer answers with two claims, a scripted click on
// the first line claims it (193/1/2 with its key and line 1), the peer confirms it (93/1/3)
// and the bag keeps one line, noting what was claimed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string RewardE2eLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

TEST(RewardBagEndToEnd, TheSystemBagRefillsShowsAndClaimsALine) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);

    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nexpect 193.1.3 20000\nrewardclaims 7:11101:2 8:11101:1\nexpect 193.1.2 20000\n"
                               "rewardclaimed 7\nwait 300\n";
    // The bag's window stands at (230, 80) with a border of 4; its list at (38, 44) inside
    // it, the text of the first line from (292, 138). The bag opens 20 ticks after the
    // entry; its line is clicked once the claims came (93/1/1), the frame is the one after
    // the claim's result (93/1/3).
    const std::string input = "after code93.1\ng10 click 296 142\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const fs::path png = dir.path() / "bag.png";
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "input.txt", input));
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_NO_FSYNC=1 "
                                "QCLIENT_NOTES=1 QCLIENT_COMMAND=8022@code30+20 QCLIENT_MAX_TICKS=6000 "
                                "QCLIENT_INPUT=input.txt QCLIENT_EXIT_AFTER_DUMP=1 QCLIENT_DUMP=" +
                                Quote(png.string() + "@code93.1.3+30") + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                                Quote(program.string()) + " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    // The notes are information lines of the program's log folder.
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(dir.path() / "maina" / "log", ec))
        out += platform::ReadWholeFile(file.path()).value_or("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;

    peer.WaitClosed();
    std::vector<std::string> bag;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 193) bag.push_back(r.payload);
    EXPECT_EQ(bag, (std::vector<std::string>{std::string("\x01\x03\x32", 3),
                                             std::string("\x01\x02", 2) + RewardE2eLe(7, 4) + "\x01"}))
        << out;
    EXPECT_NE(out.find("note: " + platform::GbkToUtf8("恭喜您领取了")), std::string::npos) << out;

    const auto file = platform::ReadWholeFile(png);
    ASSERT_TRUE(file.has_value()) << out;
    const auto img = ReadRgbPng(*file, error);
    ASSERT_TRUE(img.has_value()) << error;
    auto at = [&](int x, int y) {
        const size_t i = (size_t(y) * img->width + size_t(x)) * 3;
        return static_cast<uint16_t>((img->rgb[i] >> 3) << 11 | (img->rgb[i + 1] >> 2) << 5 | (img->rgb[i + 2] >> 3));
    };
    // The list's ground; one line left (the first row drawn, the second empty). The rows
    // are read right of the mouse cursor, which rests on the first line.
    EXPECT_EQ(at(580, 400), 0x31E0);
    int firstRow = 0, secondRow = 0;
    for (int x = 320; x < 440; ++x)
        for (int y = 0; y < 15; ++y) {
            firstRow += at(x, 138 + y) != 0x31E0;
            secondRow += at(x, 153 + y) != 0x31E0;
        }
    EXPECT_GT(firstRow, 0);
    EXPECT_EQ(secondRow, 0);
}

}  // namespace
}  // namespace qc::test
