// The real program, headless on the demo data against the scripted test server, playing
// the demo's own safe-box steps after its campfire's (the roasting window is closed
// first, 152/19): the server's money (3,000,000) and rent offer (185/34)
// open the PIN window, and the typed PIN goes out once with its length; the porter
// storage (185/40) opens over the first bag and a click on the sword there asks the fee
// (153/39); the server's fee (185/37) is asked about and OK stores one piece (153/37). The
// peer decodes every request (skill_records.py); the PIN's bytes are in no output and no
// file the client wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

std::string SafeBoxHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) s += {digits[c >> 4], digits[c & 15]};
    return s;
}

// The files under `root` written since `since` holding `bytes`: the demo data and the
// program placed there before the run are left out (searching their quarter gigabyte and
// more took most of a minute).
std::vector<std::string> FilesHolding(const std::filesystem::path& root, const std::string& bytes,
                                      std::filesystem::file_time_type since) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.last_write_time() < since) continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (std::search(data.begin(), data.end(), bytes.begin(), bytes.end()) != data.end())
            found.push_back(e.path().string());
    }
    return found;
}

class SafeBoxEndToEnd : public DemoClientTest {};

TEST_F(SafeBoxEndToEnd, ThePinGoesOutOnceAndAStoredPieceIsAskedAbout) {
    UseCodedFont();
    const std::string pin = "\xC3\xDC\xC2\xEB" "12";  // 密码12 in GBK, as the demo types it
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300 --items weapon");
    // The demo's safe-box steps, as the demo's own files give them, with the campfire steps
    // before them (the box is offered once the roasting window is closed): the server
    // script's plain lines from the campfire's record (184/20) up to the store's answer
    // (185/35), read from the script's text (running the whole script would cost seconds),
    // and the scripted input's lines from "after code184.20" while they wait on 184 and 185
    // records.
    const std::string steps = DemoScriptSteps("send 184 14", "send 185 23"),
                      input = DemoInputLines("after code184.20", {"after code184.", "after code185."});
    ASSERT_FALSE(entry.empty());
    ASSERT_FALSE(steps.empty()) << "no safe-box steps in tests/peer/demo-script";
    ASSERT_FALSE(input.empty()) << "no safe-box clicks in tests/peer/demo-input";
    // The map's wandering actor is hidden: where it strolls depends on the run.
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 300\nactorstate " +
                               std::to_string(demo::kDemoActorNumber) + " 0 0\n" + steps + "wait 60000\n";
    const auto started = std::filesystem::file_time_type::clock::now();
    // The run ends a few ticks after the storage window's close, the demo's last click.
    const PngImage f = RunDemo(script, input, "code185.35+40", 4000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    // The roasting window was closed before the box was offered.
    const std::vector<std::string> roast = Sent(152);
    ASSERT_EQ(roast.size(), 2u) << out_;
    EXPECT_EQ(SafeBoxHex(roast[1]), "13");
    std::vector<std::string> requests;
    for (const std::string& payload : Sent(153))
        requests.push_back(RunPeerTool("skill_records.py", "decode 153 " + SafeBoxHex(payload)));
    EXPECT_EQ(requests, (std::vector<std::string>{
                            R"({"length": 6, "name": "StrongBoxApply", "pin": ")" + SafeBoxHex(pin) + R"("})",
                            R"({"byte": 100, "item": 11010, "name": "StrongBoxPut", "variant": 0})",
                            R"({"byte": 100, "count": 1, "item": 11010, "name": "StrongBoxStore", "variant": 0})"}))
        << out_;
    EXPECT_EQ(out_.find(pin), std::string::npos);
    EXPECT_EQ(out_.find(SafeBoxHex(pin)), std::string::npos);
    EXPECT_EQ(FilesHolding(dir_.path(), pin, started), std::vector<std::string>{});
}

}  // namespace
}  // namespace qc::test
