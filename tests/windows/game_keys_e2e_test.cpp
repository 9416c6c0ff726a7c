// The real program, headless on the demo data against the scripted test server, with the
// demo character's role file (command slot 1 holds the party-name command 2008): a press
// on another character makes it the chat partner; a letter typed while nothing is focused
// lands in the chat line, which RETURN sends; F1 presses command slot 1; Alt+P takes a
// screenshot that names the server.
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

class GameKeysEndToEnd : public DemoClientTest {};

TEST_F(GameKeysEndToEnd, APressPicksTheChatPartnerALetterFocusesTheChatLineF1AndAltPWork) {
    UseCodedFont();
    WriteRoleFile(demo::DemoRoleRecord());
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nplayers 20:Ann:2\nappear 20 9001 320 260 Ann 2\n";
    const std::string party = reinterpret_cast<const char*>(u8"狼群");
    // Counted from the map entry: a press on Ann (option 77 of the role's settings is on)
    // makes her the chat partner; a press on empty ground leaves nothing focused; the
    // letter key then focuses the chat line, so that the characters typed after it land
    // there and go to her. F1 opens the party-name prompt of command slot 1.
    const std::string input = "after code30\n"
                              "20 click 320 220\n30 click 640 120\n"
                              "40 key H\n41 type hello\n"
                              "130 key RETURN\n"  // the bar takes a chat line 2 s after its creation
                              "150 key F1\n160 type " + party + "\n165 key RETURN\n"
                              "180 key alt+P\n";
    RunDemo(script, input, "code30+200", 20000, "QCLIENT_EXIT_AFTER_DUMP=1");
    const std::vector<std::string> whispers = Sent(3);
    std::string sent;  // the codes the client sent, for a failure
    for (const PeerEvent& e : events_)
        if (e.event == "record") sent += std::to_string(e.code) + (e.payload.find("hello") != std::string::npos ? "* " : " ");
    ASSERT_EQ(whispers.size(), 1u) << sent;
    EXPECT_EQ(whispers[0].substr(0, 4), std::string("\x14\0\0\0", 4));
    EXPECT_NE(whispers[0].find("hello"), std::string::npos);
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

// The chat line leaves out the word filter's words, except on the game servers of groups 3
// and 4 (numbers 201 to 400), which filter for themselves: the group is that of the server
// number in the own character's record.
TEST_F(GameKeysEndToEnd, TheChatLineFiltersByTheGroupOfTheRecordsServerNumber) {
    struct Row {
        int serverNumber;
        bool filtered;
    };
    for (const Row row : {Row{50, true}, Row{250, false}, Row{301, false}}) {
        SCOPED_TRACE(row.serverNumber);
        UseCodedFont();
        const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300 --value ServerNumber=" +
                                                                       std::to_string(row.serverNumber));
        ASSERT_FALSE(entry.empty());
        const std::string script = "expect 25 5000\nsend 30 " + entry + "\n";
        // The demo's word list holds the word typed between "ab" and "cd".
        const std::string input = "after code30\n30 click 640 120\n40 key H\n41 type ab" +
                                  std::string(reinterpret_cast<const char*>(u8"脏话")) + "cd\n130 key RETURN\n";
        RunDemo(script, input, "code30+200", 20000, "QCLIENT_EXIT_AFTER_DUMP=1");
        std::vector<std::string> lines;
        for (const PeerEvent& e : events_)
            if (e.event == "record" && e.payload.find("ab") != std::string::npos) lines.push_back(e.payload);
        ASSERT_EQ(lines.size(), 1u) << out_;
        const std::string& sent = lines[0];
        EXPECT_EQ(sent.find("脏话") != std::string::npos, !row.filtered) << out_;
        EXPECT_EQ(sent.find("abcd") != std::string::npos, row.filtered) << out_;
    }
}

}  // namespace
}  // namespace qc::test
