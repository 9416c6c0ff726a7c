// The real program, headless on the demo data against the scripted test server: with
// 3,000,000 money the server's rent offer (185/34) opens the PIN window, and the typed
// PIN goes out once with its length; the porter storage (185/40) opens over the first bag
// and a click on the bread there asks the fee (153/39); the server's fee (185/37) is asked
// about and OK stores one piece (153/37). The peer decodes every request
// (skill_records.py); the PIN's bytes are in no output and no file the client wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

std::string SafeBoxHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) s += {digits[c >> 4], digits[c & 15]};
    return s;
}

// The files under `root` holding `bytes`.
std::vector<std::string> FilesHolding(const std::filesystem::path& root, const std::string& bytes) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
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
    const std::string pin = "\xC3\xDC\xC2\xEB" "12";  // 密码12 in GBK
    const std::string entry = RunPeerTool("role_records.py", "entry --item 11101,0,0 --set Money=3000000");
    const std::string offer = RunPeerTool("skill_records.py", "build rentoffer");
    const std::string open = RunPeerTool("skill_records.py", "build porteropen");
    const std::string fee = RunPeerTool("skill_records.py", "build porterfee 11101 20");
    ASSERT_FALSE(entry.empty() || offer.empty() || open.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 100\nsend " + offer +
                               "\nexpect 153.36 60000\nsend " + open + "\nexpect 153.39 60000\nsend " + fee + "\nwait 300\n";
    // The PIN is typed once the window stands and OK pressed; a text prompt that stands
    // over the storage window by tick 1300 is cancelled; the bread is the first cell. The fee's
    // question comes when the peer answers: its OK is pressed every 50 ticks from then on
    // (before and after it stands, that point is an empty cell of the storage window).
    std::string input = "1200 type \xE5\xAF\x86\xE7\xA0\x81" "12\n1210 click 377 327\n1600 click 443 366\n"
                        "1700 click 247 212\n";
    for (int tick = 1800; tick <= 4000; tick += 50) input += std::to_string(tick) + " click 361 306\n";
    // The run ends soon after the last click.
    const PngImage f = RunDemo(script, input, "code185.37+600", 4100);
    ASSERT_EQ(f.width, 800u) << out_;
    std::vector<std::string> requests;
    for (const std::string& payload : Sent(153))
        requests.push_back(RunPeerTool("skill_records.py", "decode 153 " + SafeBoxHex(payload)));
    EXPECT_EQ(requests, (std::vector<std::string>{
                            R"({"length": 6, "name": "StrongBoxApply", "pin": ")" + SafeBoxHex(pin) + R"("})",
                            R"({"byte": 0, "item": 11101, "name": "StrongBoxPut", "variant": 0})",
                            R"({"byte": 0, "count": 1, "item": 11101, "name": "StrongBoxStore", "variant": 0})"}))
        << out_;
    EXPECT_EQ(out_.find(pin), std::string::npos);
    EXPECT_EQ(out_.find(SafeBoxHex(pin)), std::string::npos);
    EXPECT_EQ(FilesHolding(dir_.path(), pin), std::vector<std::string>{});
}

}  // namespace
}  // namespace qc::test
