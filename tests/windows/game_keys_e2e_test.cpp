// The real program, headless on the demo data against the scripted test server, with the
// demo character's role file (command slot 1 holds the party-name command 2008): keys
// the player presses on the map reach the control bar. A letter typed while nothing is
// focused lands in the chat line, which RETURN sends; F1 presses command slot 1; Alt+P
// takes a screenshot that names the server.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo_role_file.h"
#include "platform/files.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kRole = 4321;  // the role the fixture's peer logs in

fs::path RoleFile(const fs::path& root) {
    char name[32];
    std::snprintf(name, sizeof name, "vk3%010d.prl", static_cast<int>(kRole));
    return root / "share" / "prlfile" / name;
}

bool AnySentHolds(const std::vector<PeerEvent>& events, const std::string& text) {
    for (const PeerEvent& e : events)
        if (e.event == "record" && e.payload.find(text) != std::string::npos) return true;
    return false;
}

class GameKeysEndToEnd : public DemoClientTest {};

TEST_F(GameKeysEndToEnd, ALetterFocusesTheChatLineF1PressesTheFirstCommandSlotAltPTakesAScreenshot) {
    UseCodedFont();
    fs::create_directories(RoleFile(dir_.path()).parent_path());
    ASSERT_TRUE(platform::WriteFileReplacing(RoleFile(dir_.path()), demo::DemoRoleRecord()));
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\n";
    const std::string party = reinterpret_cast<const char*>(u8"狼群");
    // Counted from the map entry: a press on empty ground leaves nothing focused; the
    // letter key then focuses the chat line, so that the characters typed after it land
    // there. F1 opens the party-name prompt of command slot 1.
    const std::string input = "after code30\n"
                              "20 click 640 120\n"
                              "40 key H\n41 type hello\n44 key RETURN\n"
                              "80 key F1\n90 type " + party + "\n95 key RETURN\n"
                              "110 key alt+P\n";
    RunDemo(script, input, "code30+130", 20000, "QCLIENT_EXIT_AFTER_DUMP=1");
    EXPECT_TRUE(AnySentHolds(events_, "hello")) << out_;
    EXPECT_EQ(Sent(38), std::vector<std::string>{"狼群"}) << out_;

    // Alt+P: the screenshot in the game folder, its second line (rows 16 to 30) the
    // server's address in blue.
    const auto shot = platform::ReadWholeFile(dir_.path() / "share" / "bmp10001.bmp");
    ASSERT_TRUE(shot.has_value()) << out_;
    ASSERT_EQ(shot->size(), 54u + 800u * 3u * 600u);
    int blue = 0;
    for (int y = 16; y <= 30; ++y)
        for (int x = 0; x < 200; ++x) {
            const size_t at = 54 + static_cast<size_t>(599 - y) * 2400 + static_cast<size_t>(x) * 3;
            const auto b = static_cast<uint8_t>((*shot)[at]), g = static_cast<uint8_t>((*shot)[at + 1]),
                       r = static_cast<uint8_t>((*shot)[at + 2]);
            blue += b >= 0xF8 && g <= 1 && r <= 1;
        }
    EXPECT_GT(blue, 20) << out_;
}

}  // namespace
}  // namespace qc::test
