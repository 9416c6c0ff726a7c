// The real program, headless on the demo data against the scripted test server: after
// the game entry the server asks for the data files' checksums of mode 1; the client
// answers once, with the text the server computes from the same files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/data_checksums.h"

#include "demo_data.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string ChecksumRequestHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The entry of `dir` named `name` without regard to case, else `dir / name`.
fs::path EntryIgnoringCase(const fs::path& dir, const std::string& name) {
    auto lower = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return t;
    };
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (lower(e.path().filename().string()) == lower(name)) return e.path();
    return dir / name;
}

// The demo data holds only the data files the demo uses; the others of the checksum set
// are written with bytes of their own so that every file can be summed.
void CompleteChecksumFiles(const fs::path& share) {
    int n = 0;
    for (std::string_view winName : kChecksumFiles) {
        const std::string name(winName);
        const size_t slash = name.find('\\');
        const fs::path folder = EntryIgnoringCase(share, name.substr(0, slash));
        fs::create_directories(folder);
        const fs::path file = EntryIgnoringCase(folder, name.substr(slash + 1));
        ++n;
        if (fs::exists(file)) continue;
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 9000; ++i) out.put(static_cast<char>((i * 31 + n * 7) & 0xFF));
    }
}

TEST(ChecksumRequestEndToEnd, OneAnswerEqualToTheServersOwnSum) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    CompleteChecksumFiles(dir.path() / "share");
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);

    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 300\nchecksumrequest 1\nbankmoney 0 300 1200\nmentorrecommended 7 8\nwait 500\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_NO_FSYNC=1 "
                                "QCLIENT_MAX_TICKS=700 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                                Quote(program.string()) + " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;

    std::string expected = RunPeerTool("answer_records.py", "datasum " + Quote((dir.path() / "share").string()) + " 1 2>&1");
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
    ASSERT_EQ(expected.size(), 17u * 4 * 2) << expected;

    // The answers after the game-entry request: the checksum request's alone.
    bool entered = false;
    int answers = 0;
    for (const PeerEvent& r : peer.Records()) {
        if (r.code == 25) entered = true;
        if (!entered || r.code != 116) continue;
        ++answers;
        ASSERT_FALSE(r.payload.empty());
        EXPECT_EQ(static_cast<uint8_t>(r.payload[0]), 1);
        EXPECT_EQ(ChecksumRequestHex(r.payload.substr(1)), expected);
    }
    EXPECT_EQ(answers, 1) << out;
    for (const char* code : {"server message 142", "server message 38", "server message 145"})
        EXPECT_EQ(out.find(code), std::string::npos) << code << "\n" << out;
}

}  // namespace
}  // namespace qc::test
